// The two logo plates, each released above pressed: the maker's (41 x 31, "Velmora" under a
// small emblem on brushed metal) and the product's (100 x 23, "Zel-88" on a black plate).
#include <cmath>

#include "editor/artwork_draw.h"

namespace art {
namespace {

void Plate(cairo_t* cr, double top, double w, double h, uint32_t light, uint32_t dark,
           bool pressed) {
  FillRect(cr, 0x1C1D20, 0, top, w, h);  // the logo strip behind the plate
  cairo_pattern_t* p =
      LinearGradient(0, top, 0, top + h, pressed ? dark : light, pressed ? light : dark);
  cairo_set_source(cr, p);
  RoundedRect(cr, 0.5, top + 0.5, w - 1, h - 1, 2.5);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  HexA(cr, pressed ? 0x000000 : 0xFFFFFF, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void MakerImage(cairo_t* cr, double top, bool pressed) {
  const double w = 41, h = 31, shift = pressed ? 1 : 0;
  Plate(cr, top, w, h, 0xD2D3D0, 0x8C8E8C, pressed);
  // Brushed lines.
  for (int y = 2; y < 29; y += 2) {
    HexA(cr, 0xFFFFFF, 0.07);
    cairo_rectangle(cr, 2, top + y, w - 4, 0.6);
    cairo_fill(cr);
  }
  // Emblem: a V in a ring.
  double cx = 20.5, cy = top + 10.5 + shift;
  Hex(cr, 0x7A1410);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, cx, cy, 6.5, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 3.6, cy - 3.2);
  cairo_line_to(cr, cx, cy + 3.8);
  cairo_line_to(cr, cx + 3.6, cy - 3.2);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Font font{"DejaVu Serif", 8.0, true, true};
  font = Fit(cr, "Velmora", font, w - 4);
  Text(cr, "Velmora", w / 2, top + 27.5 + shift, font, 0x1E1E1E);
}

void ProductImage(cairo_t* cr, double top, bool pressed) {
  const double w = 100, h = 23, shift = pressed ? 1 : 0;
  Plate(cr, top, w, h, 0x2E2F33, 0x08080A, pressed);
  Font font{"DejaVu Sans", 15.0, true, false};
  // Letter-spaced logotype: "Zel" in white, "-88" in the accent colour.
  Text(cr, "Zel", 47, top + 17 + shift, font, 0xF2F0EA, kRight);
  Text(cr, "-88", 48, top + 17 + shift, font, 0xE0702A, kLeft);
  Hex(cr, 0xE0702A);
  cairo_rectangle(cr, 8, top + 19 + shift, 84, 1);
  cairo_fill(cr);
}

template <void (*Image)(cairo_t*, double, bool)>
void TwoImages(cairo_t* cr, int32_t w, int32_t h) {
  const int32_t image = h / 2;
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * image, w, image);
    cairo_clip(cr);
    Image(cr, k * image, k == 1);
    cairo_restore(cr);
  }
}

}  // namespace

void DrawMakerLogo(cairo_t* cr, int32_t w, int32_t h) {
  TwoImages<MakerImage>(cr, w, h);
}
void DrawProductLogo(cairo_t* cr, int32_t w, int32_t h) {
  TwoImages<ProductImage>(cr, w, h);
}

}  // namespace art
