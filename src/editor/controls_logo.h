// The two logo plates (a two-image button each) and the about screen view.
#pragma once

#include "gui/cbuttons.h"
#include "gui/cview.h"

class Z8Logo : public COnOffButton {
 public:
  Z8Logo(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap);
  ~Z8Logo() override;

  // Shows the pressed plate until the left button is released; the modifier keys held then
  // choose what the logo does (about screen, size, knob mode, tuning, automation, ...).
  void mouse(CDrawContext* context, CPoint& where) override;
};

class Z8About : public CControl {
 public:
  Z8About(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap);
  ~Z8About() override;

  // The about image with the version text, only while the value is not 0.
  void draw(CDrawContext* context) override;
  // When mouse-enabled, any press closes it: value 0, then the listener (which deletes it).
  void mouse(CDrawContext* context, CPoint& where) override;
};
