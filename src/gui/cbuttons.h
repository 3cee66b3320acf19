// Two-image buttons: CKickButton (momentary: the second image while the value is not 0) and
// COnOffButton (a switch: the upper half of its bitmap at 0, the lower half otherwise).
#pragma once

#include <cstdint>

#include "gui/cview.h"

class CKickButton : public CControl {
 public:
  CKickButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));
  ~CKickButton() override;

  void draw(CDrawContext* context) override;
  // Max while the left button is held over the button, back to min on release; the listener
  // hears both changes.
  void mouse(CDrawContext* context, CPoint& where) override;

 protected:
  int32_t heightOfOneImage;
  CPoint offset;
};

class COnOffButton : public CControl {
 public:
  COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
               int32_t style = 0);
  ~COnOffButton() override;

  void draw(CDrawContext* context) override;
  // A left press toggles between min and max and tells the listener.
  void mouse(CDrawContext* context, CPoint& where) override;

 protected:
  int32_t style;
};
