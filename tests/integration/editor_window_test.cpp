// The editor in a real X11 window: `z8host show` opens the module's panel in a top-level
// window, takes a screenshot, follows the panel's resize to the small size and closes without
// an X error. Skipped when there is no X display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "module_fixture.h"
#include "show_run.h"

namespace {

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
  }
  ScratchFolder scratch;
  ScopedEnv headless{"ZEL88_HEADLESS", "1"};
  ScopedEnv configHome{"XDG_CONFIG_HOME", scratch.Path()};
};

TEST_F(EditorWindow, ShowsBothSizesAndClosesCleanly) {
  const std::string large = scratch.File("large.png");
  ShowRun run = Show({"--program", "3", "--screenshot", large});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "opened 760x370\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "screenshot " + large + " 760x370\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "closed, 0 X errors\n")) << run.output;

  const std::string small = scratch.File("small.png");
  run = Show({"--program", "3", "--small", "--screenshot", small});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "opened 760x370\nresized to 760x245\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "screenshot " + small + " 760x245\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "closed, 0 X errors\n")) << run.output;

  const BmpPixels big = ReadPng(large);
  const BmpPixels little = ReadPng(small);
  ASSERT_EQ(big.width, 760);
  ASSERT_EQ(big.height, 370);
  ASSERT_EQ(little.width, 760);
  ASSERT_EQ(little.height, 245);
  // The panel is drawn, not an empty window: many colours.
  std::set<uint32_t> colours(big.pixels.begin(), big.pixels.end());
  EXPECT_GT(colours.size(), 50u);
  // The small panel is the upper part of the large one.
  int differing = 0;
  for (int y = 0; y < 245; ++y)
    for (int x = 0; x < 760; ++x) differing += big.at(x, y) != little.at(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(EditorWindow, RefusesAScreenshotWithoutFile) {
  ShowRun run = Show({"--screenshot"});
  EXPECT_NE(run.status, 0);
}

}  // namespace
