// Drawing helpers shared by the artwork files, and the drawer of each resource.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace art {

// A colour from 0xRRGGBB; exact in 24-bit images.
void Hex(cairo_t* cr, uint32_t rgb);
void HexA(cairo_t* cr, uint32_t rgb, double alpha);
// A colour between two, t in 0..1.
void Mix(cairo_t* cr, uint32_t a, uint32_t b, double t);
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1, uint32_t from,
                                uint32_t to);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void FillRect(cairo_t* cr, uint32_t rgb, double x, double y, double w, double h);

enum Align { kLeft, kCentre, kRight };
struct Font {
  const char* family = "DejaVu Sans Condensed";
  double size = 7.0;
  bool bold = false;
  bool italic = false;
};
double TextWidth(cairo_t* cr, const char* text, const Font& font);
// Text with its baseline at y, placed by x according to align.
void Text(cairo_t* cr, const char* text, double x, double y, const Font& font, uint32_t rgb,
          Align align = kCentre);
// The largest size not above font.size (and not below minSize) at which text fits width.
Font Fit(cairo_t* cr, const char* text, Font font, double width, double minSize = 5.0);
// A small cross-head screw.
void Screw(cairo_t* cr, double cx, double cy, double r);

// --- Drawers, one per resource (width and height are the resource's) ---
void DrawPanel(cairo_t* cr, int32_t w, int32_t h);
void DrawAbout(cairo_t* cr, int32_t w, int32_t h);
void DrawRecordSwitch(cairo_t* cr, int32_t w, int32_t h);
void DrawGreySwitch(cairo_t* cr, int32_t w, int32_t h);
void DrawBlackSwitch(cairo_t* cr, int32_t w, int32_t h);
void DrawSilverKnob(cairo_t* cr, int32_t w, int32_t h);
void DrawBlackKnob(cairo_t* cr, int32_t w, int32_t h);
void DrawProductLogo(cairo_t* cr, int32_t w, int32_t h);
void DrawMakerLogo(cairo_t* cr, int32_t w, int32_t h);
void DrawDigits(cairo_t* cr, int32_t w, int32_t h);
void DrawWheel(cairo_t* cr, int32_t w, int32_t h);
void DrawLedOff(cairo_t* cr, int32_t w, int32_t h);
void DrawLedOn(cairo_t* cr, int32_t w, int32_t h);
// Keys: released image above the pressed one.
void DrawWhiteUpperPlain(cairo_t* cr, int32_t w, int32_t h);  // C, D, F, G, A upper parts
void DrawWhiteUpperEdge(cairo_t* cr, int32_t w, int32_t h);   // E, B upper parts
void DrawWhiteLowerPlain(cairo_t* cr, int32_t w, int32_t h);  // C, D, F, G, A lower parts
void DrawWhiteLowerEdge(cairo_t* cr, int32_t w, int32_t h);   // E, B lower parts
void DrawBlackKey(cairo_t* cr, int32_t w, int32_t h);
void DrawTopKey(cairo_t* cr, int32_t w, int32_t h);

}  // namespace art
