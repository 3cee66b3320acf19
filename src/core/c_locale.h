// Switches the calling thread to the "C" locale for the lifetime of the object, so that
// formatting and parsing don't follow the locale the host has set.
#pragma once

#include <locale.h>

class TCLocaleScope {
 public:
  TCLocaleScope();
  ~TCLocaleScope();
  TCLocaleScope(const TCLocaleScope&) = delete;
  TCLocaleScope& operator=(const TCLocaleScope&) = delete;

 private:
  locale_t previous;
};
