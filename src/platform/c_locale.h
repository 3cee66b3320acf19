// Switches the calling thread to the "C" locale for the lifetime of the object, so that
// formatting and parsing don't follow the locale the host has set.
#pragma once

#include <locale.h>

#include <string>

class TCLocaleScope {
 public:
  TCLocaleScope();
  ~TCLocaleScope();
  TCLocaleScope(const TCLocaleScope&) = delete;
  TCLocaleScope& operator=(const TCLocaleScope&) = delete;

 private:
#ifdef _WIN32
  int previousMode;      // whether the thread had its own locale
  std::string previous;  // the thread's locale before
#else
  locale_t previous;
#endif
};
