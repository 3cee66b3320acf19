// The editor in a real X11 window: `z8host show` opens the module's panel in a top-level
// window, takes a screenshot, follows the panel's resize to the small size and closes without
// an X error. Skipped when there is no X display.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "module_fixture.h"

namespace {

struct ShowRun {
  int status = -1;
  std::string output;
};

ShowRun Show(const std::vector<std::string>& args) {
  std::string command = "'" + BinaryPath("z8host") + "' show '" + Zel88ModulePath() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  ShowRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct Png {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

Png ReadPng(const std::string& path) {
  Png png;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        png.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(s);
  return png;
}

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

  const Png big = ReadPng(large);
  const Png little = ReadPng(small);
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
