// The Windows backend: a child window (WS_CHILD) of the host's window, of a window class that the
// module registers with its instance handle while any frame window exists. The host's message
// loop delivers its messages; during a mouse gesture the gesture's idle passes read the window's
// mouse messages one at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_types.h"

// The class of the frame windows; registered with ToolkitModule().
extern const char kWin32FrameClass[];

// Runs a pop-up menu of entries below the rectangle under (client coordinates of owner); answers
// the chosen index or -1.
int32_t RunWin32Popup(HWND owner, const std::vector<std::string>& entries, int32_t checked,
                      const CRect& under);
