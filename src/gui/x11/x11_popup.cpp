// The X11 pop-up menu: an override-redirect window below the display that grabs the pointer
// and keyboard until an entry is chosen or the menu is dismissed. Long menus are laid out in
// columns so that they fit the screen.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gui/x11/x11_window.h"

namespace {

// Shows a list of entries as a menu and blocks until it has a result. RunX11Popup measures the
// entries, fixes a MenuLayout, opens and grabs for the window, then runs its own event loop.
// MenuLayout turns pointer positions into entry indices, and Paint places the entries by the same
// column and row arithmetic, so the two must change together. An entry that is just "-" is a
// separator, which is drawn as a line and cannot be chosen.
constexpr int32_t kRowHeight = 15;
constexpr int32_t kMarkWidth = 16;
constexpr double kFontSize = 11.0;

// A grid filled column by column inside a border of one pixel; the 2 in width and height is that
// border on both sides.
struct MenuLayout {
  int32_t rows = 1, columns = 1, columnWidth = 100;
  int32_t width() const { return columns * columnWidth + 2; }
  int32_t height() const { return rows * kRowHeight + 2; }
  int32_t indexAt(int32_t x, int32_t y, int32_t count) const {
    // The border belongs to no entry.
    if (x < 1 || y < 1 || x >= width() - 1 || y >= height() - 1) return -1;
    int32_t col = (x - 1) / columnWidth, row = (y - 1) / kRowHeight;
    // With 20 rows and columns of 100, the point (150, 40) is column 1, row 2, so index 22. Cells
    // past the last entry give -1.
    int32_t i = col * rows + row;
    return i < count ? i : -1;
  }
};

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Draws the menu into an image and shows it in the window (text is rendered in the image, so
// no font state is kept for the connection).
void Paint(cairo_surface_t* surface, const MenuLayout& m, const std::vector<std::string>& entries,
           int32_t checked, int32_t hover) {
  // The menu is composed off screen and copied over in one step, so half-drawn states never show.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m.width(), m.height());
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.92);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
  // The half pixel puts the one-pixel line exactly on the outermost pixels instead of blurring it
  // over two.
  cairo_rectangle(cr, 0.5, 0.5, m.width() - 1, m.height() - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
    // The inverse of indexAt: whole columns by division, the row by remainder.
    double x = 1 + (i / m.rows) * m.columnWidth, y = 1 + (i % m.rows) * kRowHeight;
    if (entries[i] == "-") {
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
      cairo_move_to(cr, x + 4, y + kRowHeight / 2 + 0.5);
      cairo_line_to(cr, x + m.columnWidth - 4, y + kRowHeight / 2 + 0.5);
      cairo_stroke(cr);
      // Skips the highlight too, so a separator under the pointer never lights up.
      continue;
    }
    bool lit = i == hover;
    if (lit) {
      cairo_set_source_rgb(cr, 0.2, 0.33, 0.6);
      cairo_rectangle(cr, x, y, m.columnWidth, kRowHeight);
      cairo_fill(cr);
    }
    double ink = lit ? 1.0 : 0.08;
    cairo_set_source_rgb(cr, ink, ink, ink);
    if (i == checked) {
      cairo_move_to(cr, x + 4, y + 7.5);
      cairo_line_to(cr, x + 7, y + 10.5);
      cairo_line_to(cr, x + 12, y + 4);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      // Separators further down rely on a line width of 1.
      cairo_set_line_width(cr, 1);
    }
    cairo_move_to(cr, x + kMarkWidth, y + kRowHeight - 4);
    cairo_show_text(cr, Latin1ToUtf8(entries[i]).c_str());
  }
  cairo_destroy(cr);
  cairo_t* out = cairo_create(surface);
  cairo_set_source_surface(out, image, 0, 0);
  cairo_paint(out);
  cairo_destroy(out);
  cairo_surface_destroy(image);
  cairo_surface_flush(surface);
}

}  // namespace

// Answers the index of the chosen entry, or -1 when there is no display or entry, the pointer
// cannot be grabbed, or the menu is dismissed.
int32_t RunX11Popup(Display* dpy, unsigned long frameWindow,
                    const std::vector<std::string>& entries, int32_t checked, const CRect& under) {
  if (!dpy || entries.empty()) return -1;
  int screen = DefaultScreen(dpy);
  Window root = RootWindow(dpy, screen);
  int32_t screenW = DisplayWidth(dpy, screen), screenH = DisplayHeight(dpy, screen);
  const int32_t count = static_cast<int32_t>(entries.size());

  MenuLayout m;
  {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
    double widest = 60;
    for (const auto& e : entries) {
      cairo_text_extents_t ext;
      cairo_text_extents(cr, Latin1ToUtf8(e).c_str(), &ext);
      widest = std::max(widest, ext.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    // The text's width plus the check mark's space on the left and a margin: 80.4 gives 80 + 16 +
    // 10 = 106.
    m.columnWidth = static_cast<int32_t>(widest) + kMarkWidth + 10;
    // At least one row, as the next line divides by it.
    int32_t maxRows = std::max<int32_t>(1, (screenH - 8) / kRowHeight);
    // Both divisions round up. On a screen 1080 high there is room for 71 rows; 100 entries then
    // need 2 columns, which are evened out to 50 rows each.
    m.columns = (count + maxRows - 1) / maxRows;
    m.rows = (count + m.columns - 1) / m.columns;
  }

  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, frameWindow, root, under.left, under.bottom, &rx, &ry, &child);
  // Moved left to fit the screen; a menu wider than the screen starts at its left edge.
  rx = std::max(0, std::min(rx, screenW - m.width()));
  if (ry + m.height() > screenH) ry = std::max(0, screenH - m.height());

  XSetWindowAttributes attrs = {};
  // Keeps the window manager from placing or decorating the menu.
  attrs.override_redirect = True;
  attrs.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  Window popup = XCreateWindow(dpy, root, rx, ry, static_cast<unsigned>(m.width()),
                               static_cast<unsigned>(m.height()), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWEventMask, &attrs);
  XWindowAttributes wa;
  // The window copies its parent's visual, and Cairo must be told which one that is.
  XGetWindowAttributes(dpy, popup, &wa);
  cairo_surface_t* surface =
      cairo_xlib_surface_create(dpy, popup, wa.visual, m.width(), m.height());
  XMapRaised(dpy, popup);
  XSync(dpy, False);

  int32_t chosen = -1;
  bool grabbed = false;
  // Tries for about 200 ms at most; after that the menu is taken down again with -1.
  for (int attempt = 0; attempt < 20 && !grabbed; ++attempt) {
    // With owner_events False, pointer events are reported relative to the popup even outside it,
    // which the outside test in ButtonPress depends on.
    grabbed =
        XGrabPointer(dpy, popup, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    if (!grabbed) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // not yet viewable
  }
  if (grabbed) {
    XGrabKeyboard(dpy, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    int32_t hover = -1;
    bool armed =
        false;  // a release chooses only after the pointer moved over the menu or pressed in it
    bool done = false;
    while (!done) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.xany.window != popup) continue;
      switch (ev.type) {
        case Expose:
          Paint(surface, m, entries, checked, hover);
          break;
        case MotionNotify: {
          // Arming on the first entry reached lets the user press, drag and release in one
          // movement.
          int32_t i = m.indexAt(ev.xmotion.x, ev.xmotion.y, count);
          if (i >= 0) armed = true;
          if (i != hover) {
            hover = i;
            Paint(surface, m, entries, checked, hover);
          }
          break;
        }
        case ButtonPress:
          // An index of -1 is not enough to dismiss, since the border and the empty cells of the
          // last column give it as well; the position must also lie outside the window.
          if (m.indexAt(ev.xbutton.x, ev.xbutton.y, count) < 0 &&
              (ev.xbutton.x < 0 || ev.xbutton.y < 0 || ev.xbutton.x >= m.width() ||
               ev.xbutton.y >= m.height()))
            done = true;  // outside: dismissed
          else
            armed = true;
          break;
        case ButtonRelease: {
          int32_t i = m.indexAt(ev.xbutton.x, ev.xbutton.y, count);
          // A release on a separator, the border or an empty cell leaves the menu open.
          if (armed && i >= 0 && entries[i] != "-") {
            chosen = i;
            done = true;
          }
          break;
        }
        case KeyPress: {
          // Index 0 is the key's symbol without modifiers.
          KeySym sym = XLookupKeysym(&ev.xkey, 0);
          if (sym == XK_Escape) done = true;
          // hover is tested first because it is -1 while no entry is lit.
          if ((sym == XK_Return || sym == XK_KP_Enter) && hover >= 0 && entries[hover] != "-") {
            chosen = hover;
            done = true;
          }
          if (sym == XK_Down || sym == XK_Up) {
            int32_t step = sym == XK_Down ? 1 : -1;
            // With nothing lit, Down starts at the first entry and Up at the last. Separators are
            // stepped over: from 0 in "A", "-", "B", Down goes to 2. Past either end hover stays
            // where it was, without wrapping round.
            int32_t i = hover < 0 ? (step > 0 ? 0 : count - 1) : hover + step;
            while (i >= 0 && i < count && entries[i] == "-") i += step;
            if (i >= 0 && i < count) hover = i;
            Paint(surface, m, entries, checked, hover);
          }
          break;
        }
        default:
          break;
      }
    }
    XUngrabKeyboard(dpy, CurrentTime);
    XUngrabPointer(dpy, CurrentTime);
  }
  // The Cairo surface draws on the window, so it goes first.
  cairo_surface_destroy(surface);
  XDestroyWindow(dpy, popup);
  // Makes sure the server has dropped the grabs and the window before the caller goes on.
  XSync(dpy, False);
  return chosen;
}
