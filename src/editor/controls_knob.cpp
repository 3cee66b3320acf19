// Construction of the film-strip knobs and wheels.
#include "editor/controls_knob.h"

#include "gui/cbitmap.h"

namespace {

int32_t ImageHeight(CBitmap* strip, int32_t frames) {
  return (strip && frames > 0) ? strip->getHeight() / frames : 0;
}

}  // namespace

Z8Knob::Z8Knob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
               CBitmap* strip)
    : CAnimKnob(size, listener, tag, frames, ImageHeight(strip, frames), strip, CPoint(0, 0)) {}

Z8Knob::~Z8Knob() = default;

Z8Fader::Z8Fader(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
                 CBitmap* strip)
    : CAnimKnob(size, listener, tag, frames, ImageHeight(strip, frames), strip, CPoint(0, 0)) {
  setMidiNumber(0);
}

Z8Fader::~Z8Fader() = default;
