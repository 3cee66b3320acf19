// With ZEL88_HEADLESS=1 (the test runner sets it) the Windows box and dialogs never wait for
// anyone: a box goes to standard error and answers as cancelled, a dialog answers nothing.
#include <gtest/gtest.h>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

TEST(WindowsHeadless, BoxesAndDialogsAnswerAsCancelled) {
  ASSERT_TRUE(platform::IsHeadless());
  testing::internal::CaptureStderr();
  const struct {
    platform::BoxButtons buttons;
    platform::BoxAnswer answer;
  } boxes[] = {{platform::BoxButtons::Ok, platform::BoxAnswer::Ok},
               {platform::BoxButtons::OkCancel, platform::BoxAnswer::Cancel},
               {platform::BoxButtons::YesNo, platform::BoxAnswer::No},
               {platform::BoxButtons::YesNoCancel, platform::BoxAnswer::Cancel}};
  for (const auto& b : boxes)
    EXPECT_EQ(platform::SystemMessageBox().Show({"text", "title", b.buttons}), b.answer);
  for (bool save : {false, true}) {
    platform::FileDialogRequest request;
    request.save = save;
    request.title = "Open or save";
    request.filters = {{"All", "*.*"}};
    EXPECT_FALSE(platform::SystemFileDialog().Ask(request));
  }
  std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("[title] text\n"), std::string::npos) << written;
  EXPECT_NE(written.find("[Open or save] save dialog cancelled"), std::string::npos) << written;
}
