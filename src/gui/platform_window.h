// What the frame needs from a window system: a window to show its image in, the pointer's
// live state, events delivered during idle, a pop-up menu, a pointer shape and keyboard focus.
// Implementations: X11 and Win32 (a child window of the host's window) and offscreen (no window;
// tests script the pointer, the menu answers and the keys, and read the image).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/cimage.h"
#include "gui/gui_types.h"

class CFrame;

class IPlatformWindow {
 public:
  virtual ~IPlatformWindow() = default;

  // False when the window could not be made; the frame is then unusable.
  virtual bool isOpen() const = 0;
  // Shows the part of the frame's image inside area.
  virtual void present(CImage* image, const CRect& area) = 0;
  // The frame's window becomes w x h; with enclosing, the windows around it grow with it.
  virtual void resize(int32_t width, int32_t height, bool enclosing) = 0;
  // Hands queued events to the frame: clicks, keys and exposure. While a gesture runs (a view
  // is inside its mouse operation) only exposure is handled and the rest waits.
  virtual void pumpEvents(CFrame& frame, bool gestureRunning) = 0;
  // Live pointer state in frame coordinates (CButton bits).
  virtual int32_t mouseButtons() = 0;
  virtual CPoint mouseLocation() = 0;
  // One pass of a mouse loop ended (the pointer may move on).
  virtual void idleStep() = 0;
  // Runs a pop-up menu below the area (frame coordinates); answers the chosen entry's index,
  // or -1 when nothing was chosen. checked is the entry to mark, -1 for none; entries that are
  // "-" are separators.
  virtual int32_t popupMenu(const std::vector<std::string>& entries, int32_t checked,
                            const CRect& under) = 0;
  virtual void setCursor(CCursorType cursor) = 0;
  // Typing goes to the frame's window while a text field is being edited.
  virtual void setTextInput(bool on) = 0;
  // The window that holds the host's view of the editor, and giving keyboard focus back to it.
  virtual void* outerWindow() = 0;
  virtual void focusOuterWindow() = 0;
  // The frame's own window (an X11 window id or an HWND), or null.
  virtual void* nativeWindow() = 0;
};

enum class GuiBackend { kX11, kOffscreen, kWin32 };

// The backend for frames made from now on. The start value is offscreen when the environment
// holds ZEL88_GUI_BACKEND=offscreen, else the system's (Win32 on Windows, else X11).
void SetGuiBackend(GuiBackend backend);

// A window of the current backend for frame; parent is the host's window.
std::unique_ptr<IPlatformWindow> CreatePlatformWindow(CFrame* frame, void* parent, int32_t width,
                                                      int32_t height);
#ifdef _WIN32
std::unique_ptr<IPlatformWindow> CreateWin32Window(CFrame* frame, void* parent, int32_t width,
                                                   int32_t height);
#else
std::unique_ptr<IPlatformWindow> CreateX11Window(void* parent, int32_t width, int32_t height);
#endif
