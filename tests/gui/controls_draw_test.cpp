// What the controls draw for their values: the film-strip image of a knob (clamped for values
// outside the range), digits, a lit or dark light meter, two-image buttons, text fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui_test_support.h"

using namespace guitest;

namespace {

struct KnobCase {
  float value;
  int32_t image;
};

class AnimKnobDraw : public ::testing::TestWithParam<KnobCase> {};

}  // namespace

TEST_P(AnimKnobDraw, ShowsTheImageOfTheValueClamped) {
  RegisterTestResources();
  CBitmap strip(kStrip8);
  auto frame = MakeFrame();
  auto* knob = new CAnimKnob(CRect(20, 20, 30, 30), nullptr, 1, 8, 10, &strip);
  frame->addView(knob);
  knob->setValue(GetParam().value);
  frame->idle();
  EXPECT_EQ(knob->frameIndex(), GetParam().image);
  EXPECT_EQ(frame->getPixel(20, 20), ImageColour(GetParam().image));
  EXPECT_EQ(frame->getPixel(29, 29), ImageColour(GetParam().image));
  EXPECT_EQ(frame->getPixel(30, 30), 0x202020u);  // nothing outside the view
  EXPECT_FALSE(knob->isDirty());
}

INSTANTIATE_TEST_SUITE_P(Values, AnimKnobDraw,
                         ::testing::Values(KnobCase{0.0f, 0}, KnobCase{1.0f, 7}, KnobCase{0.5f, 3},
                                           KnobCase{0.99f, 6}, KnobCase{-3.0f, 0},
                                           KnobCase{7.5f, 7},
                                           KnobCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           KnobCase{std::numeric_limits<float>::infinity(), 7}));

TEST(ControlsDraw, IdleRedrawsOnlyChangedControlsAndLaterOverlappingOnes) {
  RegisterTestResources();
  CBitmap strip(kStrip8), halves(kHalves);
  auto frame = MakeFrame();
  auto* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 8, 10, &strip);
  auto* other = new CAnimKnob(CRect(50, 0, 60, 10), nullptr, 2, 8, 10, &strip);
  auto* cover = new COnOffButton(CRect(5, 5, 15, 15), nullptr, 3, &halves);
  frame->addView(knob);
  frame->addView(other);
  frame->addView(cover);
  frame->idle();
  Offscreen(*frame).clearDrawLog();
  frame->idle();
  EXPECT_TRUE(Offscreen(*frame).drawLog().empty());
  knob->setValue(1.0f);
  frame->idle();
  const auto& log = Offscreen(*frame).drawLog();
  ASSERT_EQ(log.size(), 2u);  // the knob, then the button over it; not the other knob
  EXPECT_EQ(log[0].rect, knob->getViewSize());
  EXPECT_EQ(log[1].rect, cover->getViewSize());
  EXPECT_EQ(frame->getPixel(7, 7), 0x111111u);  // the button stays on top
  EXPECT_EQ(frame->getPixel(2, 2), ImageColour(7));
}

TEST(ControlsDraw, SpecialDigitShowsTruncatedValueWithLeadingZeros) {
  RegisterTestResources();
  CBitmap digits(kDigitStrip);
  auto frame = MakeFrame();
  const int32_t xs[2] = {40, 46}, ys[2] = {10, 10};
  auto* display =
      new CSpecialDigit(CRect(40, 10, 52, 18), nullptr, 68, 7.9f, 2, xs, ys, 6, 8, &digits);
  frame->addView(display);
  EXPECT_EQ(display->getMax(), 99.0f);
  struct Case {
    float value;
    int32_t tens, ones;
  } cases[] = {{7.9f, 0, 7}, {42.0f, 4, 2}, {150.0f, 9, 9}, {-5.0f, 0, 0}};
  for (const Case& c : cases) {
    display->setValue(c.value);
    frame->idle();
    EXPECT_EQ(frame->getPixel(41, 11), ImageColour(c.tens)) << c.value;
    EXPECT_EQ(frame->getPixel(47, 17), ImageColour(c.ones)) << c.value;
  }
}

TEST(ControlsDraw, VuMeterLightsWithItsValue) {
  RegisterTestResources();
  CBitmap on(kOnImage), off(kOffImage);
  auto frame = MakeFrame();
  auto* meter = new CVuMeter(CRect(60, 20, 70, 40), &on, &off, 2, 0);
  frame->addView(meter);
  EXPECT_FALSE(meter->getMouseEnabled());
  meter->setValue(1.0f);
  frame->idle();
  EXPECT_EQ(frame->getPixel(65, 21), 0x00FF00u);
  EXPECT_EQ(frame->getPixel(65, 39), 0x00FF00u);
  meter->setValue(0.0f);
  frame->idle();
  EXPECT_EQ(frame->getPixel(65, 21), 0x0000FFu);
  meter->setValue(0.5f);  // one of two lights: the lower half
  frame->idle();
  EXPECT_EQ(frame->getPixel(65, 25), 0x0000FFu);
  EXPECT_EQ(frame->getPixel(65, 35), 0x00FF00u);
  meter->setValue(9.0f);
  frame->idle();
  EXPECT_EQ(frame->getPixel(65, 21), 0x00FF00u);
}

TEST(ControlsDraw, TwoImageButtons) {
  RegisterTestResources();
  CBitmap halves(kHalves);
  auto frame = MakeFrame();
  auto* onOff = new COnOffButton(CRect(0, 40, 10, 50), nullptr, 1, &halves);
  auto* kick = new CKickButton(CRect(20, 40, 30, 50), nullptr, 2, 10, &halves);
  frame->addView(onOff);
  frame->addView(kick);
  frame->idle();
  EXPECT_EQ(frame->getPixel(5, 45), 0x111111u);
  EXPECT_EQ(frame->getPixel(25, 45), 0x111111u);
  onOff->setValue(1.0f);
  kick->setValue(1.0f);
  frame->idle();
  EXPECT_EQ(frame->getPixel(5, 45), 0xEEEEEEu);
  EXPECT_EQ(frame->getPixel(25, 45), 0xEEEEEEu);
}

TEST(ControlsDraw, TextFieldAndNoDrawMenu) {
  auto frame = MakeFrame();
  auto* field = new CTextEdit(CRect(0, 0, 60, 14), nullptr, 85, "Init", nullptr, 1);
  field->setBackColor(CColor{50, 0, 0, 0});
  field->setFontColor(kRedCColor);
  field->setFont(kNormalFontSmall);
  auto* menu = new COptionMenu(CRect(70, 0, 80, 14), nullptr, 87, nullptr, nullptr,
                               kNoDrawStyle | kCheckStyle);
  menu->addEntry("empty", 0);
  frame->addView(field);
  frame->addView(menu);
  Offscreen(*frame).clearDrawLog();
  frame->idle();
  bool sawText = false;
  for (const auto& call : Offscreen(*frame).drawLog()) {
    EXPECT_FALSE(call.rect.intersects(menu->getViewSize()));  // the menu draws nothing
    if (call.kind == CDrawCall::kString && call.text == "Init") {
      sawText = true;
      EXPECT_EQ(call.color, kRedCColor);
    }
  }
  EXPECT_TRUE(sawText);
  EXPECT_EQ(frame->getPixel(1, 1), 0x320000u);
  EXPECT_EQ(frame->getPixel(75, 5), 0x202020u);
}
