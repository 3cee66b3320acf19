// Circular knob handling and the film-strip knob.
#include "gui/cknob.h"

#include <cmath>
#include <numbers>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

CKnob::CKnob(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap)
    : CControl(r, l, t, bitmap) {}

CKnob::~CKnob() = default;

float CKnob::valueFromPoint(const CPoint& where) const {
  double cx = (size.left + size.right) / 2.0;
  double cy = (size.top + size.bottom) / 2.0;
  double dx = where.x - cx, dy = where.y - cy;
  if (dx == 0.0 && dy == 0.0) return value;
  // Clockwise from straight down in screen coordinates (y grows downwards).
  double angle = std::atan2(-dx, dy) * 180.0 / std::numbers::pi;
  if (angle < 0.0) angle += 360.0;
  double f;
  if (angle < kStartAngle)
    f = 0.0;
  else if (angle > kStartAngle + kRangeAngle)
    f = 1.0;
  else
    f = (angle - kStartAngle) / kRangeAngle;
  return static_cast<float>(vmin + f * (vmax - vmin));
}

void CKnob::mouse(CDrawContext* context, CPoint& where) {
  if (!context || !(context->getMouseButtons() & kLButton)) return;
  if (frame) frame->beginEdit(tag);
  CPoint p = where;
  int32_t buttons;
  do {
    buttons = context->getMouseButtons();
    float next = valueFromPoint(p);
    if (next != value) {
      value = next;
      notifyListener(context);
    }
    context->getMouseLocation(p);
    doIdleStuff();
  } while (buttons & kLButton);
  if (frame) frame->endEdit(tag);
}

CAnimKnob::CAnimKnob(const CRect& r, CControlListener* l, int32_t t, int32_t n, int32_t h,
                     CBitmap* bitmap, const CPoint& o)
    : CKnob(r, l, t, bitmap), subPixmaps(n < 1 ? 1 : n), heightOfOneImage(h), offset(o) {}

CAnimKnob::~CAnimKnob() = default;

int32_t CAnimKnob::frameIndex() const {
  int32_t index = static_cast<int32_t>(normalizedValue() * static_cast<float>(subPixmaps - 1));
  if (index < 0) return 0;
  if (index > subPixmaps - 1) return subPixmaps - 1;
  return index;
}

void CAnimKnob::draw(CDrawContext* context) {
  if (background)
    background->draw(context, size, CPoint(offset.x, offset.y + frameIndex() * heightOfOneImage));
  setDirty(false);
}
