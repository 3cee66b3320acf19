// The logos' functions chosen by the modifier keys held at the release, the about screen with
// its version text, and the host's enlarge command on an open panel.
#include "editor/controls_logo.h"
#include "editor_fixture.h"

namespace z8edtest {
namespace {

constexpr int32_t kLeftX = 50, kRightX = 674, kLogoY = 210;

class Logos : public EditorTest {
 protected:
  // A left press on a logo, released with the given modifier keys held.
  void ClickLogo(int32_t x, int32_t releaseModifiers, int32_t pressButtons = kLButton) {
    Window().click(*Frame(), x, kLogoY, pressButtons,
                   {{x, kLogoY, pressButtons}, {x, kLogoY, releaseModifiers}});
  }
};

TEST_F(Logos, RightLogoTogglesTheSize) {
  ASSERT_TRUE(Open(true));
  ClickLogo(kRightX, 0);
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_FALSE(plugin->HasUiFlags(kUiEnlarged));
  ClickLogo(kRightX, 0);
  EXPECT_EQ(Frame()->getHeight(), 370);
  EXPECT_NE(editor->KeyForNote(60), nullptr);
  // A middle press alone acts at once by the same table; a right press does nothing.
  Window().click(*Frame(), kRightX, kLogoY, kMButton);
  EXPECT_EQ(Frame()->getHeight(), 245);
  Window().click(*Frame(), kRightX, kLogoY, kRButton);
  Window().click(*Frame(), kLeftX, kLogoY, kRButton);
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_EQ(editor->AboutView(), nullptr);
  EXPECT_FLOAT_EQ(editor->GetControl(kTagLogoRight)->getValue(), 0.0f);
}

TEST_F(Logos, RightLogoSwitchesAutomationSendAllAndSendsControllers) {
  ASSERT_TRUE(Open(false));
  ASSERT_FALSE(plugin->HasUiFlags(kUiAutomate | kUiSendAllOnProgram));
  ClickLogo(kRightX, kShift);
  EXPECT_TRUE(plugin->HasUiFlags(kUiAutomate));
  ClickLogo(kRightX, kShift);
  EXPECT_FALSE(plugin->HasUiFlags(kUiAutomate));
  ClickLogo(kRightX, kControl);
  EXPECT_TRUE(plugin->HasUiFlags(kUiSendAllOnProgram));
  // The modifiers at the release count, not those at the press; Alt comes first.
  MidiOut();
  ClickLogo(kRightX, kAlt | kShift | kControl, kLButton | kShift);
  EXPECT_TRUE(plugin->HasUiFlags(kUiSendAllOnProgram));
  EXPECT_FALSE(plugin->HasUiFlags(kUiAutomate));
  const auto out = MidiOut();
  ASSERT_EQ(out.size(), 66u);
  for (const Z8MidiMessage& m : out) EXPECT_EQ(m.status, 0xB0);
  EXPECT_EQ(Frame()->getHeight(), 245);
}

TEST_F(Logos, LeftLogoKnobModeTuningAndAbout) {
  ASSERT_TRUE(Open(true));
  struct Case {
    int32_t before, after;
  } modes[] = {{kLinearMode, kCircularMode},
               {kCircularMode, kLinearMode},
               {kRelativCircularMode, kLinearMode}};
  for (const Case& c : modes) {
    AEffGUIEditor::knobMode.store(c.before);
    ClickLogo(kLeftX, kShift);
    EXPECT_EQ(AEffGUIEditor::knobMode.load(), c.after) << c.before;
  }
  for (int32_t pc = 0; pc < 12; ++pc) plugin->SetNoteClassTuning(pc, 0.25f * pc);
  ClickLogo(kLeftX, kControl);
  for (int32_t pc = 0; pc < 12; ++pc) EXPECT_FLOAT_EQ(plugin->engine->noteClassTuning[pc], 0.0f);
  ClickLogo(kLeftX, kAlt);  // the tuning dialog is cancelled without a display
  EXPECT_EQ(editor->AboutView(), nullptr);
  ClickLogo(kLeftX, 0);
  ASSERT_NE(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getModalView(), editor->AboutView());
}

TEST_F(Logos, AboutScreenShowsTheVersion) {
  ASSERT_TRUE(Open(true));
  editor->ShowAbout(true);
  ASSERT_NE(editor->AboutView(), nullptr);
  Window().clearDrawLog();
  editor->AboutView()->redraw();
  bool found = false;
  for (const CDrawCall& d : Window().drawLog()) {
    if (d.kind != CDrawCall::kString) continue;
    EXPECT_EQ(d.text, "Version: 2.5.0");
    EXPECT_EQ(d.rect, CRect(650, 300, 755, 315));
    EXPECT_EQ(d.color, kBlackCColor);
    found = true;
  }
  EXPECT_TRUE(found);
  // While it shows, clicks reach only it: the logo under it does not shrink the panel.
  ClickLogo(kRightX, 0);
  EXPECT_EQ(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getHeight(), 370);
}

// The host's enlarge command sets the size flag first; an open small panel must still grow.
TEST_F(Logos, EnlargeCommandOnAnOpenSmallPanel) {
  ASSERT_TRUE(Open(false));
  EXPECT_EQ(plugin->vendorSpecific(10, 1, nullptr, 0.0f), 1);
  EXPECT_EQ(Frame()->getHeight(), 370);
  EXPECT_NE(editor->GetControl(kTagPitchWheel), nullptr);
  EXPECT_NE(editor->KeyForNote(96), nullptr);
  ERect* r = nullptr;
  editor->getRect(&r);
  EXPECT_EQ(r->bottom, 370);

  // With the window closed the flag alone decides the next open.
  ASSERT_TRUE(editor->Shrink());
  editor->close();
  plugin->vendorSpecific(10, 1, nullptr, 0.0f);
  ASSERT_TRUE(editor->open(FakeWindow()));
  EXPECT_EQ(Frame()->getHeight(), 370);

  // When resizing is not allowed, enlarging fails and the size the host is told stays small.
  ASSERT_TRUE(editor->Shrink());
  plugin->resizeAllowed = 0;
  plugin->SetUiFlags(kUiEnlarged);
  EXPECT_FALSE(editor->Enlarge());
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_FALSE(plugin->HasUiFlags(kUiEnlarged));
  EXPECT_EQ(editor->GetControl(kTagModWheel), nullptr);
  EXPECT_EQ(editor->KeyControl(0), nullptr);
  editor->getRect(&r);
  EXPECT_EQ(r->bottom, 245);
}

}  // namespace
}  // namespace z8edtest
