// The "C" locale scope. POSIX: one C locale object for the process, selected per thread.
// Windows: the thread gets a locale of its own, set to "C", and its previous one back after.
#include "platform/c_locale.h"

#ifdef _WIN32

TCLocaleScope::TCLocaleScope() : previousMode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
  const char* current = setlocale(LC_ALL, nullptr);
  previous = current ? current : "C";
  setlocale(LC_ALL, "C");
}

TCLocaleScope::~TCLocaleScope() {
  setlocale(LC_ALL, previous.c_str());
  _configthreadlocale(previousMode);
}

#else

namespace {

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

TCLocaleScope::TCLocaleScope()
    : previous(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}

TCLocaleScope::~TCLocaleScope() {
  if (previous) uselocale(previous);
}

#endif
