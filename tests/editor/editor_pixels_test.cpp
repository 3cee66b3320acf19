// Pixel probes of the drawn panel: a knob at 0 and at 1, a lit switch LED, the digit displays,
// a lit key, the background under the panel, names in the name field and the display labels.
#include "editor/artwork_draw.h"
#include "editor/controls_key.h"
#include "editor_fixture.h"
#include "gui/cdrawcontext.h"
#include "gui/cparamdisplay.h"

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
    plugin->setParameter(kParamVoices, 5.0f);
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

// Every name the plug-in keeps (22 characters) is seen whole in the name field: no letter is
// cut at its edges. A name that fits in the labels' narrow face keeps the field's 11 pixels.
TEST_F(EditorPixels, NamesOfTwentyTwoCharactersFitTheNameField) {
  const CRect field = RectOfTag(kTagName);
  const struct {
    const char* name;
    bool fullSize;
  } cases[] = {{"Analog Strings Ensembl", true},
               {"WARM PAD WITH MOVEMENT", false},
               {"WWWWWWWWWWWWWWWWWWWWWW", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    static_cast<CTextEdit*>(editor->GetControl(kTagName))->setText(c.name);
    Idle();
    int32_t first = -1, last = -1;
    for (int32_t x = field.left + 1; x < field.right - 1; ++x) {
      for (int32_t y = field.top; y < field.bottom; ++y) {
        if (Frame()->getPixel(x, y) == 0x320000u) continue;
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GE(first, 0);
    EXPECT_GT(first, field.left + 1);
    EXPECT_LT(last, field.right - 2);
    if (c.fullSize) {
      CDrawContext measure(Frame());
      measure.setFont(kNormalFontSmall, 0, kCondensedFace);
      EXPECT_NEAR(last - first + 1, measure.getStringWidth(c.name), 3);
    }
  }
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

// The labels of the two displays look as one drawing of them does; a label drawn twice comes
// out bolder than all the others.
TEST(PanelArtwork, DisplayLabelsAreDrawnOnce) {
  EnsureArtwork();
  const art::Font font{"DejaVu Sans Condensed", 7.0};
  const struct {
    const char* text;
    int32_t x, baseline;
  } cases[] = {{"Voices", 267, 139}, {"Program", 267, 181}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    cairo_surface_t* once = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 760, 370);
    cairo_t* cr = cairo_create(once);
    art::FillRect(cr, kArtPanelColour, 0, 0, 760, 370);
    art::Text(cr, c.text, c.x, c.baseline, font, kArtLabelColour);
    const int32_t half = static_cast<int32_t>(art::TextWidth(cr, c.text, font) / 2) + 1;
    cairo_destroy(cr);
    cairo_surface_flush(once);
    const unsigned char* data = cairo_image_surface_get_data(once);
    const int stride = cairo_image_surface_get_stride(once);
    int32_t differing = 0;
    for (int32_t y = c.baseline - 7; y < c.baseline + 3; ++y) {
      for (int32_t x = c.x - half; x <= c.x + half; ++x) {
        const uint32_t expected =
            reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
        differing += ResourcePixel(kBmpBackground, x, y) != expected;
      }
    }
    cairo_surface_destroy(once);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace z8edtest
