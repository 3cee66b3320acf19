// The panel's push switches: drawing (the image follows the value and the pressed state) and
// the press.
#include "editor/controls_button.h"

#include "editor/controls_drag.h"
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

Z8Button::Z8Button(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip)
    : CControl(size, listener, tag, strip) {
  setMidiNumber(0);
}

Z8Button::~Z8Button() = default;

void Z8Button::draw(CDrawContext* context) {
  if (background) {
    // Any value but exactly 0 shows the lit LED, like the switch parameter it mirrors.
    const bool on = value != 0.0f;
    const float quarter = (on ? 0.5f : 0.0f) + (pressed ? 0.25f : 0.0f);
    const int32_t y = static_cast<int32_t>(static_cast<float>(background->getHeight()) * quarter);
    background->draw(context, size, CPoint(0, y));
  }
  setDirty(false);
}

void Z8Button::mouse(CDrawContext* context, CPoint&) {
  if (!context || !getMouseEnabled()) return;
  const int32_t buttons = context->getMouseButtons();
  if (!(buttons & kLButton)) return;
  if (buttons == kRevertButtons) {
    // Only parameter switches have a stored value; on the program section and the reference
    // tone the press does nothing.
    float stored;
    if (!StoredProgramValue(listener, tag, stored)) return;
    setDefaultValue(stored);
    setValue(stored);
    if (isDirty()) notifyListener(context);
    return;
  }
  pressed = true;
  // 0.5 counts as off, so it becomes 1. A value beyond the range of an int counts as on.
  const bool on = !(value > -1.0f && value < 1.0f);
  value = on ? 0.0f : 1.0f;
  notifyListener(context);
  redraw();
  while (context->getMouseButtons() & kLButton) doIdleStuff();
  pressed = false;
  setDirty(true);
  redraw();
}
