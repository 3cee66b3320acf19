// The Windows window of a frame: a child of the host's window that shows the frame's image,
// paints it again in WM_PAINT (into the paint DC), starts gestures on button presses (with the
// mouse captured until the gesture ends or the click opens a box or dialog) and hands keys to
// the text field being edited or to the editor's shortcuts. Alt is read from the keyboard's
// own state, not from this thread's view of it, which only follows while the window has the
// keyboard focus (a host may keep the focus in a window of its own, even of another process).
#include <windowsx.h>

#include <mutex>

#include "gui/aeffguieditor.h"
#include "gui/cframe.h"
#include "gui/platform_window.h"
#include "gui/win32/cimage_win32.h"
#include "gui/win32/win32_window.h"

const char kWin32FrameClass[] = "Zel88Frame";

namespace {

// The class exists while at least one frame window does.
std::mutex gClassLock;
int32_t gClassUsers = 0;

bool UseClass(WNDPROC procedure) {
  std::lock_guard<std::mutex> guard(gClassLock);
  if (gClassUsers == 0) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ToolkitModule();
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.lpszClassName = kWin32FrameClass;
    if (!RegisterClassExA(&wc)) return false;
  }
  ++gClassUsers;
  return true;
}

void ReleaseClass() {
  std::lock_guard<std::mutex> guard(gClassLock);
  if (gClassUsers > 0 && --gClassUsers == 0) UnregisterClassA(kWin32FrameClass, ToolkitModule());
}

bool AltHeld() {
  return GetAsyncKeyState(VK_MENU) < 0;
}

// The CButton bits of a mouse message's key state; Alt is read from the keyboard.
int32_t ButtonsFromKeys(WPARAM keys) {
  int32_t b = 0;
  if (keys & MK_LBUTTON) b |= kLButton;
  if (keys & MK_MBUTTON) b |= kMButton;
  if (keys & MK_RBUTTON) b |= kRButton;
  if (keys & MK_SHIFT) b |= kShift;
  if (keys & MK_CONTROL) b |= kControl;
  if (AltHeld()) b |= kAlt;
  return b;
}

int32_t PressedButton(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return kLButton;
    case WM_MBUTTONDOWN:
      return kMButton;
    case WM_RBUTTONDOWN:
      return kRButton;
    default:
      return 0;
  }
}

uint8_t VirtualKey(WPARAM vk) {
  switch (vk) {
    case VK_BACK:
      return VKEY_BACK;
    case VK_TAB:
      return VKEY_TAB;
    case VK_RETURN:
      return VKEY_RETURN;
    case VK_ESCAPE:
      return VKEY_ESCAPE;
    case VK_SPACE:
      return VKEY_SPACE;
    case VK_END:
      return 9;
    case VK_HOME:
      return 10;
    case VK_LEFT:
      return VKEY_LEFT;
    case VK_UP:
      return VKEY_UP;
    case VK_RIGHT:
      return VKEY_RIGHT;
    case VK_DOWN:
      return VKEY_DOWN;
    case VK_DELETE:
      return 22;
    default:
      return 0;
  }
}

// The modifiers of a key message: Alt from the message itself or from the keyboard (a
// WM_KEYDOWN with Control held does not carry it).
uint8_t KeyModifiers(LPARAM lParam) {
  uint8_t m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= MODIFIER_SHIFT;
  if ((HIWORD(lParam) & KF_ALTDOWN) || AltHeld()) m |= MODIFIER_ALTERNATE;
  if (GetKeyState(VK_CONTROL) < 0) m |= MODIFIER_CONTROL;
  return m;
}

class Win32Window : public IPlatformWindow {
 public:
  Win32Window(CFrame* owner, void* parentHandle, int32_t width, int32_t height)
      : frame(owner), parent(static_cast<HWND>(parentHandle)) {
    if (!frame || !parent || !IsWindow(parent) || !UseClass(&Procedure)) return;
    classHeld = true;
    hwnd = CreateWindowExA(0, kWin32FrameClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                           width, height, parent, nullptr, ToolkitModule(), this);
  }

  ~Win32Window() override {
    if (hwnd) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      DestroyWindow(hwnd);
    }
    if (classHeld) ReleaseClass();
  }

  bool isOpen() const override { return hwnd != nullptr; }

  void present(CImage* image, const CRect& area) override {
    if (!hwnd || !image || !image->dc || area.isEmpty()) return;
    ImageFlush(image);
    // In WM_PAINT the paint DC, clipped to what needs painting; else the window's own.
    HDC dc = paintDc ? paintDc : GetDC(hwnd);
    if (!dc) return;
    BitBlt(dc, area.left, area.top, area.width(), area.height(), image->dc, area.left, area.top,
           SRCCOPY);
    if (dc != paintDc) ReleaseDC(hwnd, dc);
  }

  void resize(int32_t width, int32_t height, bool enclosing) override {
    if (!hwnd || width <= 0 || height <= 0) return;
    constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (enclosing) {
      // The parent's client area becomes the frame's size; its frame and borders stay.
      RECT outer = {}, inner = {};
      GetWindowRect(parent, &outer);
      GetClientRect(parent, &inner);
      SetWindowPos(parent, nullptr, 0, 0,
                   width + (outer.right - outer.left) - (inner.right - inner.left),
                   height + (outer.bottom - outer.top) - (inner.bottom - inner.top), kSizeOnly);
    }
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, kSizeOnly);
  }

  // The host's message loop delivers the window's messages.
  void pumpEvents(CFrame&, bool) override {}

  int32_t mouseButtons() override { return buttons; }
  CPoint mouseLocation() override { return location; }

  // One pass of a gesture: the next mouse message of the window moves the pointer state on.
  void idleStep() override {
    if (!hwnd || !inGesture) return;
    MSG msg;
    if (!PeekMessageA(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) return;
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) return;
    buttons = ButtonsFromKeys(GET_KEYSTATE_WPARAM(msg.wParam));
    location = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  }

  int32_t popupMenu(const std::vector<std::string>& entries, int32_t checked,
                    const CRect& under) override {
    if (!hwnd) return -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    const int32_t chosen = RunWin32Popup(hwnd, entries, checked, under);
    buttons = 0;  // the menu took the release of the button that opened it
    return chosen;
  }

  void setCursor(CCursorType type) override {
    cursor = type;
    applyCursor();
  }

  void setTextInput(bool on) override {
    textInput = on;
    if (on && hwnd) SetFocus(hwnd);
  }

  void* outerWindow() override { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

  void focusOuterWindow() override {
    if (HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr) SetFocus(root);
  }

  void* nativeWindow() override { return hwnd; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      // The messages of the creation come before CreateWindowEx returns the handle.
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* creating = static_cast<Win32Window*>(create->lpCreateParams);
      creating->hwnd = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    try {
      LRESULT result = 0;
      if (self->handle(message, wParam, lParam, &result)) return result;
    } catch (...) {
      // Nothing may cross into the host's message loop.
    }
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      self->hwnd = nullptr;  // destroyed with the host's window
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  // True when the message was handled, with its result.
  bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
      case WM_ERASEBKGND:
        *result = 1;  // the image covers the whole window
        return true;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(hwnd, &ps);
        struct EndPainting {
          Win32Window& w;
          PAINTSTRUCT& ps;
          ~EndPainting() {
            w.paintDc = nullptr;
            EndPaint(w.hwnd, &ps);
          }
        } end{*this, ps};
        frame->exposed(CRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
        return true;
      }
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_RBUTTONDOWN:
        press(PressedButton(message), wParam, lParam);
        return true;
      case WM_LBUTTONUP:
      case WM_MBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MOUSEMOVE:
        buttons = ButtonsFromKeys(wParam);
        location = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
      case WM_CAPTURECHANGED:
        if (inGesture && reinterpret_cast<HWND>(lParam) != hwnd) buttons = 0;  // gesture ends
        return true;
      case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT) return false;
        applyCursor();
        *result = TRUE;
        return true;
      case WM_GETDLGCODE:
        *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        return true;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        return keyDown(wParam, lParam);
      case WM_CHAR:
        return character(wParam);
      case WM_KILLFOCUS:
        // Losing the keyboard to another window ends the edit; a pop-up menu takes none.
        if (textInput && frame->getFocusView() && !IsChild(hwnd, reinterpret_cast<HWND>(wParam)))
          frame->setFocusView(nullptr);
        return true;
      default:
        return false;
    }
  }

  void press(int32_t button, WPARAM keys, LPARAM lParam) {
    if (inGesture || !button) return;
    buttons = ButtonsFromKeys(keys) | button;
    location = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    SetCapture(hwnd);
    inGesture = true;
    // A box or dialog that the click opens is a window of this thread that is not a child:
    // the hook sees it made or activated and gives the mouse up to it.
    Win32Window* const outer = tPressed;
    tPressed = this;
    HHOOK hook = SetWindowsHookExA(WH_CBT, &ModalHook, nullptr, GetCurrentThreadId());
    struct EndGesture {
      Win32Window& w;
      Win32Window* outer;
      HHOOK hook;
      ~EndGesture() {
        if (hook) UnhookWindowsHookEx(hook);
        tPressed = outer;
        w.inGesture = false;
        if (w.hwnd && GetCapture() == w.hwnd) ReleaseCapture();
      }
    } end{*this, outer, hook};
    frame->mouseDown(location);
  }

  // The window whose click is being handled on this thread.
  static thread_local Win32Window* tPressed;

  static LRESULT CALLBACK ModalHook(int code, WPARAM wParam, LPARAM lParam) {
    Win32Window* w = tPressed;
    if (w && w->hwnd) {
      const HWND window = reinterpret_cast<HWND>(wParam);
      bool modal = false;
      if (code == HCBT_CREATEWND) {
        modal = !(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_CHILD);
      } else if (code == HCBT_ACTIVATE) {
        modal = window != GetAncestor(w->hwnd, GA_ROOT);
      }
      // The release ends the gesture (WM_CAPTURECHANGED): the box takes the button's release.
      if (modal && GetCapture() == w->hwnd) ReleaseCapture();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  void applyCursor() {
    // IDC_SIZENS and IDC_ARROW: shared system cursors, nothing to free.
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursor == kCursorVSize ? 32645 : 32512)));
  }

  bool keyDown(WPARAM vk, LPARAM lParam) {
    VstKeyCode key;
    key.virt = VirtualKey(vk);
    key.modifier = KeyModifiers(lParam);
    key.character = key.virt == VKEY_SPACE ? ' ' : 0;
    if (frame->getFocusView()) {
      // The text field takes the keys that move and end the edit here, the characters as
      // WM_CHAR.
      if (key.virt && key.virt != VKEY_SPACE) frame->onKeyDown(key);
      return true;
    }
    // Shortcuts get the key's unshifted character, as hosts pass it.
    if (!key.virt) {
      UINT c = MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) & 0x7FFF;
      if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
      key.character = static_cast<int32_t>(c);
    }
    AEffGUIEditor* editor = frame->getEditor();
    return editor && editor->onKeyDown(key) == 1;
  }

  bool character(WPARAM code) {
    if (!frame->getFocusView()) return false;
    const auto c = static_cast<unsigned char>(code);
    if (c < 32 || c == 127) return true;  // control keys came as WM_KEYDOWN
    VstKeyCode key;
    key.virt = c == ' ' ? VKEY_SPACE : 0;
    key.modifier = 0;
    key.character = c;
    frame->onKeyDown(key);
    return true;
  }

  CFrame* frame;
  HWND parent;
  HWND hwnd = nullptr;
  HDC paintDc = nullptr;  // while WM_PAINT is handled
  bool classHeld = false;
  bool inGesture = false;
  bool textInput = false;
  int32_t buttons = 0;
  CPoint location;
  CCursorType cursor = kCursorDefault;
};

thread_local Win32Window* Win32Window::tPressed = nullptr;

}  // namespace

std::unique_ptr<IPlatformWindow> CreateWin32Window(CFrame* frame, void* parent, int32_t width,
                                                   int32_t height) {
  return std::make_unique<Win32Window>(frame, parent, width, height);
}
