// Push switches with a red LED, 13 x 17 per image, four images: off, off pressed, on, on
// pressed. The LED sits above the cap; a pressed cap sits one pixel lower and darker.
#include <cmath>

#include "editor/artwork.h"
#include "editor/artwork_draw.h"

namespace art {
namespace {

struct CapLook {
  uint32_t light, dark, edge;
};

void DrawSwitchImage(cairo_t* cr, double top, bool on, bool pressed, const CapLook& look) {
  FillRect(cr, kArtPanelColour, 0, top, 13, 17);
  // LED with its bezel.
  const double lx = 6.5, ly = top + 3.0;
  Hex(cr, 0x111111);
  cairo_arc(cr, lx, ly, 2.6, 0, 2 * M_PI);
  cairo_fill(cr);
  if (on) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(lx - 0.5, ly - 0.6, 0.2, lx, ly, 2.0);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.85, 0.75);
    cairo_pattern_add_color_stop_rgb(glow, 0.45, 1.0, 0.16, 0.08);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.75, 0.04, 0.02);
    cairo_set_source(cr, glow);
    cairo_arc(cr, lx, ly, 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  } else {
    Hex(cr, 0x4A0E0A);
    cairo_arc(cr, lx, ly, 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
    HexA(cr, 0xFFFFFF, 0.18);
    cairo_arc(cr, lx - 0.6, ly - 0.7, 0.7, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Cap well and cap.
  Hex(cr, 0x0E0E0E);
  RoundedRect(cr, 0.5, top + 6.5, 12, 10, 1.5);
  cairo_fill(cr);
  double capTop = top + 7.0 + (pressed ? 1.0 : 0.0);
  double capH = pressed ? 8.0 : 8.5;
  uint32_t light = pressed ? look.dark : look.light;
  cairo_pattern_t* p = LinearGradient(0, capTop, 0, capTop + capH, light, look.dark);
  cairo_set_source(cr, p);
  RoundedRect(cr, 1.5, capTop, 10, capH, 1.2);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Hex(cr, look.edge);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  if (!pressed) {
    HexA(cr, 0xFFFFFF, 0.25);
    cairo_rectangle(cr, 2.5, capTop + 0.6, 8, 1);
    cairo_fill(cr);
  }
}

void DrawStrip(cairo_t* cr, int32_t h, const CapLook& look) {
  const int32_t image = h / 4;
  for (int32_t k = 0; k < 4; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * image, 13, image);
    cairo_clip(cr);
    DrawSwitchImage(cr, k * image, k >= 2, (k & 1) != 0, look);
    cairo_restore(cr);
  }
}

}  // namespace

void DrawRecordSwitch(cairo_t* cr, int32_t, int32_t h) {
  DrawStrip(cr, h, {0xF08A3A, 0xB4501A, 0x5A2408});
}

void DrawGreySwitch(cairo_t* cr, int32_t, int32_t h) {
  DrawStrip(cr, h, {0xC8C8C2, 0x7C7C78, 0x3A3A38});
}

void DrawBlackSwitch(cairo_t* cr, int32_t, int32_t h) {
  DrawStrip(cr, h, {0x4A4A4C, 0x18181A, 0x000000});
}

}  // namespace art
