// The text field while a text wider than the field is typed: nothing is drawn outside the
// field, and the caret with the text around it stays in sight wherever it is moved.
#include <gtest/gtest.h>

#include "gui_test_support.h"

using namespace guitest;

namespace {

constexpr uint32_t kRed = 0xFF0000;
const CRect kField(20, 20, 70, 34);

// The x of the caret: the one column of the field that is red from 2 below its top to 2 above
// its bottom; -1 when there is none.
int32_t CaretColumn(CFrame& frame) {
  int32_t found = -1;
  for (int32_t x = kField.left + 1; x < kField.right - 1; ++x) {
    bool full = true;
    for (int32_t y = kField.top + 2; y < kField.bottom - 2 && full; ++y)
      full = frame.getPixel(x, y) == kRed;
    if (full) {
      if (found >= 0) return -1;  // a second one: not a caret
      found = x;
    }
  }
  return found;
}

bool RedBetween(CFrame& frame, int32_t x0, int32_t x1) {
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = kField.top + 1; y < kField.bottom - 1; ++y)
      if (frame.getPixel(x, y) == kRed) return true;
  return false;
}

bool Inside(int32_t x, int32_t y) {
  return x >= kField.left && x < kField.right && y >= kField.top && y < kField.bottom;
}

bool UntouchedOutsideTheField(CFrame& frame) {
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x)
      if (!Inside(x, y) && frame.getPixel(x, y) != 0x202020u) return false;
  return true;
}

TEST(TextField, ALongTextKeepsTheCaretInSightAndStaysInTheField) {
  for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
    SCOPED_TRACE(align);
    auto frame = MakeFrame();
    auto* field = new CTextEdit(kField, nullptr, 85, "", nullptr, 1);
    field->setFont(kNormalFontSmall);
    field->setFontColor(kRedCColor);
    field->setBackColor(CColor{50, 0, 0, 0});
    field->setHoriAlign(align);
    frame->addView(field);
    frame->idle();
    field->takeFocus();
    Offscreen(*frame).typeText(*frame, "mwmwmwmwmwmwmwmwmwmw", false);
    frame->idle();
    EXPECT_TRUE(UntouchedOutsideTheField(*frame));
    // At the end of the text: the caret at the right edge, the last letters just before it.
    int32_t caret = CaretColumn(*frame);
    EXPECT_GE(caret, kField.right - 4);
    EXPECT_TRUE(RedBetween(*frame, caret - 6, caret));
    // Back at the start: the caret at the left edge, the first letters just after it.
    Offscreen(*frame).pressKey(*frame, 10);  // Home
    frame->idle();
    caret = CaretColumn(*frame);
    ASSERT_GE(caret, 0);
    EXPECT_LE(caret, kField.left + 3);
    EXPECT_TRUE(RedBetween(*frame, caret + 1, caret + 7));
    EXPECT_TRUE(UntouchedOutsideTheField(*frame));
  }
}

}  // namespace
