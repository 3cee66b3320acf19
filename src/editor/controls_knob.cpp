// The film-strip knobs and wheels: construction and their mouse gestures.
#include "editor/controls_knob.h"

#include "editor/controls_drag.h"
#include "gui/aeffguieditor.h"
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace {

int32_t ImageHeight(CBitmap* strip, int32_t frames) {
  return (strip && frames > 0) ? strip->getHeight() / frames : 0;
}

bool FineDrag(int32_t buttons) {
  return (buttons & (kRButton | kShift)) != 0;
}

}  // namespace

Z8Knob::Z8Knob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
               CBitmap* strip)
    : CAnimKnob(size, listener, tag, frames, ImageHeight(strip, frames), strip, CPoint(0, 0)) {}

Z8Knob::~Z8Knob() = default;

void Z8Knob::mouse(CDrawContext* context, CPoint& where) {
  if (!context) return;
  const int32_t pressed = context->getMouseButtons();
  if (pressed == kRevertButtons) {
    RevertToStoredValue(*this);
    setDirty(true);
    notifyListener(context);
    return;
  }
  const bool linearMode = AEffGUIEditor::knobMode.load() == kLinearMode;
  const bool alt = (pressed & kAlt) != 0;
  if (linearMode == alt) {
    // Circular: the toolkit's handling, which needs the left button.
    if (pressed & kLButton) CKnob::mouse(context, where);
    return;
  }
  const float range = FineDrag(pressed) ? 600.0f : 150.0f;
  if (frame) frame->beginEdit(tag);
  RunVerticalDrag(*this, context, where, (vmax - vmin) / range, vmin, vmax, kLButton | kRButton);
  if (frame) frame->endEdit(tag);
}

Z8Fader::Z8Fader(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
                 CBitmap* strip)
    : CAnimKnob(size, listener, tag, frames, ImageHeight(strip, frames), strip, CPoint(0, 0)) {
  setMidiNumber(0);
}

Z8Fader::~Z8Fader() = default;

void Z8Fader::mouse(CDrawContext* context, CPoint& where) {
  if (!context) return;
  const int32_t pressed = context->getMouseButtons();
  if (pressed == kRevertButtons) {
    RevertToStoredValue(*this);
    if (isDirty()) {
      notifyListener(context);
      return;
    }
    // The wheel already showed that value: the press drags on.
  }
  // A travel of 0 pixels or less would make the rate infinite.
  const float pixels = static_cast<float>(travel > 0 ? travel : 1);
  const float range = FineDrag(pressed) ? 4.0f * pixels : pixels;
  if (frame) frame->beginEdit(tag);
  RunVerticalDrag(*this, context, where, (vmax - vmin) / range, vmin, vmax, kLButton | kRButton);
  if (springBack == 1) {
    setValue(getDefaultValue());
    notifyListener(context);
    setDirty(true);
  }
  if (frame) frame->endEdit(tag);
}
