// The about screen (760 x 370): a cream card with the product and maker names; the area from
// x 640 to 758 and y 294 to 320 stays plain so that the version text drawn there in black
// reads clearly.
#include <cmath>
#include <string>

#include "editor/artwork.h"
#include "editor/artwork_draw.h"

const char* gArtworkSystem = "Linux";

namespace art {

void DrawAbout(cairo_t* cr, int32_t w, int32_t h) {
  FillRect(cr, 0xECE6D6, 0, 0, w, h);
  // Dark header band with the logotype.
  cairo_pattern_t* band = LinearGradient(0, 0, 0, 120, 0x2E3034, 0x17181B);
  cairo_set_source(cr, band);
  cairo_rectangle(cr, 0, 0, w, 120);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  FillRect(cr, 0xE0702A, 0, 120, w, 3);
  Font title{"DejaVu Sans", 54.0, true, false};
  Text(cr, "Zel", w / 2.0 - 4, 88, title, 0xF2F0EA, kRight);
  Text(cr, "-88", w / 2.0 - 2, 88, title, 0xE0702A, kLeft);
  Font maker{"DejaVu Serif", 18.0, true, true};
  Text(cr, "Velmora", 24, 32, maker, 0xC8C8C2, kLeft);

  // A soft waveform across the card: a saw turning into a filtered curve.
  cairo_set_line_width(cr, 2.0);
  HexA(cr, 0x7A1410, 0.55);
  for (int x = 40; x <= w - 40; ++x) {
    double t = (x - 40) / double(w - 80);
    double phase = std::fmod(t * 9.0, 1.0);
    double saw = 1.0 - 2.0 * phase;
    double smooth = std::sin(t * 9.0 * 2 * M_PI);
    double y = 200 + 26 * ((1 - t) * saw + t * smooth);
    if (x == 40)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);

  Font body{"DejaVu Sans", 15.0, false, false};
  Text(cr, "Polyphonic virtual-analog synthesizer", w / 2.0, 268, body, 0x2A2A2A);
  Font small{"DejaVu Sans", 11.0, false, false};
  const std::string system = std::string("VST 2 instrument for ") + gArtworkSystem;
  Text(cr, system.c_str(), w / 2.0, 290, small, 0x4A4A4A);
  Text(cr, "Click anywhere to return to the panel", 24, 352, small, 0x6A6A6A, kLeft);
  // A thin rule above the version area.
  FillRect(cr, 0xB8B0A0, 640, 292, 116, 1);
}

}  // namespace art
