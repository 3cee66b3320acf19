// The parts of the on-screen keys, each a released image above a pressed one. White keys are
// made of a narrow upper strip between the black keys and a wide lower part; the E and B parts
// carry the dark line that separates them from the next white key (elsewhere the gap between
// two parts shows the dark key bed). A black key has a dark outline column on each side.
#include <algorithm>
#include <cmath>

#include "editor/artwork_draw.h"

namespace art {
namespace {

constexpr uint32_t kIvory = 0xF3F0E6;
constexpr uint32_t kIvoryPressed = 0xD9D4C6;
constexpr uint32_t kIvoryShade = 0xB9B4A6;
constexpr uint32_t kSeparator = 0x1A1A1A;

// A white part: top shadow when pressed, front edge rounded when the part ends at the front.
void WhiteImage(cairo_t* cr, double top, int32_t w, int32_t h, bool pressed, bool edge,
                bool front) {
  uint32_t face = pressed ? kIvoryPressed : kIvory;
  FillRect(cr, face, 0, top, w, h);
  if (pressed) {
    // The key dips: shadow from the key bed at the top.
    cairo_pattern_t* p = LinearGradient(0, top, 0, top + 10, kIvoryShade, kIvoryPressed);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, top, w, std::min(10, h));
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  if (front) {
    int32_t lip = pressed ? 2 : 4;
    cairo_pattern_t* p = LinearGradient(0, top + h - lip, 0, top + h, face, kIvoryShade);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, top + h - lip, w, lip);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    FillRect(cr, 0x6A675E, 0, top + h - 1, 1, 1);
    FillRect(cr, 0x6A675E, w - 1, top + h - 1, 1, 1);
  }
  if (edge) FillRect(cr, kSeparator, w - 1, top, 1, h);
}

void DrawWhiteStrip(cairo_t* cr, int32_t w, int32_t h, bool edge, bool front) {
  const int32_t image = h / 2;
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * image, w, image);
    cairo_clip(cr);
    WhiteImage(cr, k * image, w, image, k == 1, edge, front);
    cairo_restore(cr);
  }
}

void BlackImage(cairo_t* cr, double top, int32_t w, int32_t h, bool pressed) {
  FillRect(cr, 0x0A0A0A, 0, top, w, h);
  double bevel = pressed ? 3.0 : 7.0;
  // Body with lighter sides.
  cairo_pattern_t* body = LinearGradient(1, 0, w - 1, 0, 0x3A3A3A, 0x2A2A2A);
  cairo_set_source(cr, body);
  cairo_rectangle(cr, 1, top, w - 2, h - 1);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  uint32_t face = pressed ? 0x242424 : 0x161616;
  FillRect(cr, face, 2.5, top, w - 5, h - 1 - bevel);
  // Front slope.
  cairo_pattern_t* slope = LinearGradient(0, top + h - 1 - bevel, 0, top + h - 1, 0x3C3C3C,
                                          pressed ? 0x2A2A2A : 0x505050);
  cairo_set_source(cr, slope);
  cairo_rectangle(cr, 2.5, top + h - 1 - bevel, w - 5, bevel);
  cairo_fill(cr);
  cairo_pattern_destroy(slope);
  if (!pressed) {
    HexA(cr, 0xFFFFFF, 0.12);
    cairo_rectangle(cr, 3.5, top + 2, 1, h - 12);
    cairo_fill(cr);
  }
}

}  // namespace

void DrawWhiteUpperPlain(cairo_t* cr, int32_t w, int32_t h) {
  DrawWhiteStrip(cr, w, h, false, false);
}
void DrawWhiteUpperEdge(cairo_t* cr, int32_t w, int32_t h) {
  DrawWhiteStrip(cr, w, h, true, false);
}
void DrawWhiteLowerPlain(cairo_t* cr, int32_t w, int32_t h) {
  DrawWhiteStrip(cr, w, h, false, true);
}
void DrawWhiteLowerEdge(cairo_t* cr, int32_t w, int32_t h) {
  DrawWhiteStrip(cr, w, h, true, true);
}
void DrawTopKey(cairo_t* cr, int32_t w, int32_t h) {
  DrawWhiteStrip(cr, w, h, true, true);
}

void DrawBlackKey(cairo_t* cr, int32_t w, int32_t h) {
  const int32_t image = h / 2;
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * image, w, image);
    cairo_clip(cr);
    BlackImage(cr, k * image, w, image, k == 1);
    cairo_restore(cr);
  }
}

}  // namespace art
