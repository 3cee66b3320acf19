// The artwork's export for the Windows module (artdump --resources): a resource script that
// names every bitmap once under its id, and BMP files that hold exactly the pixels the artwork
// draws for Windows (the about screen names the system).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "editor/artwork.h"
#include "gui/bmp_file.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The script's lines "ID BITMAP "path"" by id; an id named twice counts as a failure.
std::map<int32_t, std::string> ScriptEntries(const std::string& path, int* duplicates) {
  std::map<int32_t, std::string> entries;
  std::ifstream script(path);
  std::string line;
  while (std::getline(script, line)) {
    std::istringstream words(line);
    int32_t id = 0;
    std::string kind, file;
    if (!(words >> id >> kind) || kind != "BITMAP") continue;
    std::getline(words >> std::ws, file);
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
      file = file.substr(1, file.size() - 2);
    *duplicates += entries.count(id) ? 1 : 0;
    entries[id] = file;
  }
  return entries;
}

}  // namespace

TEST(ArtworkResources, ScriptNamesEveryBitmapAsABmpOfItsPixels) {
  const std::string tool = std::string(ZEL88_BINARY_DIR) + "/artdump";
  if (!Exists(tool)) GTEST_SKIP() << "artdump is not built";
  const std::string out = std::string(ZEL88_BINARY_DIR) + "/artdump-resources";
  ASSERT_EQ(std::system((tool + " --resources " + out + " > /dev/null").c_str()), 0);
  int duplicates = 0;
  const auto entries = ScriptEntries(out + "/bitmaps.rc", &duplicates);
  EXPECT_EQ(duplicates, 0);
  ASSERT_EQ(entries.size(), static_cast<size_t>(kZ8ArtworkCount));
  gArtworkSystem = "Windows";  // this process draws what the Windows module shows
  ASSERT_TRUE(RegisterArtwork());
  for (int32_t i = 0; i < kZ8ArtworkCount; ++i) {
    const Z8ArtworkResource& r = kZ8Artwork[i];
    SCOPED_TRACE(r.id);
    ASSERT_TRUE(entries.count(r.id));
    BmpPixels file;
    ASSERT_TRUE(ReadBmpFile(entries.at(r.id), &file));
    ASSERT_EQ(file.width, r.width);
    ASSERT_EQ(file.height, r.height);
    CImage* drawn = CBitmap::resourceImage(r.id);
    ASSERT_NE(drawn, nullptr);
    int32_t differing = 0;
    for (int32_t y = 0; y < r.height; ++y)
      for (int32_t x = 0; x < r.width; ++x) differing += file.at(x, y) != ImagePixel(drawn, x, y);
    EXPECT_EQ(differing, 0);
  }
}
