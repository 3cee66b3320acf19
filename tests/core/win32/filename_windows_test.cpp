// File names on Windows: both separators read, the program folder from the module's own path,
// the temporary folder, entries found only under their exact name, and files in folders outside
// the ANSI code page and deeper than MAX_PATH.
#include <gtest/gtest.h>
#include <windows.h>
#undef CopyMemory  // a macro of windows.h; the core has a function of that name

#include <fstream>
#include <string>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "core/ifilesearch.h"
#include "platform/win32/wide_text.h"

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

TEST(WindowsFolders, FilesInFoldersOfAnyNameAndLength) {
  const std::string root =
      S(TempFolder()->GetFolder()) + "\\zel88-wide-" + std::to_string(GetCurrentProcessId());
  std::string deep = root;
  while (deep.size() < 300) deep += "\\" + std::string(50, 'd');
  const std::string unicode = root + "\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x9C\x93";
  std::vector<std::string> made;
  for (size_t at = root.size(); at != std::string::npos; at = deep.find('\\', at + 1))
    made.push_back(deep.substr(0, at));
  made.push_back(deep);
  made.push_back(unicode);
  for (const std::string& folder : made)
    ASSERT_TRUE(CreateDirectoryW(platform::WidePath(folder).c_str(), nullptr)) << folder;

  for (const std::string& folder : {unicode, deep}) {
    SCOPED_TRACE(folder);
    EPtr<IFileName> name, moved;
    name->SetFolder(folder.c_str());
    name->SetName("Bass \xE2\x9C\x93");
    name->SetKind(kFileKindProgram);
    EPtr<IFile> file;
    ASSERT_TRUE(file->OpenWrite(name.Get()));
    *file.Get() << int32_t{255};
    file->Close();
    EXPECT_TRUE(name->Exists());
    EXPECT_EQ(name->GetKind(), kFileKindProgram);

    // Listed under its own name, and renamed within the folder.
    EPtr<IFileName> start, found;
    start->SetFolder(folder.c_str());
    start->SetKind(kFileKindProgram);
    EPtr<IFileSearch> search(NewFileSearch(start.Get(), 0));
    ASSERT_TRUE(search->Next(found.Get()));
    EXPECT_EQ(S(found->GetFullName()), S(name->GetFullName()));
    moved->SetFolder(folder.c_str());
    moved->SetName("Lead");
    moved->SetKind(kFileKindProgram);
    const std::string old = S(name->GetFullName());
    name->Rename(moved.Get());  // the name follows its file
    EXPECT_EQ(S(name->GetFullName()), S(moved->GetFullName()));
    EPtr<IFileName> before;
    before->SetFullName(old.c_str());
    EXPECT_FALSE(before->Exists());
    ASSERT_TRUE(file->OpenRead(moved.Get()));
    int32_t version = 0;
    *file.Get() >> version;
    EXPECT_EQ(version, 255);
    file->Close();
    moved->Delete();
    EXPECT_FALSE(moved->Exists());
  }
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
    EXPECT_TRUE(RemoveDirectoryW(platform::WidePath(*folder).c_str())) << *folder;
}
