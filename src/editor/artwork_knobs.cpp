// Knob film strips: 128 images of 24 x 22, a knob with a pointer that sweeps 270 degrees
// clockwise from the lower left (image 0) to the lower right (image 127), on the panel colour
// with a scale of eleven ticks around it.
#include <cmath>

#include "editor/artwork.h"
#include "editor/artwork_draw.h"

namespace art {
namespace {

struct KnobLook {
  uint32_t skirt, skirtEdge;   // outer ring
  uint32_t capLight, capDark;  // cap gradient, top-left to bottom-right
  uint32_t pointer;
  uint32_t tick;
};

// Direction of a fraction of the sweep: x right, y down.
void Direction(double f, double* dx, double* dy) {
  double angle = (45.0 + 270.0 * f) * M_PI / 180.0;  // clockwise from straight down
  *dx = -std::sin(angle);
  *dy = std::cos(angle);
}

void DrawKnobImage(cairo_t* cr, double top, double f, const KnobLook& look) {
  const double cx = 12.0, cy = top + 11.0;
  FillRect(cr, kArtPanelColour, 0, top, 24, 22);
  // Scale.
  cairo_set_line_width(cr, 1.0);
  Hex(cr, look.tick);
  for (int i = 0; i <= 10; ++i) {
    double dx, dy;
    Direction(i / 10.0, &dx, &dy);
    double r0 = (i == 0 || i == 10 || i == 5) ? 9.0 : 9.6;
    cairo_move_to(cr, cx + dx * r0, cy + dy * r0);
    cairo_line_to(cr, cx + dx * 10.8, cy + dy * 10.8);
  }
  cairo_stroke(cr);
  // Shadow, skirt and cap.
  HexA(cr, 0x000000, 0.45);
  cairo_arc(cr, cx + 0.6, cy + 0.9, 8.3, 0, 2 * M_PI);
  cairo_fill(cr);
  Hex(cr, look.skirt);
  cairo_arc(cr, cx, cy, 8.0, 0, 2 * M_PI);
  cairo_fill_preserve(cr);
  Hex(cr, look.skirtEdge);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_pattern_t* p = LinearGradient(cx - 6, cy - 6, cx + 6, cy + 6, look.capLight, look.capDark);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, 6.0, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Pointer.
  double dx, dy;
  Direction(f, &dx, &dy);
  Hex(cr, look.pointer);
  cairo_set_line_width(cr, 1.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx + dx * 2.2, cy + dy * 2.2);
  cairo_line_to(cr, cx + dx * 7.6, cy + dy * 7.6);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawStrip(cairo_t* cr, int32_t h, const KnobLook& look) {
  const int32_t frames = h / 22;
  for (int32_t k = 0; k < frames; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * 22, 24, 22);
    cairo_clip(cr);
    DrawKnobImage(cr, k * 22, frames > 1 ? double(k) / (frames - 1) : 0.0, look);
    cairo_restore(cr);
  }
}

}  // namespace

void DrawBlackKnob(cairo_t* cr, int32_t, int32_t h) {
  DrawStrip(cr, h, {0x141414, 0x4A4A4A, 0x4C4C4C, 0x121212, 0xF4F4F0, 0xB8B8B0});
}

void DrawSilverKnob(cairo_t* cr, int32_t, int32_t h) {
  DrawStrip(cr, h, {0x5A5C60, 0xA8AAAE, 0xF2F2F2, 0x8E9094, 0x1A1A1A, 0xB8B8B0});
}

}  // namespace art
