// The panel's two-state push switch with its LED: a four-image strip (off, off pressed, on,
// on pressed). Used for the parameter switches, the reference tone and the program section.
#pragma once

#include "editor/controls_midi.h"
#include "gui/cview.h"

class Z8Button : public CControl, public VeVMidiControl {
 public:
  Z8Button(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip);
  ~Z8Button() override;

  void draw(CDrawContext* context) override;
  // A left press flips the value and tells the listener at once; the pressed image shows
  // until the button is released. Ctrl+left reverts a parameter switch to its stored value.
  void mouse(CDrawContext* context, CPoint& where) override;

  bool isPressed() const { return pressed; }

 protected:
  bool pressed = false;  // true while the left button that pressed it is held
};
