// The program-number and voice-count displays.
#include "editor/controls_digits.h"

#include "editor/z8editor.h"
#include "gui/cbitmap.h"
#include "plugin/z8.h"

Z8DigitProg::Z8DigitProg(const CRect& size, CControlListener* listener, int32_t tag, float value,
                         int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
                         int32_t height, CBitmap* strip)
    : CSpecialDigit(size, listener, tag, value, count, xpos, ypos, width, height, strip) {
  setValue(0.0f);
}

Z8DigitProg::~Z8DigitProg() = default;

void Z8DigitProg::refresh() {
  if (Z8* z = Z8PluginOf(listener)) {
    if (z->HasUiFlags(kUiRecordMode)) {
      digitValue[0] = z->recordBank;
      digitValue[1] = z->recordGroup;
    } else {
      digitValue[0] = z->selBank;
      digitValue[1] = z->selGroup;
    }
    digitValue[2] = z->selNumber;
    for (int32_t i = 0; i < 3; ++i) {
      if (digitValue[i] > digitMax[i]) digitValue[i] = digitMax[i];
    }
  }
  setDirty(true);
}

void Z8DigitProg::draw(CDrawContext* context) {
  refresh();
  if (background) {
    const int32_t shown = numDigits < 3 ? numDigits : 3;
    for (int32_t i = 0; i < shown; ++i) {
      // The strip clips a numeral outside it, so a negative digit simply shows nothing.
      const CRect r(xpos[i], ypos[i], xpos[i] + digitWidth, ypos[i] + digitHeight);
      background->draw(context, r, CPoint(0, digitHeight * (digitValue[i] + 1)));
    }
  }
  setDirty(false);
}

Z8DigitVoic::Z8DigitVoic(const CRect& size, CControlListener* listener, int32_t tag, float value,
                         int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
                         int32_t height, CBitmap* strip)
    : CSpecialDigit(size, listener, tag, value, count, xpos, ypos, width, height, strip) {}

Z8DigitVoic::~Z8DigitVoic() = default;
