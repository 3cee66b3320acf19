// File names on Windows: both separators read, the program folder from the module's own path,
// the temporary folder, and entries found only under their exact name.
#include <gtest/gtest.h>
#include <windows.h>
#undef CopyMemory  // a macro of windows.h; the core has a function of that name

#include <fstream>
#include <string>

#include "core/ifilename.h"

namespace {

std::string S(const TStr& s) {
  return s.GetPtr();
}

}  // namespace

TEST(WindowsFolders, ProgramAndTemporaryFolders) {
  char module[1024];
  DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
  ASSERT_GT(n, 0u);
  std::string path(module, n);
  EXPECT_EQ(S(ProgramFolder()->GetFolder()), path.substr(0, path.find_last_of('\\')));
  EXPECT_EQ(S(ProgramFolder()->GetFullName()), path.substr(0, path.find_last_of('\\')));

  char temp[1024];
  n = GetTempPathA(sizeof temp, temp);
  ASSERT_GT(n, 1u);
  EXPECT_EQ(S(TempFolder()->GetFolder()), std::string(temp, n - 1));  // without its "\"
}

TEST(WindowsFolders, EntriesExistUnderTheirExactNameWithEitherSeparator) {
  std::string folder =
      S(TempFolder()->GetFolder()) + "\\zel88-names-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  std::ofstream(folder + "\\Bass.z8p") << "x";
  EPtr<IFileName> name;
  const struct {
    std::string path;
    bool exists;
  } cases[] = {{folder + "\\Bass.z8p", true},
               {folder + "/Bass.z8p", true},
               {folder + "\\bass.Z8P", true},
               {folder + "\\B*.z8p", false},
               {folder + "\\Bas?.z8p", false},
               {folder + "\\Lead.z8p", false},
               {folder, true}};
  for (const auto& c : cases) {
    name->SetFullName(c.path.c_str());
    EXPECT_EQ(name->Exists(), c.exists) << c.path;
  }
  name->SetFullName((folder + "\\Bass.z8p").c_str());
  name->Delete();
  EXPECT_FALSE(name->Exists());
  RemoveDirectoryA(folder.c_str());
}
