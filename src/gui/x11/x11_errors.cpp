// Process-wide X error handler chained in front of the previous one while a connection of
// ours is open.
#include "gui/x11/x11_errors.h"

#include <X11/Xlib.h>

#include <map>
#include <mutex>

#include "gui/x11/x11_window.h"

namespace {

using Handler = int (*)(Display*, XErrorEvent*);

std::mutex gLock;
std::map<Display*, int32_t> gWatched;
Handler gPrevious = nullptr;
bool gInstalled = false;
int32_t gTotal = 0;

int OnError(Display* display, XErrorEvent* event) {
  Handler previous;
  {
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gWatched.find(display);
    if (it != gWatched.end()) {
      ++it->second;
      ++gTotal;
      return 0;
    }
    previous = gPrevious;
  }
  return previous ? previous(display, event) : 0;
}

}  // namespace

namespace x11_errors {

void Watch(Display* display) {
  std::lock_guard<std::mutex> guard(gLock);
  gWatched[display] = 0;
  if (!gInstalled) {
    gPrevious = XSetErrorHandler(&OnError);
    gInstalled = true;
  }
}

void Unwatch(Display* display) {
  std::lock_guard<std::mutex> guard(gLock);
  gWatched.erase(display);
  if (gWatched.empty() && gInstalled) {
    // Put the previous handler back only when nobody replaced ours meanwhile.
    Handler current = XSetErrorHandler(gPrevious);
    if (current != &OnError) XSetErrorHandler(current);
    gInstalled = false;
    gPrevious = nullptr;
  }
}

int32_t CountFor(Display* display) {
  std::lock_guard<std::mutex> guard(gLock);
  auto it = gWatched.find(display);
  return it == gWatched.end() ? 0 : it->second;
}

}  // namespace x11_errors

int32_t X11ErrorCount() {
  std::lock_guard<std::mutex> guard(gLock);
  return gTotal;
}
