// Momentary and on/off two-image buttons.
#include "gui/cbuttons.h"

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

CKickButton::CKickButton(const CRect& r, CControlListener* l, int32_t t, int32_t h, CBitmap* bitmap,
                         const CPoint& o)
    : CControl(r, l, t, bitmap), heightOfOneImage(h), offset(o) {}

CKickButton::~CKickButton() = default;

void CKickButton::draw(CDrawContext* context) {
  if (background) {
    int32_t y = offset.y + (value != 0.0f ? heightOfOneImage : 0);
    background->draw(context, size, CPoint(offset.x, y));
  }
  setDirty(false);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where) {
  if (!context || !(context->getMouseButtons() & kLButton)) return;
  CPoint p = where;
  int32_t buttons;
  do {
    buttons = context->getMouseButtons();
    float next = (size.pointInside(p) && (buttons & kLButton)) ? vmax : vmin;
    if (next != value) {
      value = next;
      notifyListener(context);
      redraw();
    }
    context->getMouseLocation(p);
    doIdleStuff();
  } while (buttons & kLButton);
  if (value != vmin) {
    value = vmin;
    notifyListener(context);
    redraw();
  }
}

COnOffButton::COnOffButton(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap,
                           int32_t s)
    : CControl(r, l, t, bitmap), style(s) {}

COnOffButton::~COnOffButton() = default;

void COnOffButton::draw(CDrawContext* context) {
  if (background) {
    int32_t half = background->getHeight() / 2;
    background->draw(context, size, CPoint(0, value != 0.0f ? half : 0));
  }
  setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint&) {
  if (!context || !(context->getMouseButtons() & kLButton)) return;
  value = value != vmin ? vmin : vmax;
  notifyListener(context);
  redraw();
}
