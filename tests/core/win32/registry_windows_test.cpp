// The settings key in the registry of the test's Wine prefix: the key RegistryOpen makes, the
// registry types and sizes of what is written, and a key that can't be opened. The key is
// removed before and after the program so that no other run sees what these tests write.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <string>

#include "core/registry.h"

namespace {

constexpr const char* kKey = "Software\\Velmora\\Zel-88";

class FreshKey : public testing::Environment {
 public:
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
};
testing::Environment* const gFreshKey = testing::AddGlobalTestEnvironment(new FreshKey);

bool KeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The value's type and bytes as the registry holds them.
std::pair<DWORD, std::string> Raw(const char* name) {
  char data[2048];
  DWORD type = 0, size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size) !=
      ERROR_SUCCESS)
    return {REG_NONE, ""};
  return {type, std::string(data, size)};
}

}  // namespace

TEST(WindowsRegistry, OpenCreatesTheKeyAndValuesHaveRegistryTypes) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
  ASSERT_FALSE(KeyExists());
  RegistryOpen("Zel-88");
  EXPECT_TRUE(KeyExists());
  EXPECT_STREQ(RegistryReadStr("InstallDir", "").GetPtr(), "");

  RegistryWriteStr("InstallDir", "abc");
  EXPECT_EQ(Raw("InstallDir"), std::make_pair(DWORD{REG_SZ}, std::string("abc\0", 4)));
  RegistryWriteLong("InstallDir", -2);
  EXPECT_EQ(Raw("InstallDir"), std::make_pair(DWORD{REG_DWORD}, std::string("\xFE\xFF\xFF\xFF")));
  EXPECT_EQ(RegistryReadLong("InstallDir", 0), -2);
  RegistryRemove("InstallDir");
  EXPECT_EQ(Raw("InstallDir").first, DWORD{REG_NONE});

  // A value written by someone else, in the registry's own way, reads as the plug-in's.
  const char folder[] = "C:\\Program Files\\Zel-88";
  RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "Zel88fx", REG_SZ, folder, sizeof folder);
  EXPECT_STREQ(RegistryReadStr("Zel88fx", "").GetPtr(), folder);
}

TEST(WindowsRegistry, AKeyThatCannotBeOpenedGivesDefaultsAndKeepsNothing) {
  RegistryOpen(std::string(300, 'k').c_str());  // longer than a key name may be
  EXPECT_TRUE(gRegistryKey.IsEmpty());
  RegistryWriteStr("InstallDir", "lost");
  RegistryWriteLong("Voices", 3);
  EXPECT_STREQ(RegistryReadStr("InstallDir", "d").GetPtr(), "d");
  EXPECT_EQ(RegistryReadLong("Voices", 5), 5);
  RegistryOpen("Zel-88");
  EXPECT_EQ(Raw("InstallDir").first, DWORD{REG_NONE});
}

TEST(WindowsRegistry, TextsOutsideTheAnsiCodePageKeepEveryCharacter) {
  RegistryOpen("Zel-88");
  const char folder[] = "C:\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x9C\x93\\Zel88fx";
  const wchar_t wide[] = L"C:\\\x65E5\x672C\x8A9E \x2713\\Zel88fx";
  RegistryWriteStr("Zel88fx", folder);
  wchar_t stored[64] = {};
  DWORD type = 0, size = sizeof stored;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Velmora\\Zel-88", L"Zel88fx", RRF_RT_ANY,
                         &type, stored, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD{REG_SZ});
  EXPECT_EQ(std::wstring(stored, size / sizeof(wchar_t)), std::wstring(wide, std::size(wide)));
  EXPECT_STREQ(RegistryReadStr("Zel88fx", "").GetPtr(), folder);

  // One written by someone else in UTF-16 reads as the same UTF-8.
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Velmora\\Zel-88", L"InstallDir", REG_SZ, wide,
                  sizeof wide);
  EXPECT_STREQ(RegistryReadStr("InstallDir", "").GetPtr(), folder);
  RegistryRemove("InstallDir");
  RegistryRemove("Zel88fx");
}
