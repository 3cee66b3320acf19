// z8host show MODULE: hosts a module's editor in a top-level X11 window the way a Linux host
// does: it asks the editor's size, makes a window of that size, opens the editor in it, calls
// the editor's idle 30 times a second, follows the plug-in's requests to resize the window,
// and closes the editor before the window goes. With --small the panel is shrunk after it
// opened (through its Shift+V shortcut, which resizes the host's window); with --screenshot the
// window's contents are written to a PNG file and the editor closed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "loader/plugin_instance.h"
#include "show_options.h"
#include "verbs.h"

namespace {

int gXErrors = 0;

int CountXError(Display* display, XErrorEvent* event) {
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  fprintf(stderr, "z8host: X error: %s (request %d)\n", text, event->request_code);
  ++gXErrors;
  return 0;
}

// One 8-bit channel of a pixel through its mask.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  return static_cast<uint32_t>((pixel & mask) >> __builtin_ctzl(mask));
}

// The window's pixels as a PNG file (24-bit TrueColor visuals only).
bool WriteScreenshot(Display* display, Window window, const std::string& path, std::string* error) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    *error = "cannot read the window";
    return false;
  }
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) {
    *error = "cannot read the window's pixels";
    return false;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < attributes.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const uint32_t r = Channel(p, image->red_mask);
        const uint32_t g = Channel(p, image->green_mask);
        const uint32_t b = Channel(p, image->blue_mask);
        row[x] = ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
      }
    }
    cairo_surface_mark_dirty(surface);
    ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) *error = "cannot write " + path;
  } else {
    *error = "out of memory";
  }
  cairo_surface_destroy(surface);
  XDestroyImage(image);
  return ok;
}

// The font caches that the editor's text filled stay until the process ends; they are given
// back here so that a leak checker sees only real leaks.
void FreeFontCaches() {
  cairo_debug_reset_static_data();
  if (void* fini = dlsym(RTLD_DEFAULT, "FcFini")) reinterpret_cast<void (*)()>(fini)();
}

// Handles the host window's events; false when the window manager asked to close it.
bool PumpHostEvents(Display* display, Window window, Atom deleteAtom) {
  bool keepOpen = true;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.window == window &&
        static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom) {
      keepOpen = false;
    }
  }
  return keepOpen;
}

void WaitForMap(Display* display, Window window) {
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
      return;
    }
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int RunShow(const std::vector<std::string>& args) {
  ShowOptions options;
  std::string error;
  if (!ParseShowOptions(args, &options, &error)) return VerbError(error);
  const std::string& screenshot = options.screenshot;

  Display* display = XOpenDisplay(nullptr);
  if (!display) return VerbError("no X display (DISPLAY is not set or not reachable)");
  XSetErrorHandler(CountXError);

  PluginInstance plugin;
  if (!plugin.Load(options.module, &error)) {
    XCloseDisplay(display);
    return VerbError(error);
  }
  if (!(plugin.Effect()->flags & effFlagsHasEditor)) {
    plugin.Unload();
    XCloseDisplay(display);
    return VerbError("the module has no editor");
  }
  if (options.program >= 0) plugin.SetProgram(static_cast<int32_t>(options.program));
  plugin.Resume();

  EditorSize size = AskRect(plugin);
  if (size.width <= 0 || size.height <= 0) size = {400, 300};
  const int screen = DefaultScreen(display);
  Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, size.width, size.height, 0,
                          BlackPixel(display, screen), BlackPixel(display, screen));
  const std::string title = plugin.EffectName().empty() ? "z8host" : plugin.EffectName();
  XStoreName(display, window, title.c_str());
  Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteAtom, 1);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  WaitForMap(display, window);

  if (plugin.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0) {
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    plugin.Unload();
    return VerbError("the editor did not open");
  }
  // Hosts ask again after the open: the editor may have chosen its size only now.
  EditorSize opened = AskRect(plugin);
  if (opened.width > 0 && opened.height > 0 &&
      (opened.width != size.width || opened.height != size.height)) {
    size = opened;
    XResizeWindow(display, window, size.width, size.height);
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
    plugin.Dispatch(effEditIdle);
    const HostRecord record = plugin.Host().Record();
    for (size_t i = seenSizeRequests;
         i < record.sizeWindows.size() && i < seenSizeRequests + kShowMaxSizeRequests; ++i) {
      const HostWindowSize& s = record.sizeWindows[i];
      if (s.width > 0 && s.height > 0 && s.width <= 8192 && s.height <= 8192) {
        XResizeWindow(display, window, s.width, s.height);
        size = {s.width, s.height};
        printf("resized to %dx%d\n", s.width, s.height);
        fflush(stdout);
        ticksSinceResize = 0;
      }
    }
    seenSizeRequests = record.sizeWindows.size();
    if (!PumpHostEvents(display, window, deleteAtom)) break;
    XSync(display, False);
    if (!screenshot.empty() && ++ticksSinceResize >= kShowSettleTicks) {
      if (!WriteScreenshot(display, window, screenshot, &error)) {
        status = VerbError(error);
      } else {
        printf("screenshot %s %dx%d\n", screenshot.c_str(), size.width, size.height);
        fflush(stdout);
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kShowIdleMillis));
  }

  plugin.Dispatch(effEditClose);
  XSync(display, False);
  XDestroyWindow(display, window);
  XSync(display, False);
  plugin.Suspend();
  plugin.Unload();
  const int errors = gXErrors;
  XCloseDisplay(display);
  FreeFontCaches();
  printf("closed, %d X errors\n", errors);
  fflush(stdout);
  if (errors > 0 && status == 0) status = 1;
  return status;
}

VerbRegistration gShow("show", "show MODULE [--program N] [--small] [--screenshot FILE.png]",
                       RunShow);

}  // namespace
