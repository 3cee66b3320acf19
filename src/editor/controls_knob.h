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
};

class Z8Fader : public CAnimKnob, public VeVMidiControl {
 public:
  Z8Fader(const CRect& size, CControlListener* listener, int32_t tag, int32_t frames,
          CBitmap* strip);
  ~Z8Fader() override;

  int32_t travel = 150;    // drag distance in pixels for the whole range
  int32_t springBack = 0;  // 1: back to the default value when the button is released
};
