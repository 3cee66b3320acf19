// Pixel probes of the drawn panel: a knob at 0 and at 1, a lit switch LED, the digit displays,
// a lit key and the background under the panel.
#include "editor/controls_key.h"
#include "editor_fixture.h"

namespace z8edtest {
namespace {

CRect RectOfTag(int32_t tag) {
  const Z8LayoutEntry* e = LayoutForTag(tag);
  return e ? CRect(e->x, e->y, e->x + e->width, e->y + e->height) : CRect();
}

class EditorPixels : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    plugin->setProgram(3 * 64 + 5 * 8 + 2);
    plugin->setParameter(0, 0.0f);
    plugin->setParameter(1, 1.0f);
    plugin->setParameter(6, 1.0f);
    plugin->setParameter(7, 0.0f);
    plugin->setParameter(68, 5.0f);
    ASSERT_TRUE(Open(true));
    Idle();
  }
};

TEST_F(EditorPixels, KnobsShowTheirFirstAndLastImage) {
  // The strip's first and last images differ, so the probes below tell them apart.
  ASSERT_FALSE(ShowsImage(Frame(), RectOfTag(0), kBmpBlackKnob, 0, 127 * 22));
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(0), kBmpBlackKnob, 0, 0));
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(1), kBmpBlackKnob, 0, 127 * 22));
  // A change from the host is drawn by the next idle pass.
  plugin->setParameter(0, 1.0f);
  Idle();
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(0), kBmpBlackKnob, 0, 127 * 22));
  // A value outside 0..1 (from a chunk) shows the nearest end, nothing beyond the strip.
  editor->GetControl(0)->setValue(7.5f);
  Idle();
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(0), kBmpBlackKnob, 0, 127 * 22));
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(62), kBmpSilverKnob, 0,
                         static_cast<int32_t>(plugin->getParameter(62) * 127) * 22));
}

TEST_F(EditorPixels, SwitchesShowTheirLedState) {
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(6), kBmpBlackSwitch, 0, 34));  // on
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(7), kBmpBlackSwitch, 0, 0));   // off
  // The number button of the selected number (2) is lit on the grey strip.
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(kTagNumber0 + 2), kBmpGreySwitch, 0, 34));
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(kTagNumber0 + 3), kBmpGreySwitch, 0, 0));
  EXPECT_TRUE(ShowsImage(Frame(), RectOfTag(kTagRecord), kBmpRecordSwitch, 0, 0));
}

TEST_F(EditorPixels, DigitsShowVoicesAndProgram) {
  // Voices 5: "0" then "5".
  EXPECT_TRUE(ShowsImage(Frame(), CRect(257, 115, 267, 129), kBmpDigits, 0, 0));
  EXPECT_TRUE(ShowsImage(Frame(), CRect(267, 115, 277, 129), kBmpDigits, 0, 5 * 14));
  // Program bank 3, group 5, number 2 shows the numerals 4, 6, 3.
  EXPECT_TRUE(ShowsImage(Frame(), CRect(247, 157, 257, 171), kBmpDigits, 0, 4 * 14));
  EXPECT_TRUE(ShowsImage(Frame(), CRect(257, 157, 267, 171), kBmpDigits, 0, 6 * 14));
  EXPECT_TRUE(ShowsImage(Frame(), CRect(267, 157, 277, 171), kBmpDigits, 0, 3 * 14));
}

TEST_F(EditorPixels, KeysAndBackground) {
  Z8Key* c4 = editor->KeyForNote(60);
  ASSERT_NE(c4, nullptr);
  const CRect up = c4->getViewSize();
  EXPECT_TRUE(ShowsImage(Frame(), up, 10013, 0, 0));
  plugin->EditorLink()->KeyDisplay(60, true);
  Idle();
  EXPECT_TRUE(ShowsImage(Frame(), up, 10013, 0, 67));
  EXPECT_TRUE(ShowsImage(Frame(), c4->getPartner()->getViewSize(), 10012, 0, 42));
  // Between the controls the panel shows through.
  EXPECT_TRUE(ShowsImage(Frame(), CRect(0, 0, 15, 20), kBmpBackground, 0, 0));
  EXPECT_TRUE(ShowsImage(Frame(), CRect(0, 360, 80, 370), kBmpBackground, 0, 360));
}

}  // namespace
}  // namespace z8edtest
