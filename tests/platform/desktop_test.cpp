// Boxes and dialogs: headless answers, the fakes, the default extension of save dialogs, and
// what the dialog programs are given and how their answers are read.
#include <gtest/gtest.h>

#include <algorithm>

#include "child_signal.h"
#include "fake_desktop.h"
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

TEST(SaveDialog, AsksAboutTheNameThatTheDefaultExtensionMakes) {
  struct Case {
    const char* program;
    const char* typed;
    std::vector<BoxAnswer> answers;
    const char* chosen;  // null: cancelled
    size_t boxes;
    int dialogs;
  } cases[] = {
      {"zenity", "Lead", {BoxAnswer::Yes}, "Lead.z8b", 1, 1},
      {"zenity", "Lead", {BoxAnswer::No}, nullptr, 1, 2},  // the dialog comes back, is cancelled
      {"zenity", "New", {}, "New.z8b", 0, 1},
      {"zenity", "Lead.z8b", {}, "Lead.z8b", 0, 1},  // zenity asked about this name itself
      {"kdialog", "Lead.z8b", {BoxAnswer::Yes}, "Lead.z8b", 1, 1},
  };
  for (const Case& c : cases) {
    FakeDesktop desktop;
    desktop.folder.WriteFile("Lead.z8b", "old");
    desktop.Install(c.program, {{desktop.folder / c.typed + "\n", 0}});
    FakeMessageBoxService box;
    box.answers = c.answers;
    auto chosen = LinuxFileDialogService().Ask(
        {true, "Save", {{"Bank", "*.z8b"}}, desktop.folder.path, "", "z8b"});
    std::string existing = desktop.folder / "Lead.z8b";
    if (c.chosen) {
      EXPECT_EQ(chosen, desktop.folder / c.chosen) << c.typed;
    } else {
      EXPECT_FALSE(chosen) << c.typed;
    }
    ASSERT_EQ(box.shown.size(), c.boxes) << c.typed;
    if (c.boxes) {
      EXPECT_EQ(box.shown[0].text, existing + " already exists.\nDo you want to replace it?");
      EXPECT_EQ(box.shown[0].buttons, BoxButtons::YesNo);
    }
    ASSERT_EQ(desktop.Calls(), c.dialogs) << c.typed;
    if (c.dialogs == 2) {
      std::vector<std::string> again = desktop.Args(2);
      EXPECT_NE(std::find(again.begin(), again.end(), "--filename=" + existing), again.end());
    }
  }
}

TEST(DialogPrograms, NoneInstalledIsReportedOnceAndBoxesAnswerAsCancelled) {
  FakeDesktop desktop;
  LinuxMessageBoxService box;
  testing::internal::CaptureStderr();
  EXPECT_EQ(box.Show({"Caution", "Zel-88", BoxButtons::OkCancel}), BoxAnswer::Cancel);
  EXPECT_EQ(box.Show({"Error", "Zel-88", BoxButtons::Ok, BoxIcon::Warning}), BoxAnswer::Ok);
  EXPECT_FALSE(LinuxFileDialogService().Ask({}));
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("Install zenity");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("Install zenity", first + 1), std::string::npos) << err;
  EXPECT_NE(err.find("[Zel-88] Error\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("no display"), std::string::npos) << err;
}

TEST(DialogPrograms, AnswersSurviveAHostThatIgnoresSigchld) {
  ScopedChildSignal host(SIG_IGN);
  FakeDesktop desktop;
  desktop.Install("zenity", {{"", 1}, {"", 0}, {"/x/a.z8p\n", 0}});
  LinuxMessageBoxService box;
  EXPECT_EQ(box.Show({"t", "c", BoxButtons::OkCancel}), BoxAnswer::Cancel);
  EXPECT_EQ(box.Show({"t", "c", BoxButtons::OkCancel}), BoxAnswer::Ok);
  EXPECT_EQ(LinuxFileDialogService().Ask({}), "/x/a.z8p");
}

TEST(DialogPrograms, FiltersMatchAnyCaseAndAllFiles) {
  FileDialogRequest open{false, "Open", {{"Sounds", "*.z8p;*.Z8B"}, {"All Files (*.*)", "*.*"}},
                         "/s",  "",     ""};
  struct Case {
    const char* program;
    std::vector<std::string> filters;
  } cases[] = {
      {"zenity",
       {"--file-filter=Sounds | *.[zZ]8[pP] *.[zZ]8[bB]", "--file-filter=All Files (*.*) | *"}},
      {"kdialog", {"*.[zZ]8[pP] *.[zZ]8[bB]|Sounds\n*|All Files (*.*)"}},
  };
  for (const Case& c : cases) {
    FakeDesktop desktop;
    desktop.Install(c.program, {});
    LinuxFileDialogService().Ask(open);
    std::vector<std::string> args = desktop.Args(1);
    for (const std::string& filter : c.filters)
      EXPECT_NE(std::find(args.begin(), args.end(), filter), args.end()) << filter;
  }
}

TEST(DialogPrograms, KdialogShowsTextsAsTheyAreInTheKindAskedFor) {
  struct Case {
    BoxButtons buttons;
    BoxIcon icon;
    int exitCode;
    BoxAnswer answer;
    std::vector<std::string> args;
  } cases[] = {
      {BoxButtons::Ok, BoxIcon::Warning, 0, BoxAnswer::Ok, {"--title=T", "--sorry=a\\\\b\\\\n"}},
      {BoxButtons::Ok,
       BoxIcon::Information,
       0,
       BoxAnswer::Ok,
       {"--title=T", "--msgbox=a\\\\b\\\\n"}},
      {BoxButtons::OkCancel,
       BoxIcon::Information,
       1,
       BoxAnswer::Cancel,
       {"--title=T", "--yesno=a\\\\b\\\\n", "--yes-label=OK", "--no-label=Cancel"}},
      {BoxButtons::YesNoCancel,
       BoxIcon::Information,
       2,
       BoxAnswer::Cancel,
       {"--title=T", "--yesnocancel=a\\\\b\\\\n"}},
  };
  for (const Case& c : cases) {
    FakeDesktop desktop;
    desktop.Install("kdialog", {{"", c.exitCode}});
    EXPECT_EQ(LinuxMessageBoxService().Show({"a\\b\\n", "T", c.buttons, c.icon}), c.answer);
    EXPECT_EQ(desktop.Args(1), c.args);
  }
}
