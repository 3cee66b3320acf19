// View and control bases: background bitmaps, dirty state, focus and listener plumbing.
#include "gui/cview.h"

#include <cmath>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

CView::CView(const CRect& r) : size(r), mouseableArea(r) {}

CView::~CView() {
  if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
  if (background) background->draw(context, size, CPoint(0, 0));
  setDirty(false);
}

void CView::mouse(CDrawContext*, CPoint&) {}

void CView::update(CDrawContext* context) {
  if (isDirty()) {
    draw(context);
    setDirty(false);
  }
}

void CView::redraw() {
  if (frame) frame->drawView(this);
}

void CView::takeFocus(CDrawContext*) {}
void CView::looseFocus(CDrawContext*) {}
bool CView::onKeyDown(const VstKeyCode&) {
  return false;
}

void CView::setViewSize(const CRect& rect) {
  size = rect;
  setDirty(true);
}

void CView::setBackground(CBitmap* bitmap) {
  if (bitmap) bitmap->remember();
  if (background) background->forget();
  background = bitmap;
  setDirty(true);
}

CControl::CControl(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap)
    : CView(r), listener(l), tag(t) {
  if (bitmap) {
    bitmap->remember();
    background = bitmap;
  }
  dirty = true;
}

CControl::~CControl() = default;

void CControl::update(CDrawContext* context) {
  if (isDirty()) {
    draw(context);
    setDirty(false);
  }
}

bool CControl::isDirty() const {
  return dirty || !(value == drawnValue || (std::isnan(value) && std::isnan(drawnValue)));
}

void CControl::setDirty(bool state) {
  dirty = state;
  if (!state) drawnValue = value;
}

float CControl::normalizedValue() const {
  float range = vmax - vmin;
  if (!(range > 0.0f) || std::isnan(value)) return 0.0f;
  float f = (value - vmin) / range;
  if (f < 0.0f) return 0.0f;
  if (f > 1.0f) return 1.0f;
  return f;
}

void CControl::doIdleStuff() {
  if (frame) frame->doIdleStuff();
}

void CControl::notifyListener(CDrawContext* context) {
  if (listener) listener->valueChanged(context, this);
}
