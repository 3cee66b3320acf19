// The program-number and voice-count displays: drawing the program position, and the drags
// that change it and the voice count.
#include "editor/controls_digits.h"

#include <cmath>

#include "editor/controls_drag.h"
#include "editor/z8editor.h"
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "plugin/z8.h"

namespace {

// The digit that start + movement reaches, truncated toward zero. Far beyond the digits'
// range the exact number no longer matters, so it is limited before the conversion.
int32_t DigitReached(double start, double movement) {
  double x = start + movement;
  if (std::isnan(x)) return 0;
  if (x > 1000.0) x = 1000.0;
  if (x < -1000.0) x = -1000.0;
  return static_cast<int32_t>(x);
}

}  // namespace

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

void Z8DigitProg::mouse(CDrawContext* context, CPoint& where) {
  if (!context) return;
  const int32_t pressed = context->getMouseButtons();
  if (!(pressed & kLButton)) return;
  // Both rates are single-precision constants widened for the arithmetic.
  const double rate = static_cast<double>((pressed & kShift) ? 0.02f : 0.1f);
  double start[3] = {static_cast<double>(digitValue[0]), static_cast<double>(digitValue[1]),
                     static_cast<double>(digitValue[2])};
  int32_t pressY = where.y;

  // The press x chooses the digit for the whole drag.
  int32_t digit = -1;
  float told = 0.0f;
  const int32_t x = where.x;
  const int32_t x1 = numDigits > 1 ? xpos[1] : size.right;
  const int32_t x2 = numDigits > 2 ? xpos[2] : size.right;
  if (size.left < x && x <= x1) {
    digit = 0;
    told = 100.0f;
  } else if (x1 < x && x <= x2) {
    digit = 1;
    told = 10.0f;
  } else if (x2 < x && x <= size.right) {
    digit = 2;
    told = 1.0f;
  }

  int32_t* dv = digitValue;
  const int32_t* top = digitMax;
  if (frame) frame->beginEdit(tag);
  CPoint pointer = where;
  int32_t buttons;
  do {
    SetDragCursor(*this, kCursorVSize);
    buttons = context->getMouseButtons();
    const int32_t y = pointer.y;
    const double d = static_cast<double>(pressY - y);
    if (digit >= 0) {
      const int32_t n = DigitReached(start[digit], d * rate);
      if (digit == 0) {
        dv[0] = n < 0 ? 0 : (n > top[0] ? top[0] : n);
      } else if (digit == 1) {
        if (n > top[1]) {
          if (dv[0] < top[0]) {  // carry into the bank
            start[1] = 0.0;
            dv[1] = 0;
            pressY = y;
            ++dv[0];
          } else {
            dv[1] = top[1];
          }
        } else if (n < 0) {
          if (dv[0] > 0) {  // borrow from the bank
            start[1] = top[1] + 0.5;
            dv[1] = top[1];
            pressY = y;
            --dv[0];
          } else {
            dv[1] = 0;
          }
        } else {
          dv[1] = n;
        }
      } else {
        if (n > top[2]) {
          if (dv[0] < top[0] || dv[1] < top[1]) {  // carry into the group (and the bank)
            start[2] = 0.0;
            dv[2] = 0;
            pressY = y;
            if (dv[1] < top[1]) {
              ++dv[1];
            } else {
              dv[1] = 0;
              if (dv[0] < top[0]) ++dv[0];
            }
          } else {
            dv[2] = top[2];
          }
        } else if (n < 0) {
          if (dv[0] > 0 || dv[1] > 0) {  // borrow from the group (and the bank)
            start[2] = top[2] + 0.5;
            dv[2] = top[2];
            pressY = y;
            if (dv[1] > 0) {
              --dv[1];
            } else {
              dv[1] = top[1];
              if (dv[0] > 0) --dv[0];
            }
          } else {
            dv[2] = 0;
          }
        } else {
          dv[2] = n;
        }
      }
      value = told;
    }
    notifyListener(context);
    doIdleStuff();
    context->getMouseLocation(pointer);
  } while (buttons & kLButton);
  value = 0.0f;
  notifyListener(context);
  SetDragCursor(*this, kCursorDefault);
  if (frame) frame->endEdit(tag);
}

Z8DigitVoic::Z8DigitVoic(const CRect& size, CControlListener* listener, int32_t tag, float value,
                         int32_t count, const int32_t* xpos, const int32_t* ypos, int32_t width,
                         int32_t height, CBitmap* strip)
    : CSpecialDigit(size, listener, tag, value, count, xpos, ypos, width, height, strip) {}

Z8DigitVoic::~Z8DigitVoic() = default;

void Z8DigitVoic::mouse(CDrawContext* context, CPoint& where) {
  if (!context) return;
  const int32_t pressed = context->getMouseButtons();
  if (!(pressed & kLButton)) return;
  if (pressed == (kLButton | kAlt)) {
    value = 5.0f;
    notifyListener(context);
    return;
  }
  if (frame) frame->beginEdit(tag);
  // The right button alone does not continue this drag.
  RunVerticalDrag(*this, context, where, (vmax - vmin) * 0.002f, 1.0f, 32.0f, kLButton);
  if (frame) frame->endEdit(tag);
}
