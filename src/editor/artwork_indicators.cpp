// Red seven-segment digits 0..9 (10 x 14 each) and the MIDI light, off and on (11 x 11).
#include <cmath>

#include "editor/artwork.h"
#include "editor/artwork_draw.h"

namespace art {
namespace {

constexpr uint32_t kDisplayBack = 0x160505;
constexpr uint32_t kSegmentOn = 0xFF3A22;
constexpr uint32_t kSegmentOff = 0x3C0D08;

// Segments a..g of each numeral, a bit each (a = bit 0).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Segment(cairo_t* cr, double x0, double y0, double x1, double y1, double top) {
  // A slight slant to the right, as on real displays.
  auto sx = [&](double x, double y) { return x + (7.0 - y) * 0.12; };
  cairo_move_to(cr, sx(x0, y0), top + y0);
  cairo_line_to(cr, sx(x1, y1), top + y1);
}

void DrawDigitImage(cairo_t* cr, double top, int digit) {
  FillRect(cr, kDisplayBack, 0, top, 10, 14);
  const double l = 2.5, r = 7.5, t = 2.0, m = 7.0, b = 12.0;
  struct Seg {
    double x0, y0, x1, y1;
  } segs[7] = {
      {l + 0.6, t, r - 0.6, t},  // a
      {r, t + 0.6, r, m - 0.6},  // b
      {r, m + 0.6, r, b - 0.6},  // c
      {l + 0.6, b, r - 0.6, b},  // d
      {l, m + 0.6, l, b - 0.6},  // e
      {l, t + 0.6, l, m - 0.6},  // f
      {l + 0.6, m, r - 0.6, m},  // g
  };
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < 7; ++s) {
      bool lit = (kSegments[digit] >> s) & 1;
      if (lit != (pass == 1)) continue;
      Segment(cr, segs[s].x0, segs[s].y0, segs[s].x1, segs[s].y1, top);
    }
    Hex(cr, pass == 1 ? kSegmentOn : kSegmentOff);
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawLed(cairo_t* cr, bool on) {
  FillRect(cr, kArtPanelColour, 0, 0, 11, 11);
  const double c = 5.5;
  cairo_pattern_t* bezel = LinearGradient(0, 0, 11, 11, 0x8A8A8A, 0x202020);
  cairo_set_source(cr, bezel);
  cairo_arc(cr, c, c, 5.2, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(bezel);
  cairo_pattern_t* dome = cairo_pattern_create_radial(c - 1.2, c - 1.3, 0.3, c, c, 3.9);
  if (on) {
    cairo_pattern_add_color_stop_rgb(dome, 0, 1.0, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgb(dome, 0.35, 1.0, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.7, 0.03, 0.02);
  } else {
    cairo_pattern_add_color_stop_rgb(dome, 0, 0.55, 0.2, 0.18);
    cairo_pattern_add_color_stop_rgb(dome, 0.4, 0.3, 0.05, 0.04);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.16, 0.02, 0.02);
  }
  cairo_set_source(cr, dome);
  cairo_arc(cr, c, c, 3.9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(dome);
}

}  // namespace

void DrawDigits(cairo_t* cr, int32_t, int32_t h) {
  const int32_t image = h / 10;
  for (int d = 0; d < 10; ++d) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, d * image, 10, image);
    cairo_clip(cr);
    DrawDigitImage(cr, d * image, d);
    cairo_restore(cr);
  }
}

void DrawLedOff(cairo_t* cr, int32_t, int32_t) {
  DrawLed(cr, false);
}
void DrawLedOn(cairo_t* cr, int32_t, int32_t) {
  DrawLed(cr, true);
}

}  // namespace art
