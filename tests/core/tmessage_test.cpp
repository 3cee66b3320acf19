// Messages, the error protocol and the message boxes (through the fake box service).
#include "core/tmessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "core/tbase.h"
#include "platform/message_box.h"
#include "refused_allocations.h"

TEST(TMessage, Placeholders) {
  TMessage range("The value of '$1' must be between $2 and $3.");
  range.SetArg(1, "Cut");
  range.SetArg(2, 0.0f);
  range.SetArg(3, 1.0f);
  EXPECT_STREQ(range.GetText().GetPtr(), "The value of 'Cut' must be between 0 and 1.");

  struct {
    const char* text;
    const char* a1;
    const char* a2;
    const char* expected;
  } cases[] = {
      {"$1 and $1", "x", "", "x and x"},
      {"$4 $0 $", "x", "", "$4 $0 $"},
      {"[$2]", "x", "", "[]"},
      {"$1", "$2", "y", "y"},            // argument 1 brings in placeholder 2
      {"$2", "x", "$1", "$1"},           // argument 2 holding "$1" keeps it
      {"$1$1", "a$1b", "", "a$1ba$1b"},  // an argument with its own placeholder ends
      {"$1", "$1$1", "", "$1$1"},
  };
  for (auto& c : cases) {
    TMessage m(c.text);
    m.SetArg(1, c.a1);
    m.SetArg(2, c.a2);
    EXPECT_STREQ(m.GetText().GetPtr(), c.expected) << c.text << " / " << c.a1;
  }
}

TEST(TMessage, SetArgOutsideOneToThreeIsIgnored) {
  TMessage m("$1");
  m.SetArg(0, "x");
  m.SetArg(4, "y");
  EXPECT_STREQ(m.GetText().GetPtr(), "");
  m.SetArg(1, 1e7f);
  EXPECT_STREQ(m.GetText().GetPtr(), "1E+07");
}

TEST(Errors, ThrowRecordsThePendingErrorOutsideCleanup) {
  TMessage first("first"), second("second");
  EXPECT_THROW(Throw(&first), TCoreError);
  EXPECT_EQ(gPendingError, &first);
  gCleanupDepth = 1;
  EXPECT_THROW(Throw(&second), TCoreError);
  gCleanupDepth = 0;
  EXPECT_EQ(gPendingError, &first);
  EXPECT_THROW(ThrowPending(), TCoreError);
  EXPECT_EQ(gPendingError, &first);
}

TEST(Errors, CleanupGuardThrowsTheErrorThatStartedTheUnwinding) {
  TMessage started("started"), during("during");
  gPendingError = &started;
  try {
    CleanupGuard([&] { Throw(&during); });
    FAIL() << "the guard must throw on";
  } catch (const TCoreError&) {
  }
  EXPECT_EQ(gPendingError, &started);
  EXPECT_EQ(gCleanupDepth, 0);
}

namespace {

// Fails when destroyed, as a file that can't be closed does.
class TFailingObject : public TBase {
 public:
  ~TFailingObject() override {
    static TMessage failure("cannot close");
    CleanupQuietly([] { Throw(&failure); });
  }
};

}  // namespace

TEST(Errors, AFailingDestructorNeverThrows) {
  TMessage travelling("travelling");
  try {
    EPtr<IBase> owner(new TFailingObject);
    Throw(&travelling);
  } catch (const TCoreError&) {
  }
  EXPECT_EQ(gPendingError, &travelling);
  EXPECT_EQ(gCleanupDepth, 0);
  // Without an error travelling, destroying doesn't throw either.
  EXPECT_NO_THROW(static_cast<IBase*>(new TFailingObject)->Destroy());
  EXPECT_NO_THROW({ EPtr<IBase> owner(new TFailingObject); });
  EXPECT_EQ(gPendingError, &travelling);
  EXPECT_EQ(gCleanupDepth, 0);
}

TEST(MessageBox, KindsChooseButtonsAndIcons) {
  platform::FakeMessageBoxService box;
  using platform::BoxButtons;
  using platform::BoxIcon;
  struct {
    MessageKind kind;
    BoxButtons buttons;
    BoxIcon icon;
    bool focus;
  } cases[] = {{0, BoxButtons::Ok, BoxIcon::Warning, true},
               {1, BoxButtons::OkCancel, BoxIcon::Information, true},
               {2, BoxButtons::YesNo, BoxIcon::Information, true},
               {3, BoxButtons::YesNoCancel, BoxIcon::Information, true},
               {4, BoxButtons::Ok, BoxIcon::None, true},
               {5, BoxButtons::Ok, BoxIcon::None, true},
               {6, BoxButtons::Ok, BoxIcon::Information, false}};
  for (auto& c : cases) {
    ShowMessageBox("text", "title", c.kind);
    ASSERT_FALSE(box.shown.empty());
    EXPECT_EQ(box.shown.back().buttons, c.buttons) << c.kind;
    EXPECT_EQ(box.shown.back().icon, c.icon) << c.kind;
    EXPECT_EQ(box.shown.back().takesFocus, c.focus) << c.kind;
  }
  box.answers = {platform::BoxAnswer::Yes, platform::BoxAnswer::No, platform::BoxAnswer::Cancel,
                 platform::BoxAnswer::Failed};
  EXPECT_EQ(ShowMessageBox("", "", 2), kAnswerYes);
  EXPECT_EQ(ShowMessageBox("", "", 2), kAnswerNo);
  EXPECT_EQ(ShowMessageBox("", "", 1), kAnswerCancel);
  EXPECT_EQ(ShowMessageBox("", "", 1), kAnswerOk);  // a box that failed answers like OK
}

TEST(MessageBox, MessageAndPendingErrorCaptions) {
  platform::FakeMessageBoxService box;
  TMessage text("Cannot open file $1.");
  text.SetArg(1, "/a/b");
  Message(&text, kMessageOkCancel);
  EXPECT_EQ(box.shown.back().title, "Zel-88");
  EXPECT_EQ(box.shown.back().text, "Cannot open file /a/b.");
  TMessage caption("Editor");
  gPendingError = &text;
  ShowPendingError(&caption);
  EXPECT_EQ(box.shown.back().title, "Editor");
  EXPECT_EQ(box.shown.back().buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(box.shown.back().icon, platform::BoxIcon::Warning);
  size_t shown = box.shown.size();
  gPendingError = nullptr;
  EXPECT_EQ(ShowPendingError(&caption), kAnswerOk);
  EXPECT_EQ(box.shown.size(), shown);
}

TEST(MessageBox, OutOfMemoryShowsItsBoxAndThrowsThePendingError) {
  platform::FakeMessageBoxService box;
  TMessage last("last");
  gPendingError = &last;
  EXPECT_THROW(OutOfMemory(), TCoreError);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Out of Memory !!!");
  EXPECT_EQ(box.shown[0].title, "Zel-88");
  EXPECT_EQ(gPendingError, &last);
}

namespace {

// A box service that has no memory left either.
class TNoMemoryBoxes : public platform::IMessageBoxService {
 public:
  TNoMemoryBoxes() : previous(platform::SetMessageBoxService(this)) {}
  ~TNoMemoryBoxes() override { platform::SetMessageBoxService(previous); }
  platform::BoxAnswer Show(const platform::BoxRequest&) override { throw std::bad_alloc(); }

 private:
  platform::IMessageBoxService* previous;
};

constexpr const char* kApology =
    "Out of Memory ! I'm so sorry, but there's nothing more I can do now.";

}  // namespace

// With no memory at all, the box's own text can't be built: the path ends with the fixed
// apology (in a box, else on standard error) and throws the error that was pending.
TEST(MessageBox, OutOfMemoryEndsWhenNothingCanBeAllocated) {
  TMessage last("last");
  gPendingError = &last;
  {
    platform::FakeMessageBoxService box;
    {
      RefusedAllocations none;
      EXPECT_THROW(TStr text("text"), TCoreError);
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, kApology);
  }
  {
    TNoMemoryBoxes boxes;
    testing::internal::CaptureStderr();
    {
      RefusedAllocations none;
      EXPECT_THROW(TStr text("text"), TCoreError);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find(kApology), std::string::npos);
  }
  EXPECT_EQ(gPendingError, &last);
}

// The clean-up depth belongs to each thread: strings freed on other threads neither make it
// drift nor stop this thread's errors from being recorded.
TEST(Errors, CleanupOnOtherThreadsLeavesThisThreadsErrorsAlone) {
  std::atomic<bool> inside{false}, release{false};
  std::thread freeing([&] {
    CleanupGuard([&] {
      inside = true;
      while (!release) std::this_thread::yield();
    });
  });
  while (!inside) std::this_thread::yield();
  TMessage mine("mine");
  EXPECT_THROW(Throw(&mine), TCoreError);
  EXPECT_EQ(gPendingError, &mine);
  release = true;
  freeing.join();

  std::vector<std::thread> churn;
  for (int t = 0; t < 4; ++t) {
    churn.emplace_back([] {
      for (int i = 0; i < 100000; ++i) TStr("x");
    });
  }
  for (std::thread& t : churn) t.join();
  EXPECT_EQ(gCleanupDepth, 0);
  TMessage after("after");
  EXPECT_THROW(Throw(&after), TCoreError);
  EXPECT_EQ(gPendingError, &after);
}
