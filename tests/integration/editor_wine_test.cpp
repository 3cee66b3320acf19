// The Windows editor under Wine against the Linux one: `z8host.exe show` opens ZEL-88.dll's
// panel in both sizes, resizes and closes without a Wine error, and its screenshots hold the
// pixels of the Linux panel's screenshots in every control's rectangle and everywhere else; only
// the name field's text may differ, by its font. The Windows build is the one that
// ZEL88_WINDOWS_BUILD names: each Windows build's tests run this test of the Linux build so.
// Skipped without it, an X display or Wine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/layout.h"
#include "gui/gui_types.h"
#include "show_run.h"

namespace {

constexpr uint32_t kNameFieldBack = 0x320000;

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += " " + Quoted(w);
  return line;
}

struct Screens {
  std::string large, small;
};

class EditorUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("ZEL88_WINDOWS_BUILD");
    if (!build || !*build) GTEST_SKIP() << "no Windows build named (a Windows build runs this)";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (RunCommand("command -v wine").status != 0) GTEST_SKIP() << "no Wine";
    windowsBuild = build;
    if (!Exists(windowsBuild + "/z8host.exe") || !Exists(windowsBuild + "/ZEL-88.dll"))
      GTEST_SKIP() << "no Windows build in " << windowsBuild;
  }

  // z8host.exe show under Wine, in the prefix of the Windows build, through the build's runner
  // of Windows programs; Wine's errors are printed, its notes of unimplemented functions not.
  ShowRun WineShow(const std::vector<std::string>& args) {
    ShowRun run = RunCommand("WINEPREFIX=" + Quoted(windowsBuild + "/wine-prefix") +
                             " WINEDEBUG=fixme-all WINEDLLOVERRIDES=mscoree,mshtml= sh " +
                             Quoted(std::string(ZEL88_SOURCE_DIR) + "/cmake/wine-run.sh") + " " +
                             Quoted(windowsBuild + "/z8host.exe") + " show " +
                             Quoted(windowsBuild + "/ZEL-88.dll") + Joined(args));
    std::erase(run.output, '\r');  // Windows programs end their lines with CR LF
    return run;
  }

  // Both sizes of program 3, from Linux (PNG) and from Windows (BMP).
  void TakeScreens(Screens* linux, Screens* windows) {
    *linux = {scratch.File("large.png"), scratch.File("small.png")};
    *windows = {scratch.File("large.bmp"), scratch.File("small.bmp")};
    ASSERT_EQ(Show({"--program", "3", "--screenshot", linux->large}).status, 0);
    ASSERT_EQ(Show({"--program", "3", "--small", "--screenshot", linux->small}).status, 0);
    ShowRun large = WineShow({"--program", "3", "--screenshot", windows->large});
    ASSERT_EQ(large.status, 0) << large.output;
    EXPECT_TRUE(Has(large.output, "opened 760x370\n")) << large.output;
    EXPECT_TRUE(Has(large.output, "screenshot " + windows->large + " 760x370\n")) << large.output;
    ShowRun small = WineShow({"--program", "3", "--small", "--screenshot", windows->small});
    ASSERT_EQ(small.status, 0) << small.output;
    EXPECT_TRUE(Has(small.output, "opened 760x370\nresized to 760x245\n")) << small.output;
    EXPECT_TRUE(Has(small.output, "screenshot " + windows->small + " 760x245\n")) << small.output;
    for (const ShowRun* run : {&large, &small}) {
      EXPECT_TRUE(Has(run->output, "closed\n")) << run->output;
      EXPECT_FALSE(Has(run->output, "err:")) << run->output;
    }
  }

  std::string windowsBuild;
  ScratchFolder scratch;
  ScopedEnv headless{"ZEL88_HEADLESS", "1"};
  ScopedEnv configHome{"XDG_CONFIG_HOME", scratch.Path()};
};

bool Inside(const CRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int32_t Differing(const BmpPixels& a, const BmpPixels& b, const CRect& r) {
  int32_t n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

// Text on the name field's back colour: pixels that are neither the back colour nor black.
int32_t TextPixels(const BmpPixels& image, const CRect& r) {
  int32_t n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x)
      n += image.at(x, y) != kNameFieldBack && ((image.at(x, y) >> 16) & 0xFF) > 0x60;
  return n;
}

// Compares one size: every control's rectangle, then every pixel but the name field's.
void ExpectSamePanel(const BmpPixels& linux, const BmpPixels& windows, int32_t height) {
  ASSERT_EQ(linux.width, kPanelWidth);
  ASSERT_EQ(linux.height, height);
  ASSERT_EQ(windows.width, kPanelWidth);
  ASSERT_EQ(windows.height, height);
  CRect nameField;
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    const CRect r(e.x, e.y, e.x + e.width, e.y + e.height);
    if (r.bottom > height) continue;  // wheels of the large size
    if (e.kind == Z8ControlKind::kNameField) {
      nameField = r;
      EXPECT_GT(TextPixels(linux, r), 20) << "the Linux name field shows its text";
      EXPECT_GT(TextPixels(windows, r), 20) << "the Windows name field shows its text";
      continue;
    }
    EXPECT_EQ(Differing(linux, windows, r), 0) << "control " << e.tag << " at " << e.x << "," << e.y
                                               << " of the " << height << "-pixel panel";
  }
  int32_t elsewhere = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < kPanelWidth; ++x)
      if (!Inside(nameField, x, y)) elsewhere += linux.at(x, y) != windows.at(x, y);
  EXPECT_EQ(elsewhere, 0) << "pixels outside the name field of the " << height << "-pixel panel";
}

TEST_F(EditorUnderWine, ShowsThePanelOfLinuxInBothSizes) {
  Screens linux, windows;
  ASSERT_NO_FATAL_FAILURE(TakeScreens(&linux, &windows));
  BmpPixels windowsLarge, windowsSmall;
  ASSERT_TRUE(ReadBmpFile(windows.large, &windowsLarge));
  ASSERT_TRUE(ReadBmpFile(windows.small, &windowsSmall));
  ExpectSamePanel(ReadPng(linux.large), windowsLarge, kPanelHeightLarge);
  ExpectSamePanel(ReadPng(linux.small), windowsSmall, kPanelHeightSmall);
}

}  // namespace
