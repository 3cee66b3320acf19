// Switching the open panel between its two sizes: wheels and keys come and go, the window
// follows (through the host when it can, else the frame's own resize), and the size survives
// a close and reopen.
#include "editor/controls_logo.h"
#include "editor_fixture.h"
#include "gui/offscreen_window.h"

namespace z8edtest {
namespace {

int32_t CountKeys(Z8Editor* editor) {
  int32_t n = 0;
  for (int32_t i = 0; i < kNumKeyControls; ++i) n += editor->KeyControl(i) != nullptr;
  return n;
}

TEST_F(EditorTest, ShrinkAndEnlargeWhileOpen) {
  ASSERT_TRUE(Open(true));
  EXPECT_FALSE(editor->Enlarge());  // already large
  ASSERT_TRUE(editor->Shrink());
  EXPECT_FALSE(plugin->HasUiFlags(kUiEnlarged));
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_EQ(editor->GetControl(kTagModWheel), nullptr);
  EXPECT_EQ(editor->GetControl(kTagPitchWheel), nullptr);
  EXPECT_EQ(CountKeys(editor), 0);
  EXPECT_EQ(editor->KeyForNote(60), nullptr);
  EXPECT_EQ(Frame()->getNbViews(), 85);
  // This host cannot resize: the frame resizes its window and the ones around it.
  const auto& resizes = Frame()->getOffscreen()->resizes();
  ASSERT_FALSE(resizes.empty());
  EXPECT_EQ(resizes.back().height, 245);
  EXPECT_TRUE(resizes.back().enclosing);
  EXPECT_FALSE(editor->Shrink());  // already small

  // A key shown while shrunk changes nothing; parameters of the missing wheels are no edits.
  plugin->EditorLink()->KeyDisplay(60, true);
  Idle();
  plugin->EditorLink()->KeyDisplay(60, false);
  Idle();

  ASSERT_TRUE(editor->Enlarge());
  EXPECT_TRUE(plugin->HasUiFlags(kUiEnlarged));
  EXPECT_EQ(Frame()->getHeight(), 370);
  EXPECT_EQ(CountKeys(editor), 96);
  ASSERT_NE(editor->GetControl(kTagModWheel), nullptr);
  EXPECT_FLOAT_EQ(editor->GetControl(kTagModWheel)->getValue(), plugin->getParameter(64));
  ERect* r = nullptr;
  editor->getRect(&r);
  EXPECT_EQ(r->bottom, 370);
}

TEST_F(EditorTest, ShrinkRefusedWithoutResizeOrWhileAboutShows) {
  ASSERT_TRUE(Open(true));
  plugin->resizeAllowed = 0;
  EXPECT_FALSE(editor->Shrink());
  EXPECT_EQ(Frame()->getHeight(), 370);
  plugin->resizeAllowed = 1;
  editor->ShowAbout(true);
  ASSERT_NE(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getModalView(), editor->AboutView());
  EXPECT_FALSE(editor->Shrink());
  editor->CloseAbout();
  EXPECT_EQ(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getModalView(), nullptr);
  EXPECT_TRUE(editor->Shrink());
}

TEST_F(EditorTest, ShiftVTogglesTheSizeAndReopenKeepsIt) {
  ASSERT_TRUE(Open(true));
  VstKeyCode key{'v', 0, MODIFIER_SHIFT};
  EXPECT_EQ(editor->onKeyDown(key), 1);
  EXPECT_EQ(Frame()->getHeight(), 245);
  editor->close();
  ERect* r = nullptr;
  editor->getRect(&r);
  EXPECT_EQ(r->bottom, 245);
  ASSERT_TRUE(editor->open(FakeWindow()));
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_EQ(editor->onKeyDown(key), 1);
  EXPECT_EQ(Frame()->getHeight(), 370);
  EXPECT_EQ(CountKeys(editor), 96);
}

// The about screen opened on the small panel enlarges it; a click closes it and shrinks back.
TEST_F(EditorTest, AboutScreenOnTheSmallPanel) {
  ASSERT_TRUE(Open(false));
  editor->ShowAbout(true);
  ASSERT_NE(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getHeight(), 370);
  EXPECT_FLOAT_EQ(editor->AboutView()->getValue(), 1.0f);
  editor->ShowAbout(true);  // a second request leaves the first one
  EXPECT_EQ(Frame()->getModalView(), editor->AboutView());
  Frame()->getOffscreen()->click(*Frame(), 100, 100, kLButton);
  EXPECT_EQ(editor->AboutView(), nullptr);
  EXPECT_EQ(Frame()->getModalView(), nullptr);
  EXPECT_EQ(Frame()->getHeight(), 245);
  EXPECT_FALSE(plugin->HasUiFlags(kUiEnlarged));
  editor->close();
  editor->ShowAbout(true);  // no window: reported, nothing made
  EXPECT_EQ(editor->AboutView(), nullptr);
}

}  // namespace
}  // namespace z8edtest
