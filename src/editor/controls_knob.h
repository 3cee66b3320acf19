// The panel's film-strip value controls: Z8Knob (the rotary parameter knobs) and Z8Fader (the
// pitch and modulation wheels). Both carry the MIDI number of their parameter.
#pragma once

#include "editor/controls_midi.h"
#include "gui/cknob.h"

class Z8Knob : public CAnimKnob, public VeVMidiControl {
 public:
  // frames images of the strip, each strip height / frames pixels high.
  Z8Knob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
         CBitmap* strip);
  ~Z8Knob() override;

  // Ctrl+left reverts to the stored value; otherwise a vertical drag (150 pixels for the range,
  // 600 with the right button or Shift) in the linear knob mode, or with Alt in the circular
  // one; the toolkit's circular handling otherwise.
  void mouse(CDrawContext* context, CPoint& where) override;
};

class Z8Fader : public CAnimKnob, public VeVMidiControl {
 public:
  Z8Fader(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
          CBitmap* strip);
  ~Z8Fader() override;

  // Ctrl+left reverts to the stored value (and drags on when the wheel already showed it);
  // otherwise a vertical drag over travel pixels (4 x travel with the right button or Shift),
  // springing back to the default value on release when springBack is 1.
  void mouse(CDrawContext* context, CPoint& where) override;

  int32_t travel = 150;    // drag distance in pixels for the whole range
  int32_t springBack = 0;  // 1: back to the default value when the button is released
};
