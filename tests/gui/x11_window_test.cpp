// The X11 window on a real display (skipped without DISPLAY): the frame opens as a child of a
// host's window, shows its image, resizes itself and its host window, and closes without an
// X error on either connection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/x11/x11_window.h"
#include "gui_test_support.h"

// Xlib last: its macros (None, Bool) clash with names in the test headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace guitest;

namespace {

int gHostErrors = 0;
int CountHostError(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

uint32_t WindowPixel(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  uint32_t px = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return px;
}

// The frame talks to the server on a connection of its own: what it sent shows up on the
// test's connection a moment later.
template <class F>
bool Eventually(F condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void Geometry(Display* d, Window w, unsigned* width, unsigned* height) {
  Window root;
  int x, y;
  unsigned border, depth;
  XGetGeometry(d, w, &root, &x, &y, width, height, &border, &depth);
}

}  // namespace

TEST(X11Window, ChildWindowDrawsResizesAndClosesCleanly) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  Display* host = XOpenDisplay(nullptr);
  if (!host) GTEST_SKIP() << "display cannot be opened";
  XSetErrorHandler(&CountHostError);
  gHostErrors = 0;
  int32_t errorsBefore = X11ErrorCount();
  // Each test's window has a place of its own on the screen: the tests may run at once, and a
  // covered window's pixels cannot be read back.
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 600, 400, 100, 60, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);

  RegisterTestResources();
  SetGuiBackend(GuiBackend::kX11);
  auto frame = std::make_unique<CFrame>(
      CRect(0, 0, 100, 60), reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), nullptr);
  SetGuiBackend(GuiBackend::kOffscreen);
  ASSERT_TRUE(frame->isOpen());
  Window child = static_cast<Window>(reinterpret_cast<uintptr_t>(frame->getSystemWindow()));
  ASSERT_NE(child, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->getOuterWindow()), parent);

  // The frame's image reaches the window.
  CBitmap back(kBack), on(kOnImage);
  frame->setBackground(&back);
  frame->addView(new COnOffButton(CRect(10, 10, 20, 30), nullptr, 1, &on));
  XSync(host, False);
  for (int i = 0; i < 5; ++i) frame->idle();
  frame->draw();
  XSync(host, False);
  EXPECT_TRUE(Eventually([&] {
    return WindowPixel(host, child, 15, 15) == 0x00FF00u &&
           WindowPixel(host, child, 50, 50) == 0x202020u;
  }));

  // Resizing itself and the windows around it, then only itself.
  ASSERT_TRUE(frame->setSize(120, 80));
  XSync(host, False);
  unsigned w = 0, h = 0;
  Geometry(host, parent, &w, &h);
  EXPECT_EQ(w, 120u);
  EXPECT_EQ(h, 80u);
  frame->setViewSize(CRect(0, 0, 90, 40));
  XSync(host, False);
  Geometry(host, child, &w, &h);
  EXPECT_EQ(w, 90u);
  EXPECT_EQ(h, 40u);
  Geometry(host, parent, &w, &h);
  EXPECT_EQ(w, 120u);
  frame->setCursor(kCursorVSize);
  frame->setCursor(kCursorDefault);
  frame->idle();

  frame.reset();
  XSync(host, False);
  EXPECT_EQ(X11ErrorCount(), errorsBefore);
  // The child is gone from the host's window.
  Window root, up, *children = nullptr;
  unsigned n = 0;
  XQueryTree(host, parent, &root, &up, &children, &n);
  if (children) XFree(children);
  EXPECT_EQ(n, 0u);
  XDestroyWindow(host, parent);
  XSync(host, False);
  EXPECT_EQ(gHostErrors, 0);
  XCloseDisplay(host);
}

TEST(X11Window, BadParentGivesAFrameThatIsNotOpen) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  SetGuiBackend(GuiBackend::kX11);
  CFrame frame(CRect(0, 0, 10, 10), reinterpret_cast<void*>(uintptr_t{0x7ffffff0}), nullptr);
  CFrame none(CRect(0, 0, 10, 10), nullptr, nullptr);
  SetGuiBackend(GuiBackend::kOffscreen);
  EXPECT_FALSE(frame.isOpen());
  EXPECT_FALSE(none.isOpen());
}

namespace {

// Finds the menu's override-redirect window on the screen and plays pointer or key events
// into it from a connection of its own.
void PlayIntoMenu(int entryRow, bool escape, std::atomic<bool>* done) {
  Display* d = XOpenDisplay(nullptr);
  Window menu = 0;
  for (int attempt = 0; attempt < 300 && !menu && !*done; ++attempt) {
    Window root, up, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &up, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      // The menu opens under the display at (10, 24) of the frame, whose window is at
      // (300, 700); other tests may show menus of their own meanwhile.
      if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
          a.map_state == IsViewable && a.x == 310 && a.y == 724)
        menu = children[i];
    }
    if (children) XFree(children);
    if (!menu) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (menu) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it grab
    XEvent ev = {};
    if (escape) {
      ev.type = KeyPress;
      ev.xkey.window = menu;
      ev.xkey.display = d;
      ev.xkey.keycode = XKeysymToKeycode(d, XK_Escape);
      XSendEvent(d, menu, False, KeyPressMask, &ev);
    } else {
      int y = 1 + entryRow * 15 + 7;
      ev.type = MotionNotify;
      ev.xmotion.window = menu;
      ev.xmotion.x = 20;
      ev.xmotion.y = y;
      XSendEvent(d, menu, False, PointerMotionMask, &ev);
      ev = {};
      ev.type = ButtonRelease;
      ev.xbutton.window = menu;
      ev.xbutton.button = Button1;
      ev.xbutton.x = 20;
      ev.xbutton.y = y;
      XSendEvent(d, menu, False, ButtonReleaseMask, &ev);
    }
    XFlush(d);
  }
  XCloseDisplay(d);
}

}  // namespace

TEST(X11Window, PopupMenuChoosesByPointerAndEscapeDismisses) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  Display* host = XOpenDisplay(nullptr);
  if (!host) GTEST_SKIP() << "display cannot be opened";
  // Windows of other tests may vanish while the menu is looked for: such errors are harmless.
  XSetErrorHandler(&CountHostError);
  int32_t errorsBefore = X11ErrorCount();
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 300, 700, 100, 60, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);
  SetGuiBackend(GuiBackend::kX11);
  CFrame frame(CRect(0, 0, 100, 60), reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
               nullptr);
  SetGuiBackend(GuiBackend::kOffscreen);
  ASSERT_TRUE(frame.isOpen());
  frame.idle();
  CountingListener listener;
  auto* menu = new COptionMenu(CRect(10, 10, 20, 24), &listener, 87, nullptr, nullptr,
                               kNoDrawStyle | kCheckStyle);
  for (const char* name : {"alpha", "beta", "gamma", "delta"}) menu->addEntry(name);
  menu->setCurrent(0);
  frame.addView(menu);

  std::atomic<bool> done{false};
  std::thread player(PlayIntoMenu, 2, false, &done);
  menu->takeFocus();
  done = true;
  player.join();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(menu->getValue(), 2.0f);

  done = false;
  std::thread dismisser(PlayIntoMenu, 0, true, &done);
  menu->takeFocus();
  done = true;
  dismisser.join();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(X11ErrorCount(), errorsBefore);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}

namespace {

struct KeyEditor : AEffGUIEditor {
  explicit KeyEditor(AudioEffect* fx) : AEffGUIEditor(fx) {}
  int32_t onKeyDown(VstKeyCode& key) override {
    keys.push_back(key);
    return 1;
  }
  std::vector<VstKeyCode> keys;
};

struct ClickCounter : CView {
  explicit ClickCounter(const CRect& r) : CView(r) {}
  void mouse(CDrawContext* context, CPoint& where) override {
    buttons = context->getMouseButtons();
    at = where;
    ++clicks;
  }
  int32_t clicks = 0, buttons = 0;
  CPoint at;
};

void SendKey(Display* d, Window w, KeySym sym, unsigned state) {
  XEvent ev = {};
  ev.type = KeyPress;
  ev.xkey.display = d;
  ev.xkey.window = w;
  ev.xkey.root = DefaultRootWindow(d);
  ev.xkey.state = state;
  ev.xkey.keycode = XKeysymToKeycode(d, sym);
  ev.xkey.same_screen = True;
  XSendEvent(d, w, False, KeyPressMask, &ev);
}

}  // namespace

TEST(X11Window, EventsReachViewsTextFieldAndEditor) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  Display* host = XOpenDisplay(nullptr);
  if (!host) GTEST_SKIP() << "display cannot be opened";
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 900, 100, 100, 60, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);
  TestEffect effect;
  KeyEditor editor(&effect);
  SetGuiBackend(GuiBackend::kX11);
  CFrame frame(CRect(0, 0, 100, 60), reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
               &editor);
  SetGuiBackend(GuiBackend::kOffscreen);
  ASSERT_TRUE(frame.isOpen());
  frame.setMouseableArea(CRect(0, 0, 100, 60));
  Window child = static_cast<Window>(reinterpret_cast<uintptr_t>(frame.getSystemWindow()));
  auto* target = new ClickCounter(CRect(50, 30, 70, 50));
  auto* field = new CTextEdit(CRect(0, 0, 40, 14), nullptr, 85, "ab");
  frame.addView(target);
  frame.addView(field);

  // A click whose release came before the event was handled still shows the button held
  // at the press.
  XEvent ev = {};
  ev.type = ButtonPress;
  ev.xbutton.window = child;
  ev.xbutton.button = Button1;
  ev.xbutton.state = ShiftMask;
  ev.xbutton.x = 60;
  ev.xbutton.y = 40;
  XSendEvent(host, child, False, ButtonPressMask, &ev);
  XSync(host, False);
  for (int i = 0; i < 3 && target->clicks == 0; ++i) {
    frame.idle();
    XSync(host, False);
  }
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(target->buttons, kLButton | kShift);
  EXPECT_EQ(target->at, CPoint(60, 40));

  // Without a text field editing, keys go to the editor with the unshifted character.
  SendKey(host, child, XK_a, ShiftMask);
  SendKey(host, child, XK_Down, 0);
  XSync(host, False);
  frame.idle();
  ASSERT_EQ(editor.keys.size(), 2u);
  EXPECT_EQ(editor.keys[0].character, 'a');
  EXPECT_EQ(editor.keys[0].modifier, MODIFIER_SHIFT);
  EXPECT_EQ(editor.keys[1].virt, VKEY_DOWN);

  // While the field edits, typed characters go to it (as typed) and Return ends the edit.
  field->takeFocus();
  SendKey(host, child, XK_c, ShiftMask);
  SendKey(host, child, XK_Return, 0);
  XSync(host, False);
  frame.idle();
  EXPECT_EQ(field->text(), "abC");
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(editor.keys.size(), 2u);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}
