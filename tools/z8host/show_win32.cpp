// z8host show MODULE: hosts a module's editor in a top-level window the way a Windows host does:
// it asks the editor's size, makes a window with a client area of that size, opens the editor
// in it, runs the message loop and calls the editor's idle 30 times a second, follows the
// plug-in's requests to resize the window, and closes the editor before the window goes. With
// --small the panel is shrunk after it opened (through its Shift+V shortcut); with --screenshot
// the window's contents are written to a BMP file and the editor closed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "loader/plugin_instance.h"
#include "loader/win32/host_window.h"
#include "show_options.h"
#include "verbs.h"

namespace {

int RunShow(const std::vector<std::string>& args) {
  ShowOptions options;
  std::string error;
  if (!ParseShowOptions(args, &options, &error)) return VerbError(error);
  const std::string& screenshot = options.screenshot;

  PluginInstance plugin;
  if (!plugin.Load(options.module, &error)) return VerbError(error);
  if (!(plugin.Effect()->flags & effFlagsHasEditor)) return VerbError("the module has no editor");
  if (options.program >= 0) plugin.SetProgram(static_cast<int32_t>(options.program));
  plugin.Resume();

  EditorSize size = AskRect(plugin);
  if (size.width <= 0 || size.height <= 0) size = {400, 300};
  const std::string title = plugin.EffectName().empty() ? "z8host" : plugin.EffectName();
  HostWindow window(title.c_str(), size.width, size.height);
  if (!window.Handle()) return VerbError("cannot make a window");
  HostWindow::PumpMessages();

  if (plugin.Dispatch(effEditOpen, 0, 0, window.Handle()) == 0)
    return VerbError("the editor did not open");
  // Hosts ask again after the open: the editor may have chosen its size only now.
  EditorSize opened = AskRect(plugin);
  if (opened.width > 0 && opened.height > 0 &&
      (opened.width != size.width || opened.height != size.height)) {
    size = opened;
    window.Resize(size.width, size.height);
  }
  printf("opened %dx%d\n", size.width, size.height);
  fflush(stdout);

  size_t seenSizeRequests = plugin.Host().Record().sizeWindows.size();
  if (options.small) {
    // Shift+V: the panel's own shortcut that shrinks it (or enlarges it when it is small).
    plugin.Dispatch(effEditKeyDown, 'v', 0, nullptr, static_cast<float>(MODIFIER_SHIFT));
  }

  int ticksSinceResize = 0;
  int status = 0;
  for (;;) {
    HostWindow::PumpMessages();
    plugin.Dispatch(effEditIdle);
    const HostRecord record = plugin.Host().Record();
    for (size_t i = seenSizeRequests;
         i < record.sizeWindows.size() && i < seenSizeRequests + kShowMaxSizeRequests; ++i) {
      const HostWindowSize& s = record.sizeWindows[i];
      if (s.width > 0 && s.height > 0 && s.width <= 8192 && s.height <= 8192) {
        window.Resize(s.width, s.height);
        size = {s.width, s.height};
        printf("resized to %dx%d\n", s.width, s.height);
        fflush(stdout);
        ticksSinceResize = 0;
      }
    }
    seenSizeRequests = record.sizeWindows.size();
    if (!IsWindow(window.Handle())) break;
    if (!screenshot.empty() && ++ticksSinceResize >= kShowSettleTicks) {
      BmpPixels pixels;
      if (!window.Capture(&pixels)) {
        status = VerbError("cannot read the window's pixels");
      } else if (!WriteBmpFile(screenshot, pixels)) {
        status = VerbError("cannot write " + screenshot);
      } else {
        printf("screenshot %s %dx%d\n", screenshot.c_str(), pixels.width, pixels.height);
        fflush(stdout);
      }
      break;
    }
    Sleep(kShowIdleMillis);
  }

  plugin.Dispatch(effEditClose);
  HostWindow::PumpMessages();
  plugin.Suspend();
  plugin.Unload();
  printf("closed\n");
  fflush(stdout);
  return status;
}

VerbRegistration gShow("show", "show MODULE [--program N] [--small] [--screenshot FILE.bmp]",
                       RunShow);

}  // namespace
