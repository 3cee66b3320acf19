// The private heap, the progress object, trace and the assertion report.
#include <gtest/gtest.h>

#include "core/iheap.h"
#include "core/iprogress.h"
#include "core/tassert.h"
#include "platform/message_box.h"

TEST(Heap, LimitsAndFreeing) {
  EPtr<IHeap> unlimited(NewHeap(0));
  ASSERT_NE(unlimited.Get(), nullptr);
  void* big = unlimited.Get()->Alloc(300000);
  EXPECT_NE(big, nullptr);
  EPtr<IHeap> limited(NewHeap(200000));
  EXPECT_EQ(limited.Get()->Alloc(300000), nullptr);
  void* first = limited.Get()->Alloc(150000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(limited.Get()->Alloc(100000), nullptr);
  limited.Get()->Free(first);
  EXPECT_NE(limited.Get()->Alloc(100000), nullptr);  // left for the heap to free
  limited.Get()->Free(nullptr);
  EPtr<IHeap> standard(NewDefaultHeap());
  EXPECT_EQ(standard.Get()->Alloc(1000001), nullptr);
  EXPECT_NE(standard.Get()->Alloc(1000000), nullptr);
}

TEST(Progress, ReportsChangeNothing) {
  EPtr<IProgress> progress(NewProgress("Loading", 1, 2, 3));
  progress.Get()->Report(50);
  EXPECT_TRUE(progress.Get()->IsOk());
}

TEST(Assertion, ReportTexts) {
  platform::FakeMessageBoxService box;
  Trace("ignored");
  struct {
    const char* expression;
    const char* message;
    const char* text;
  } cases[] = {
      {"x > 0", "", "Expression 'x > 0' in File 'a' in Line 12 is FALSE!"},
      {"x > 0", "Bad voice", "Bad voice\nExpression 'x > 0' in File 'a' in Line 12 is FALSE!"},
      {"", "", "in File 'a' in Line 12"},
  };
  for (auto& c : cases) {
    ReportAssertion(c.expression, c.message, "a", 12);
    ASSERT_FALSE(box.shown.empty());
    EXPECT_EQ(box.shown.back().text, c.text);
    EXPECT_EQ(box.shown.back().title, "Assertion");
    EXPECT_EQ(box.shown.back().icon, platform::BoxIcon::Warning);
    EXPECT_EQ(box.shown.back().buttons, platform::BoxButtons::Ok);
  }
  EXPECT_EQ(box.shown.size(), 3u);
}
