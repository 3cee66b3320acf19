// The logo plates and the about screen view.
#include "editor/controls_logo.h"

#include <algorithm>
#include <cstdio>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

Z8Logo::Z8Logo(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap)
    : COnOffButton(size, listener, tag, bitmap) {}

Z8Logo::~Z8Logo() = default;

Z8About::Z8About(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap)
    : CControl(size, listener, tag, bitmap) {
  setValue(0.0f);
}

Z8About::~Z8About() = default;

void Z8About::draw(CDrawContext* context) {
  if (value == 0.0f || !background || !frame) return;
  background->draw(context, size, CPoint(0, 0));
  char text[64];
  std::snprintf(text, sizeof text, "Version: %d.%d.%d", 2, 5, 0);
  const int32_t w = size.width() - 5;
  const CRect r(size.left + std::min(w, 650), size.top + 300, size.left + std::max(w, 650),
                size.top + 315);
  context->setFont(kNormalFontSmall);
  context->setFontColor(kBlackCColor);
  context->drawString(text, r, false, kLeftText);
  setDirty(false);
}

void Z8About::mouse(CDrawContext* context, CPoint&) {
  if (!getMouseEnabled()) return;
  setValue(0.0f);
  notifyListener(context);  // the view may be gone after this
}
