// Colours, shapes and text for the artwork.
#include "editor/artwork_draw.h"

#include <cmath>

namespace art {
namespace {

double Ch(uint32_t rgb, int shift) {
  return ((rgb >> shift) & 0xFF) / 255.0;
}

void Select(cairo_t* cr, const Font& font) {
  cairo_select_font_face(cr, font.family,
                         font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font.size);
}

}  // namespace

void Hex(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, Ch(rgb, 16), Ch(rgb, 8), Ch(rgb, 0));
}

void HexA(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Ch(rgb, 16), Ch(rgb, 8), Ch(rgb, 0), alpha);
}

void Mix(cairo_t* cr, uint32_t a, uint32_t b, double t) {
  cairo_set_source_rgb(cr, Ch(a, 16) + (Ch(b, 16) - Ch(a, 16)) * t,
                       Ch(a, 8) + (Ch(b, 8) - Ch(a, 8)) * t, Ch(a, 0) + (Ch(b, 0) - Ch(a, 0)) * t);
}

cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1, uint32_t from,
                                uint32_t to) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, Ch(from, 16), Ch(from, 8), Ch(from, 0));
  cairo_pattern_add_color_stop_rgb(p, 1, Ch(to, 16), Ch(to, 8), Ch(to, 0));
  return p;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillRect(cairo_t* cr, uint32_t rgb, double x, double y, double w, double h) {
  Hex(cr, rgb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

double TextWidth(cairo_t* cr, const char* text, const Font& font) {
  cairo_save(cr);
  Select(cr, font);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  cairo_restore(cr);
  return ext.x_advance;
}

void Text(cairo_t* cr, const char* text, double x, double y, const Font& font, uint32_t rgb,
          Align align) {
  cairo_save(cr);
  Select(cr, font);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  double left = x;
  if (align == kCentre) left = x - ext.x_advance / 2;
  if (align == kRight) left = x - ext.x_advance;
  Hex(cr, rgb);
  cairo_move_to(cr, std::round(left), y);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

Font Fit(cairo_t* cr, const char* text, Font font, double width, double minSize) {
  while (font.size > minSize && TextWidth(cr, text, font) > width) font.size -= 0.25;
  return font;
}

void Screw(cairo_t* cr, double cx, double cy, double r) {
  cairo_pattern_t* p = LinearGradient(cx - r, cy - r, cx + r, cy + r, 0x9A9A9A, 0x3A3A3A);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Hex(cr, 0x1A1A1A);
  cairo_set_line_width(cr, 0.9);
  cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
  cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
  cairo_move_to(cr, cx - r * 0.6, cy + r * 0.6);
  cairo_line_to(cr, cx + r * 0.6, cy - r * 0.6);
  cairo_stroke(cr);
}

}  // namespace art
