// Digit display from a strip of numerals.
#include "gui/cspecialdigit.h"

#include <cmath>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

CSpecialDigit::CSpecialDigit(const CRect& r, CControlListener* l, int32_t t, float v, int32_t count,
                             const int32_t* xs, const int32_t* ys, int32_t w, int32_t h,
                             CBitmap* bitmap)
    : CControl(r, l, t, bitmap), digitWidth(w), digitHeight(h) {
  numDigits = count < 1 ? 1 : (count > kMaxDigits ? kMaxDigits : count);
  for (int32_t i = 0; i < numDigits; ++i) {
    xpos[i] = xs ? xs[i] : r.left + i * w;
    ypos[i] = ys ? ys[i] : r.top;
  }
  vmin = 0.0f;
  vmax = static_cast<float>(std::pow(10.0, numDigits) - 1.0);
  value = v;
}

CSpecialDigit::~CSpecialDigit() = default;

int32_t CSpecialDigit::digitAt(int32_t i) const {
  if (i < 0 || i >= numDigits) return 0;
  float v = value;
  if (std::isnan(v) || v < vmin) v = vmin;
  if (v > vmax) v = vmax;
  if (v < 0.0f) v = 0.0f;
  auto shown = static_cast<int64_t>(v);
  for (int32_t k = numDigits - 1; k > i; --k) shown /= 10;
  return static_cast<int32_t>(shown % 10);
}

void CSpecialDigit::draw(CDrawContext* context) {
  if (background) {
    for (int32_t i = 0; i < numDigits; ++i) {
      CRect r(xpos[i], ypos[i], xpos[i] + digitWidth, ypos[i] + digitHeight);
      background->draw(context, r, CPoint(0, digitAt(i) * digitHeight));
    }
  }
  setDirty(false);
}
