// The settings file: its text form, where it lives, and how it is read and written.
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_folder.h"

using platform::FileSettingsStore;
using platform::SettingValue;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

SettingValue Str(const std::string& text) {
  return {platform::kSettingString, text + '\0'};
}

}  // namespace

TEST(SettingsText, ValuesSurviveTheTextForm) {
  platform::SettingMap values = {
      {"InstallDir", Str("/home/a b/.vst")},
      {"tab\tname", Str("line\nbreak\\and\x01")},
      {"unterminated", {platform::kSettingString, "abc"}},
      {"count", {platform::kSettingDword, std::string("\xFF\xFF\xFF\xFF", 4)}},
      {"short", {platform::kSettingDword, std::string("\x01\x02", 2)}},
      {"blob", {platform::kSettingBinary, std::string("\0\x80z", 3)}},
      {"empty", Str("")},
      {"#hash", Str("not a comment")},
  };
  std::string text = platform::EncodeSettings(values);
  EXPECT_EQ(platform::DecodeSettings(text), values);
  EXPECT_NE(text.find("count\tdword\t-1\n"), std::string::npos);
  EXPECT_NE(text.find("InstallDir\tsz\t/home/a b/.vst\n"), std::string::npos);
}

TEST(SettingsText, BrokenLinesAreSkipped) {
  auto values = platform::DecodeSettings(
      "# comment\n"
      "good\tsz\tyes\n"
      "notype\n"
      "badnumber\tdword\t12x\n"
      "toolarge\tdword\t4294967296\n"
      "badescape\tsz\t\\q\n"
      "unknown\tfloat\t1.0\n"
      "Mixed\tdword\t7\r\n");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values["good"], Str("yes"));
  EXPECT_EQ(values["mixed"].bytes, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(values.find("MIXED")->first, "Mixed");
}

class SettingsFile : public ::testing::Test {
 protected:
  ScratchFolder home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", home.path.c_str()};
  FileSettingsStore store;
  std::string file = home / "Velmora/Zel-88.conf";
};

TEST_F(SettingsFile, LivesInTheConfigHomeWithAPrivateFolder) {
  EXPECT_EQ(store.FileFor("Zel-88"), file);
  ASSERT_TRUE(store.OpenKey("Zel-88"));
  struct stat st;
  ASSERT_EQ(stat((home / "Velmora").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFile, FallsBackToHomeConfig) {
  ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv fakeHome("HOME", home.path.c_str());
  EXPECT_EQ(store.FileFor("Zel-88"), home / ".config/Velmora/Zel-88.conf");
}

TEST_F(SettingsFile, HomeFromTheUserDatabaseWhenHomeIsUnset) {
  ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  passwd* user = getpwuid(getuid());
  ASSERT_TRUE(user);
  EXPECT_EQ(store.FileFor("Zel-88"), std::string(user->pw_dir) + "/.config/Velmora/Zel-88.conf");
}

TEST_F(SettingsFile, MissingFoldersAboveTheConfigHomeAreMade) {
  std::string deep = home / "a/b/config";
  ScopedEnv deeper("XDG_CONFIG_HOME", deep.c_str());
  ASSERT_TRUE(store.OpenKey("Zel-88"));
  ASSERT_TRUE(store.Write("Zel-88", "InstallDir", Str("/x")));
  EXPECT_EQ(store.Read("Zel-88", "InstallDir"), Str("/x"));
  EXPECT_TRUE(std::filesystem::exists(deep + "/Velmora/Zel-88.conf"));
}

TEST_F(SettingsFile, ALinkedFileStaysALinkAndItsTargetIsWritten) {
  ASSERT_TRUE(store.OpenKey("Zel-88"));
  home.WriteFile("dotfiles/Zel-88.conf", "");
  std::filesystem::create_symlink("../dotfiles/Zel-88.conf", file);
  ASSERT_TRUE(store.Write("Zel-88", "InstallDir", Str("/linked")));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_NE(ReadAll(home / "dotfiles/Zel-88.conf").find("/linked"), std::string::npos);
  EXPECT_EQ(store.Read("Zel-88", "InstallDir"), Str("/linked"));
}

TEST_F(SettingsFile, RefusesProductsThatAreNoFileName) {
  for (const char* product : {"", ".", "..", "a/b"})
    EXPECT_FALSE(store.OpenKey(product)) << product;
}

TEST_F(SettingsFile, WritesReadsAndRemovesCaseInsensitively) {
  ASSERT_TRUE(store.OpenKey("Zel-88"));
  EXPECT_FALSE(store.Read("Zel-88", "InstallDir"));
  ASSERT_TRUE(store.Write("Zel-88", "InstallDir", Str("/x")));
  ASSERT_TRUE(store.Write("Zel-88", "INSTALLDIR", Str("/y")));
  EXPECT_EQ(store.Read("Zel-88", "installdir"), Str("/y"));
  EXPECT_EQ(ReadAll(file).find("/x"), std::string::npos);
  EXPECT_NE(ReadAll(file).find("INSTALLDIR\tsz\t/y\n"), std::string::npos);
  ASSERT_TRUE(store.Remove("Zel-88", "InstallDir"));
  EXPECT_FALSE(store.Read("Zel-88", "InstallDir"));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(home / "Velmora"))
    files += e.path().filename().string().find(".tmp") == std::string::npos ? 0 : 1;
  EXPECT_EQ(files, 0);
}

TEST_F(SettingsFile, ABrokenFileReadsAsMissingValues) {
  ASSERT_TRUE(store.OpenKey("Zel-88"));
  home.WriteFile("Velmora/Zel-88.conf", std::string("\0\xFF garbage\n\t\t\n", 14));
  EXPECT_FALSE(store.Read("Zel-88", "InstallDir"));
  ASSERT_TRUE(store.Write("Zel-88", "InstallDir", Str("/z")));
  EXPECT_EQ(store.Read("Zel-88", "InstallDir"), Str("/z"));
}

TEST(MemorySettings, InstallsItselfAndFailsOpenOnRequest) {
  platform::ISettingsStore* before = &platform::ActiveSettingsStore();
  {
    platform::MemorySettingsStore fake;
    EXPECT_EQ(&platform::ActiveSettingsStore(), &fake);
    EXPECT_FALSE(fake.Write("P", "a", Str("1")));  // no key yet
    ASSERT_TRUE(fake.OpenKey("P"));
    ASSERT_TRUE(fake.Write("P", "A", Str("1")));
    EXPECT_EQ(fake.Read("P", "a"), Str("1"));
    fake.failOpen = true;
    EXPECT_FALSE(fake.OpenKey("Q"));
  }
  EXPECT_EQ(&platform::ActiveSettingsStore(), before);
}
