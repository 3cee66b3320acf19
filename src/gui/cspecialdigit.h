// A row of digits drawn from a strip bitmap whose image k shows the numeral k. The value is a
// plain number (min 0, max 10^count - 1), shown truncated with leading zeros.
#pragma once

#include <cstdint>

#include "gui/cview.h"

class CSpecialDigit : public CControl {
 public:
  static constexpr int32_t kMaxDigits = 7;

  // count digits (1..7), the top-left corner of digit i at (xpos[i], ypos[i]), each
  // width x height.
  CSpecialDigit(const CRect& size, CControlListener* listener, int32_t tag, float value,
                int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
                int32_t height, CBitmap* background);
  ~CSpecialDigit() override;

  void draw(CDrawContext* context) override;
  // The numeral shown at digit i (most significant first) for the value limited to its range.
  int32_t digitAt(int32_t i) const;

  int32_t getNumDigits() const { return numDigits; }
  int32_t getDigitX(int32_t i) const { return xpos[i]; }
  int32_t getDigitY(int32_t i) const { return ypos[i]; }
  int32_t getDigitWidth() const { return digitWidth; }
  int32_t getDigitHeight() const { return digitHeight; }

 protected:
  int32_t numDigits;
  int32_t xpos[kMaxDigits] = {};
  int32_t ypos[kMaxDigits] = {};
  int32_t digitWidth;
  int32_t digitHeight;
};
