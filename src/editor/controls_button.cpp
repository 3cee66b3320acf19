// Drawing of the panel's push switches: the image of the strip follows the value and the
// pressed state.
#include "editor/controls_button.h"

#include "gui/cbitmap.h"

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
