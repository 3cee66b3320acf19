// The settings key on a settings file in a temporary config home, and on the fake store.
#include "core/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/settings_store.h"
#include "platform/temp_folder.h"

namespace {

std::string S(const TStr& s) {
  return s.GetPtr();
}

}  // namespace

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { RegistryOpen("Zel-88"); }
  void Store(const char* name, uint32_t type, const std::string& bytes) {
    ASSERT_TRUE(platform::ActiveSettingsStore().Write("Zel-88", name, {type, bytes}));
  }
  ScratchFolder home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", home.path.c_str()};
};

TEST_F(Registry, OpenCreatesTheKeyAndMissingValuesGiveTheDefault) {
  EXPECT_STREQ(gRegistryKey.GetPtr(), "Zel-88");
  EXPECT_TRUE(std::filesystem::is_directory(home / "Velmora"));
  EXPECT_EQ(S(RegistryReadStr("InstallDir", "")), "");
  EXPECT_EQ(RegistryReadLong("Voices", 5), 5);
}

TEST_F(Registry, StringsAreStoredWithTheirTerminator) {
  RegistryWriteStr("InstallDir", "abc");
  auto v = platform::ActiveSettingsStore().Read("Zel-88", "installdir");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, platform::kSettingString);
  EXPECT_EQ(v->bytes, std::string("abc\0", 4));
  EXPECT_EQ(S(RegistryReadStr("INSTALLDIR", "x")), "abc");
}

TEST_F(Registry, StringsUpToTheReadBuffer) {
  std::string longest(1024, 'a');
  RegistryWriteStr("s", longest.c_str());
  EXPECT_EQ(S(RegistryReadStr("s", "d")), longest);
  RegistryWriteStr("s", (longest + "b").c_str());
  EXPECT_EQ(S(RegistryReadStr("s", "d")), "d");
  struct {
    std::string bytes;
    const char* read;
  } raw[] = {{"abc", "abc"},                     // no terminator: the bytes as stored
             {std::string(1024, 'u'), nullptr},  // fits with room for a terminator
             {std::string(1025, 'u'), "d"},      // fills the buffer, no terminator
             {std::string("ab\0cd", 5), "ab"}};
  for (auto& c : raw) {
    Store("raw", platform::kSettingString, c.bytes);
    EXPECT_EQ(S(RegistryReadStr("raw", "d")), c.read ? c.read : c.bytes) << c.bytes.size();
  }
}

TEST_F(Registry, LongValuesMustBeFourBytes) {
  RegistryWriteLong("n", -2);
  EXPECT_EQ(RegistryReadLong("n", 7), -2);
  struct {
    std::string bytes;
    int32_t read;
  } raw[] = {{std::string("\x01\x02", 2), 7},
             {std::string("\x01\0\0\0\0", 5), 7},
             {"", 7},
             {std::string("\x01\0\0\0", 4), 1}};
  for (auto& c : raw) {
    Store("n", platform::kSettingDword, c.bytes);
    EXPECT_EQ(RegistryReadLong("n", 7), c.read) << c.bytes.size();
  }
}

TEST_F(Registry, PointsAndAreasFallBackPerCoordinate) {
  RegistryWritePnt("Pos", {3, 4});
  EXPECT_EQ(RegistryReadPnt("Pos", {0, 0}), (TPnt{3, 4}));
  RegistryRemove("PosY");
  EXPECT_EQ(RegistryReadPnt("Pos", {9, 9}), (TPnt{3, 9}));
  RegistryWriteArea("Win", {1, 2, 3, 4});
  EXPECT_EQ(RegistryReadArea("Win", {}), (TArea{1, 2, 3, 4}));
  RegistryRemove("WinX1");
  EXPECT_EQ(RegistryReadArea("Win", {9, 9, 9, 9}), (TArea{1, 2, 9, 4}));
}

TEST_F(Registry, WritingALongOverAStringReplacesIt) {
  RegistryWriteStr("v", "text");
  RegistryWriteLong("v", 12);
  auto v = platform::ActiveSettingsStore().Read("Zel-88", "v");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, platform::kSettingDword);
  EXPECT_EQ(RegistryReadLong("v", 0), 12);
}

TEST(RegistryClosed, AFailedOpenGivesDefaultsAndWritesNothing) {
  platform::MemorySettingsStore store;
  store.failOpen = true;
  RegistryOpen("Zel-88");
  EXPECT_TRUE(gRegistryKey.IsEmpty());
  RegistryWriteStr("InstallDir", "x");
  RegistryWriteLong("n", 1);
  EXPECT_EQ(S(RegistryReadStr("InstallDir", "d")), "d");
  EXPECT_EQ(RegistryReadLong("n", 5), 5);
  EXPECT_TRUE(store.keys.empty());
  store.failOpen = false;
  RegistryOpen("Zel-88");
  RegistryWriteStr("InstallDir", "x");
  EXPECT_EQ(S(RegistryReadStr("InstallDir", "d")), "x");
}
