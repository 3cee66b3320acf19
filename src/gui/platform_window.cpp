// Choice of the window backend for new frames.
#include "gui/platform_window.h"

#include <cstdlib>
#include <cstring>

#include "gui/offscreen_window.h"

namespace {

GuiBackend StartBackend() {
  const char* env = std::getenv("ZEL88_GUI_BACKEND");
  return env && std::strcmp(env, "offscreen") == 0 ? GuiBackend::kOffscreen : GuiBackend::kX11;
}

GuiBackend gBackend = StartBackend();

}  // namespace

void SetGuiBackend(GuiBackend backend) {
  gBackend = backend;
}

std::unique_ptr<IPlatformWindow> CreatePlatformWindow(void* parent, int32_t width, int32_t height) {
  if (gBackend == GuiBackend::kOffscreen)
    return std::make_unique<COffscreenWindow>(parent, width, height);
  return CreateX11Window(parent, width, height);
}
