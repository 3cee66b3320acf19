// Knobs: CKnob turns with the pointer's angle about its centre (the circular mode), over an
// arc of 270 degrees running clockwise from the lower left (min) to the lower right (max);
// CAnimKnob draws one image of a vertical film strip chosen by the value.
#pragma once

#include <cstdint>

#include "gui/cview.h"

class CKnob : public CControl {
 public:
  CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);
  ~CKnob() override;

  // The circular drag, whatever the knob mode: the value follows the pointer's angle while
  // the left button is held (a press without it does nothing); begin-edit and end-edit around
  // it, the listener told on each change.
  void mouse(CDrawContext* context, CPoint& where) override;

  // The value (within min..max) that a pointer at where points to; the gap at the bottom
  // counts as the nearer end. The centre itself answers the current value.
  float valueFromPoint(const CPoint& where) const;

  // Start and sweep of the arc in degrees, measured clockwise from straight down.
  static constexpr float kStartAngle = 45.0f;
  static constexpr float kRangeAngle = 270.0f;
};

class CAnimKnob : public CKnob {
 public:
  // subPixmaps images of heightOfOneImage pixels, the first at offset in the strip.
  CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
            int32_t heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
  ~CAnimKnob() override;

  // Image number value x (n - 1), rounded down, of the value limited to its range.
  void draw(CDrawContext* context) override;
  int32_t frameIndex() const;

  int32_t getNumSubPixmaps() const { return subPixmaps; }
  int32_t getHeightOfOneImage() const { return heightOfOneImage; }

 protected:
  int32_t subPixmaps;
  int32_t heightOfOneImage;
  CPoint offset;
};
