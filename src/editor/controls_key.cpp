// The on-screen key views.
#include "editor/controls_key.h"

Z8Key::Z8Key(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
             CBitmap* bitmap, const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, bitmap, offset) {
  setDefaultValue(0.0f);
}

Z8Key::~Z8Key() = default;

void Z8Key::setPressed(bool on) {
  const float v = on ? 1.0f : 0.0f;
  setValue(v);
  if (partner) partner->setValue(v);
}
