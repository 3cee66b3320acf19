// Font cache clean-up at exit for leak-checked builds.
#include "gui/leak_check_cleanup.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZEL88_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL88_LEAK_CHECKED 1
#endif
#endif

#ifdef ZEL88_LEAK_CHECKED
#include <cairo.h>
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#endif

namespace gui_leak_check {

#ifdef ZEL88_LEAK_CHECKED
namespace {

void CleanUp() {
  cairo_debug_reset_static_data();
  // fontconfig is loaded with Cairo; look it up rather than link it for this alone.
  if (auto fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}

}  // namespace

void ArmFontCleanup() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(&CleanUp); });
}
#else
void ArmFontCleanup() {}
#endif

}  // namespace gui_leak_check
