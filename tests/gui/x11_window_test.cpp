// The X11 window on a real display (skipped without DISPLAY): the frame opens as a child of a
// host's window, shows its image, resizes itself and its host window, and closes without an
// X error on either connection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/x11_window.h"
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
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 100, 60, 0, 0, 0);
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
  EXPECT_EQ(WindowPixel(host, child, 15, 15), 0x00FF00u);
  EXPECT_EQ(WindowPixel(host, child, 50, 50), 0x202020u);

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
  frame->focusOuterWindow();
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
      if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
          a.map_state == IsViewable)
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
  int32_t errorsBefore = X11ErrorCount();
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 100, 60, 0, 0, 0);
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
