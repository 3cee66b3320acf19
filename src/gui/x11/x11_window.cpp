// The X11 window of a frame: a child of the host's window on a connection of our own.
#include "gui/x11/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdint>

#include "gui/aeffguieditor.h"
#include "gui/cframe.h"
#include "gui/platform_window.h"
#include "gui/x11/x11_errors.h"

namespace {

int32_t ButtonsFromState(unsigned int state) {
  int32_t b = 0;
  if (state & Button1Mask) b |= kLButton;
  if (state & Button2Mask) b |= kMButton;
  if (state & Button3Mask) b |= kRButton;
  if (state & ShiftMask) b |= kShift;
  if (state & ControlMask) b |= kControl;
  if (state & Mod1Mask) b |= kAlt;
  return b;
}

int32_t ButtonBit(unsigned int button) {
  switch (button) {
    case Button1:
      return kLButton;
    case Button2:
      return kMButton;
    case Button3:
      return kRButton;
    default:
      return 0;  // wheel and extra buttons: the editor takes no wheel events
  }
}

uint8_t VirtualKey(KeySym sym) {
  switch (sym) {
    case XK_BackSpace:
      return VKEY_BACK;
    case XK_Tab:
      return VKEY_TAB;
    case XK_Return:
      return VKEY_RETURN;
    case XK_KP_Enter:
      return 19;
    case XK_Escape:
      return VKEY_ESCAPE;
    case XK_space:
      return VKEY_SPACE;
    case XK_End:
      return 9;
    case XK_Home:
      return 10;
    case XK_Left:
      return VKEY_LEFT;
    case XK_Up:
      return VKEY_UP;
    case XK_Right:
      return VKEY_RIGHT;
    case XK_Down:
      return VKEY_DOWN;
    case XK_Delete:
      return 22;
    default:
      return 0;
  }
}

class X11Window : public IPlatformWindow {
 public:
  X11Window(void* parentHandle, int32_t width, int32_t height) : w(width), h(height) {
    parent = static_cast<Window>(reinterpret_cast<uintptr_t>(parentHandle));
    if (!parent) return;
    display = XOpenDisplay(nullptr);
    if (!display) return;
    x11_errors::Watch(display);
    XWindowAttributes pa;
    if (!XGetWindowAttributes(display, parent, &pa)) {
      closeDisplay();
      return;
    }
    XSetWindowAttributes attrs = {};
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                       KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    attrs.background_pixmap = None;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(w),
                           static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWEventMask | CWBackPixmap, &attrs);
    XSync(display, False);
    if (!window || x11_errors::CountFor(display) > 0) {
      if (window) XDestroyWindow(display, window);
      window = 0;
      closeDisplay();
      return;
    }
    XWindowAttributes wa;
    XGetWindowAttributes(display, window, &wa);
    visual = wa.visual;
    if (CanPutImageDirectly(display, wa))
      gc = XCreateGC(display, window, 0, nullptr);
    else
      surface = cairo_xlib_surface_create(display, window, wa.visual, w, h);
    XMapWindow(display, window);
    XFlush(display);
  }

  ~X11Window() override {
    if (!display) return;
    if (surface) {
      // Finish Cairo's state for this connection (glyph and font caches) before it closes.
      cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
      cairo_surface_destroy(surface);
      cairo_device_finish(device);
      cairo_device_destroy(device);
    }
    if (gc) XFreeGC(display, gc);
    if (vsizeCursor) XFreeCursor(display, vsizeCursor);
    if (window) XDestroyWindow(display, window);
    closeDisplay();
  }

  bool isOpen() const override { return display && window && (gc || surface); }

  void present(cairo_surface_t* image, const CRect& area) override {
    if (!isOpen() || area.isEmpty()) return;
    if (gc) {
      putImage(image, area);
      return;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    XFlush(display);
  }

  void resize(int32_t width, int32_t height, bool enclosing) override {
    if (!isOpen() || width <= 0 || height <= 0) return;
    w = width;
    h = height;
    if (enclosing)
      XResizeWindow(display, parent, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XResizeWindow(display, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (surface) cairo_xlib_surface_set_size(surface, w, h);
    XSync(display, False);  // the new size holds before anything is drawn into it
  }

  void pumpEvents(CFrame& frame, bool gestureRunning) override {
    if (!isOpen()) return;
    CRect exposedArea;
    while (XPending(display)) {
      XEvent ev;
      if (gestureRunning) {
        if (!XCheckWindowEvent(display, window, ExposureMask, &ev)) break;
      } else {
        XNextEvent(display, &ev);
      }
      if (ev.xany.window != window) continue;
      switch (ev.type) {
        case Expose:
          exposedArea =
              exposedArea.unite(CRect(ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                                      ev.xexpose.y + ev.xexpose.height));
          break;
        case ButtonPress: {
          int32_t bit = ButtonBit(ev.xbutton.button);
          if (!bit) break;
          // Until the first idle pass the gesture sees the press itself, even when the button
          // was already let go before the event was read.
          pressHeld = true;
          pressButtons = ButtonsFromState(ev.xbutton.state) | bit;
          pressAt = CPoint(ev.xbutton.x, ev.xbutton.y);
          frame.mouseDown(pressAt);
          pressHeld = false;
          break;
        }
        case KeyPress:
          handleKey(frame, ev.xkey);
          break;
        case FocusOut:
          // A real loss of the keyboard ends the edit; the passing focus changes of another
          // client's grab (an open menu) and moves into our own children do not.
          if (ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyInferior &&
              ev.xfocus.detail != NotifyPointer && textInput && frame.getFocusView())
            frame.setFocusView(nullptr);
          break;
        default:
          break;
      }
    }
    if (!exposedArea.isEmpty()) frame.exposed(exposedArea);
  }

  int32_t mouseButtons() override {
    if (pressHeld) return pressButtons;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    if (!isOpen() || !XQueryPointer(display, window, &root, &child, &rx, &ry, &wx, &wy, &mask))
      return 0;
    return ButtonsFromState(mask);
  }

  CPoint mouseLocation() override {
    if (pressHeld) return pressAt;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    if (!isOpen() || !XQueryPointer(display, window, &root, &child, &rx, &ry, &wx, &wy, &mask))
      return pressAt;
    return CPoint(wx, wy);
  }

  void idleStep() override { pressHeld = false; }

  int32_t popupMenu(const std::vector<std::string>& entries, int32_t checked,
                    const CRect& under) override {
    if (!isOpen()) return -1;
    bool held = pressHeld;
    pressHeld = false;
    int32_t chosen = RunX11Popup(display, window, entries, checked, under);
    pressHeld = held;
    return chosen;
  }

  void setCursor(CCursorType cursor) override {
    if (!isOpen() || cursor == currentCursor) return;
    currentCursor = cursor;
    if (cursor == kCursorVSize) {
      if (!vsizeCursor) vsizeCursor = XCreateFontCursor(display, XC_sb_v_double_arrow);
      XDefineCursor(display, window, vsizeCursor);
    } else {
      XUndefineCursor(display, window);
    }
    XFlush(display);
  }

  void setTextInput(bool on) override {
    textInput = on;
    if (on && isOpen()) {
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      XFlush(display);
    }
  }

  void* outerWindow() override {
    Window top = topLevel();
    return reinterpret_cast<void*>(static_cast<uintptr_t>(top));
  }

  void focusOuterWindow() override {
    if (!isOpen()) return;
    Window top = topLevel();
    XWindowAttributes a;
    if (top && XGetWindowAttributes(display, top, &a) && a.map_state == IsViewable)
      XSetInputFocus(display, top, RevertToParent, CurrentTime);
    XFlush(display);
  }

  void* nativeWindow() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

 private:
  void closeDisplay() {
    XSync(display, False);
    x11_errors::Unwatch(display);
    XCloseDisplay(display);
    display = nullptr;
  }

  // The image's pixels go to the window as they are (the common 24-bit true-colour case).
  void putImage(cairo_surface_t* image, const CRect& area) {
    cairo_surface_flush(image);
    int32_t iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    CRect a = area.intersection(CRect(0, 0, iw, ih));
    if (a.isEmpty()) return;
    XImage* xi = XCreateImage(display, visual, 24, ZPixmap, 0,
                              reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                              static_cast<unsigned>(iw), static_cast<unsigned>(ih), 32,
                              cairo_image_surface_get_stride(image));
    if (!xi) return;
    const uint16_t probe = 1;
    xi->byte_order = *reinterpret_cast<const uint8_t*>(&probe) ? LSBFirst : MSBFirst;
    XPutImage(display, window, gc, xi, a.left, a.top, a.left, a.top,
              static_cast<unsigned>(a.width()), static_cast<unsigned>(a.height()));
    xi->data = nullptr;  // the pixels belong to the image surface
    XDestroyImage(xi);
    XFlush(display);
  }

  static bool CanPutImageDirectly(Display* d, const XWindowAttributes& wa) {
    if (wa.depth != 24 || wa.visual->c_class != TrueColor || wa.visual->red_mask != 0xFF0000 ||
        wa.visual->green_mask != 0xFF00 || wa.visual->blue_mask != 0xFF)
      return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
    bool ok = false;
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == 24) ok = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return ok;
  }

  // The host's window that sits directly under the root.
  Window topLevel() {
    if (!display) return 0;
    Window current = parent;
    for (int guard = 0; guard < 64 && current; ++guard) {
      Window root = 0, up = 0, *children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(display, current, &root, &up, &children, &n)) break;
      if (children) XFree(children);
      if (!up || up == root) break;
      current = up;
    }
    return current;
  }

  void handleKey(CFrame& frame, XKeyEvent& event) {
    char text[8] = {};
    KeySym sym = 0;
    int n = XLookupString(&event, text, sizeof text - 1, &sym, nullptr);
    VstKeyCode key;
    key.virt = VirtualKey(sym);
    key.modifier = 0;
    if (event.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (event.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    if (event.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
    key.character = 0;
    if (frame.getFocusView()) {
      // A text field gets the character as typed.
      if (key.virt == 0 && n == 1) key.character = static_cast<unsigned char>(text[0]);
      if (key.virt == VKEY_SPACE) key.character = ' ';
      frame.onKeyDown(key);
      return;
    }
    // Shortcuts get the key's unshifted character, as hosts pass it.
    KeySym base = XLookupKeysym(&event, 0);
    if (key.virt == 0 && base > 0 && base < 256) key.character = static_cast<int32_t>(base);
    if (key.virt == VKEY_SPACE) key.character = ' ';
    if (AEffGUIEditor* editor = frame.getEditor()) editor->onKeyDown(key);
  }

  Display* display = nullptr;
  Window parent = 0;
  Window window = 0;
  Visual* visual = nullptr;
  GC gc = nullptr;                     // direct image transfer
  cairo_surface_t* surface = nullptr;  // else through Cairo's X11 surface
  Cursor vsizeCursor = 0;
  CCursorType currentCursor = kCursorDefault;
  int32_t w, h;
  bool pressHeld = false;
  int32_t pressButtons = 0;
  CPoint pressAt;
  bool textInput = false;
};

}  // namespace

std::unique_ptr<IPlatformWindow> CreateX11Window(void* parent, int32_t width, int32_t height) {
  return std::make_unique<X11Window>(parent, width, height);
}
