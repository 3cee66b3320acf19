// Choice of the window backend for new frames.
#include "gui/platform_window.h"

#include <cstdlib>
#include <cstring>

#include "gui/offscreen_window.h"

namespace {

#ifdef _WIN32
constexpr GuiBackend kSystemBackend = GuiBackend::kWin32;
#else
constexpr GuiBackend kSystemBackend = GuiBackend::kX11;
#endif

GuiBackend StartBackend() {
  const char* env = std::getenv("ZEL88_GUI_BACKEND");
  return env && std::strcmp(env, "offscreen") == 0 ? GuiBackend::kOffscreen : kSystemBackend;
}

GuiBackend gBackend = StartBackend();

}  // namespace

void SetGuiBackend(GuiBackend backend) {
  gBackend = backend;
}

std::unique_ptr<IPlatformWindow> CreatePlatformWindow(CFrame* frame, void* parent, int32_t width,
                                                      int32_t height) {
  if (gBackend == GuiBackend::kOffscreen)
    return std::make_unique<COffscreenWindow>(parent, width, height);
#ifdef _WIN32
  return CreateWin32Window(frame, parent, width, height);
#else
  (void)frame;
  return CreateX11Window(parent, width, height);
#endif
}
