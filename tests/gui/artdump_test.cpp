// Runs the artwork dump tool of the build: every bitmap is drawn at its size and frame count,
// its probes (knob pointers, lit switch LEDs, digit segments, the panel colour under every
// control) pass, and the composed panel is written in both sizes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

TEST(ArtDump, WritesEveryBitmapAndBothPanelsAndItsChecksPass) {
  const std::string tool = std::string(ZEL88_BINARY_DIR) + "/artdump";
  if (!FileExists(tool)) GTEST_SKIP() << "artdump is not built";
  const std::string out = std::string(ZEL88_BINARY_DIR) + "/artdump-out";
  int status = std::system((tool + " " + out + " > /dev/null").c_str());
  ASSERT_EQ(status, 0);
  for (const char* file :
       {"panel_large.png", "panel_small.png", "about_screen.png", "10000_panel.png",
        "10005_knob_black.png", "10027_key_top_c.png", "11000_about.png"})
    EXPECT_TRUE(FileExists(out + "/" + file)) << file;
}
