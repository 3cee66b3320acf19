// The "C" locale scope: one C locale object for the process, selected per thread.
#include "core/c_locale.h"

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
