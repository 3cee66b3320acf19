// A meter of nbLed lights from an on image and an off image of the view's size: the lit part
// (from the bottom, or from the left with kHorizontal) grows with the value in whole lights.
#pragma once

#include <cstdint>

#include "gui/cview.h"

class CVuMeter : public CControl {
 public:
  CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
           int32_t style = 0);
  ~CVuMeter() override;  // gives back both images

  void draw(CDrawContext* context) override;
  // Number of lights lit for the value limited to its range (rounded to the nearest light).
  int32_t litCount() const;

  CBitmap* getOnBitmap() const { return onBitmap; }
  CBitmap* getOffBitmap() const { return offBitmap; }

 protected:
  CBitmap* onBitmap;
  CBitmap* offBitmap;
  int32_t nbLed;
  int32_t style;
};
