// The top-level window a Windows host gives a plug-in's editor: its client area is the editor's
// size, it follows the plug-in's sizeWindow requests, and its pixels can be read back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gui/bmp_file.h"

class HostWindow {
 public:
  // A visible window whose client area is width x height; Handle() is null when it failed.
  HostWindow(const char* title, int32_t width, int32_t height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND Handle() const { return window; }
  // The client area becomes width x height.
  void Resize(int32_t width, int32_t height);
  // Dispatches every queued message of this thread, as a host's message loop does.
  static void PumpMessages();
  // The client area's pixels as they are on the screen; false when they cannot be read.
  bool Capture(BmpPixels* out) const;
  // The editor's own window: the first child.
  HWND EditorChild() const { return window ? GetWindow(window, GW_CHILD) : nullptr; }

 private:
  HWND window = nullptr;
};
