// The program section's digit displays: Z8DigitProg shows the program position as three
// numerals 1..8 (bank, group, number), read from the plug-in on every draw; Z8DigitVoic shows
// the voice count as two digits.
#pragma once

#include <cstdint>

#include "gui/cspecialdigit.h"

class Z8DigitProg : public CSpecialDigit {
 public:
  Z8DigitProg(const CRect& size, CControlListener* listener, int32_t tag, float value,
              int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
              int32_t height, CBitmap* strip);
  ~Z8DigitProg() override;

  // Refreshes the digits from the plug-in, then draws numeral digit + 1 of each.
  void draw(CDrawContext* context) override;
  // Copies the program position from the plug-in (the store target's bank and group while
  // record mode is on) and marks the display dirty.
  void refresh();
  // A left drag moves the digit under the press (bank, group or number) 0.1 per pixel (0.02
  // with Shift), carrying into and borrowing from the digits on its left; the value tells the
  // listener which digit moves (100, 10, 1) in every step and is 0 after the release.
  void mouse(CDrawContext* context, CPoint& where) override;

  int32_t digitValue[3] = {};  // [0] bank, [1] group, [2] number
  int32_t digitMax[3] = {};    // upper limit of each digit
};

class Z8DigitVoic : public CSpecialDigit {
 public:
  Z8DigitVoic(const CRect& size, CControlListener* listener, int32_t tag, float value,
              int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
              int32_t height, CBitmap* strip);
  ~Z8DigitVoic() override;

  // A left drag sets the voice count 1..32 (about 5 pixels a voice); Alt+left sets 5.
  void mouse(CDrawContext* context, CPoint& where) override;
};
