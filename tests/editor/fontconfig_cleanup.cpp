// Frees the font caches of Cairo and Fontconfig when the test program ends, so that the leak
// checker of the sanitizer build sees only leaks of our own. Fontconfig comes in with Cairo;
// its clean-up is looked up at run time rather than linked.
#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class FontCacheCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    if (void* fini = dlsym(RTLD_DEFAULT, "FcFini")) reinterpret_cast<void (*)()>(fini)();
  }
};

const ::testing::Environment* const kCleanup =
    ::testing::AddGlobalTestEnvironment(new FontCacheCleanup);

}  // namespace
