// The wheel film strip: 64 images of 10 x 71, a ribbed rubber wheel seen from above that turns
// upwards as the image number grows, with a light marker line that sits in the middle at the
// centre images.
#include <cmath>

#include "editor/artwork_draw.h"

namespace art {
namespace {

constexpr double kTravel = 110.0 * M_PI / 180.0;  // rotation over the whole strip
constexpr double kRibStep = 11.0 * M_PI / 180.0;

void DrawWheelImage(cairo_t* cr, double top, double f) {
  const double height = 71.0, radius = height / 2.0;
  const double rotation = (f - 0.5) * kTravel;
  // The rim, lit from the front: bright in the middle, dark at top and bottom.
  for (int y = 0; y < 71; ++y) {
    double s = (y + 0.5 - radius) / radius;
    double light = std::sqrt(std::max(0.0, 1.0 - s * s));
    Mix(cr, 0x050505, 0x5C5C5C, std::pow(light, 0.8));
    cairo_rectangle(cr, 0, top + y, 10, 1);
    cairo_fill(cr);
  }
  // Ribs moving with the rotation.
  for (int i = -20; i <= 20; ++i) {
    double a = i * kRibStep - rotation;
    if (std::fabs(a) >= M_PI / 2 - 0.05) continue;
    double y = radius + radius * std::sin(a);
    double w = 1.0 * std::cos(a);
    HexA(cr, 0x000000, 0.55 * std::cos(a) + 0.2);
    cairo_rectangle(cr, 0, top + y - w / 2, 10, std::max(0.4, w));
    cairo_fill(cr);
  }
  // Marker.
  double a = -rotation;
  if (std::fabs(a) < M_PI / 2 - 0.05) {
    double y = radius + radius * std::sin(a);
    HexA(cr, 0xF0F0E8, 0.35 + 0.6 * std::cos(a));
    cairo_rectangle(cr, 0, top + y - 1.0, 10, 2.0 * std::cos(a) + 0.3);
    cairo_fill(cr);
  }
  // Side walls of the slot.
  HexA(cr, 0x000000, 0.5);
  cairo_rectangle(cr, 0, top, 1, 71);
  cairo_rectangle(cr, 9, top, 1, 71);
  cairo_fill(cr);
}

}  // namespace

void DrawWheel(cairo_t* cr, int32_t, int32_t h) {
  const int32_t frames = h / 71;
  for (int32_t k = 0; k < frames; ++k) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, k * 71, 10, 71);
    cairo_clip(cr);
    DrawWheelImage(cr, k * 71, frames > 1 ? double(k) / (frames - 1) : 0.5);
    cairo_restore(cr);
  }
}

}  // namespace art
