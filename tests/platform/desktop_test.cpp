// Boxes and dialogs: headless answers, the fakes, and the default extension of save dialogs.
#include <gtest/gtest.h>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "temp_folder.h"

using namespace platform;

TEST(Headless, ForcedOrWithoutDisplay) {
  {
    ScopedEnv d("DISPLAY", ":0"), h("ZEL88_HEADLESS", "1");
    EXPECT_TRUE(IsHeadless());
  }
  {
    ScopedEnv d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), h("ZEL88_HEADLESS", nullptr);
    EXPECT_TRUE(IsHeadless());
  }
  {
    ScopedEnv d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", "wayland-0"), h("ZEL88_HEADLESS", "0");
    EXPECT_FALSE(IsHeadless());
  }
}

TEST(Headless, BoxGoesToStderrAndAnswersAsCancelled) {
  ScopedEnv h("ZEL88_HEADLESS", "1");
  LinuxMessageBoxService box;
  struct Case {
    BoxButtons buttons;
    BoxAnswer answer;
  } cases[] = {{BoxButtons::Ok, BoxAnswer::Ok},
               {BoxButtons::OkCancel, BoxAnswer::Cancel},
               {BoxButtons::YesNo, BoxAnswer::No},
               {BoxButtons::YesNoCancel, BoxAnswer::Cancel}};
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(box.Show({"--text=evil $(rm)", "Zel-88", c.buttons, BoxIcon::Warning}), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Zel-88] --text=evil $(rm)\n");
  }
}

TEST(Headless, DialogAnswersAsCancelled) {
  ScopedEnv h("ZEL88_HEADLESS", "1");
  LinuxFileDialogService dialog;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dialog.Ask({true, "Save", {{"All", "*.*"}}, "/tmp", "a", "z8p"}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Save"), std::string::npos);
}

TEST(Fakes, RecordAnswerAndRestoreTheActiveService) {
  IMessageBoxService* box = &ActiveMessageBox();
  IFileDialogService* dialog = &ActiveFileDialog();
  {
    FakeMessageBoxService fakeBox;
    FakeFileDialogService fakeDialog;
    fakeBox.answers = {BoxAnswer::Yes};
    fakeDialog.answers = {std::string("/a/b.z8p")};
    EXPECT_EQ(ActiveMessageBox().Show({"t", "c", BoxButtons::YesNo, BoxIcon::Information}),
              BoxAnswer::Yes);
    EXPECT_EQ(ActiveMessageBox().Show({"u", "c"}), BoxAnswer::Ok);
    ASSERT_EQ(fakeBox.shown.size(), 2u);
    EXPECT_EQ(fakeBox.shown[1].text, "u");
    EXPECT_EQ(ActiveFileDialog().Ask({}), "/a/b.z8p");
    EXPECT_FALSE(ActiveFileDialog().Ask({}));
    EXPECT_EQ(fakeDialog.requests.size(), 2u);
  }
  EXPECT_EQ(&ActiveMessageBox(), box);
  EXPECT_EQ(&ActiveFileDialog(), dialog);
}

TEST(SaveDialog, AddsTheDefaultExtensionOnlyToANameWithoutOne) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  } cases[] = {{"/a/b", "z8p", "/a/b.z8p"},
               {"/a/b.txt", "z8p", "/a/b.txt"},
               {"/a.dir/b", "z8p", "/a.dir/b.z8p"},
               {"/a/b", "", "/a/b"}};
  for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected);
}
