// The light meter.
#include "gui/cvumeter.h"

#include <cmath>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

CVuMeter::CVuMeter(const CRect& r, CBitmap* on, CBitmap* off, int32_t n, int32_t s)
    : CControl(r, nullptr, 0, nullptr),
      onBitmap(on),
      offBitmap(off),
      nbLed(n < 1 ? 1 : n),
      style(s) {
  if (onBitmap) onBitmap->remember();
  if (offBitmap) offBitmap->remember();
  setMouseEnabled(false);
}

CVuMeter::~CVuMeter() {
  if (onBitmap) onBitmap->forget();
  if (offBitmap) offBitmap->forget();
}

int32_t CVuMeter::litCount() const {
  return static_cast<int32_t>(std::floor(normalizedValue() * nbLed + 0.5f));
}

void CVuMeter::draw(CDrawContext* context) {
  int32_t lit = litCount();
  int32_t w = size.width(), h = size.height();
  CRect onPart, offPart;
  if (style & kHorizontal) {
    int32_t split = w * lit / nbLed;
    onPart = CRect(size.left, size.top, size.left + split, size.bottom);
    offPart = CRect(size.left + split, size.top, size.right, size.bottom);
  } else {
    int32_t split = h - h * lit / nbLed;
    offPart = CRect(size.left, size.top, size.right, size.top + split);
    onPart = CRect(size.left, size.top + split, size.right, size.bottom);
  }
  if (offBitmap && !offPart.isEmpty())
    offBitmap->draw(context, offPart, CPoint(offPart.left - size.left, offPart.top - size.top));
  if (onBitmap && !onPart.isEmpty())
    onBitmap->draw(context, onPart, CPoint(onPart.left - size.left, onPart.top - size.top));
  setDirty(false);
}
