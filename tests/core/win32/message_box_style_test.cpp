// The Windows message box of each message kind: its MessageBoxA style, and the answer each
// button the user can choose gives the caller.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/tmessage.h"
#include "platform/message_box.h"
#include "platform/win32/box_style.h"

TEST(WindowsMessageBox, KindsGiveTheirStyles) {
  platform::FakeMessageBoxService box;
  const struct {
    MessageKind kind;
    uint32_t style;
  } cases[] = {{0, 0x2030}, {1, 0x2041}, {2, 0x2044}, {3, 0x2043}, {6, 0xA040}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    ShowMessageBox("text", "title", c.kind);
    ASSERT_FALSE(box.shown.empty());
    EXPECT_EQ(platform::WindowsBoxStyle(box.shown.back()), c.style) << c.kind;
  }
}

TEST(WindowsMessageBox, ButtonsGiveTheirAnswers) {
  platform::FakeMessageBoxService box;
  const struct {
    int button;
    MessageAnswer answer;
  } cases[] = {{IDOK, kAnswerOk}, {IDCANCEL, kAnswerCancel}, {IDYES, kAnswerYes}, {IDNO, kAnswerNo},
               {0, kAnswerOk},    {IDABORT, kAnswerOk}};
  for (const auto& c : cases) {
    box.answers = {platform::AnswerOfButton(c.button)};
    EXPECT_EQ(ShowMessageBox("", "", 3), c.answer) << c.button;
  }
}

TEST(WindowsMessageBox, HeadlessBoxesGoToStandardErrorAndAnswerAsCancelled) {
  ASSERT_TRUE(platform::IsHeadless());  // the test runner sets ZEL88_HEADLESS=1
  testing::internal::CaptureStderr();
  MessageAnswer answer = ShowMessageBox("Nobody reads this", "Zel-88", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Zel-88] Nobody reads this\n");
  EXPECT_EQ(answer, kAnswerCancel);
}
