// The file walk on temporary trees: its exact order, missing folders, folders named like files,
// the end of the walk and the depth cap.
#include "core/ifilesearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/temp_folder.h"

namespace {

// Every answer of the walk as text until it has finished: "folder|name|kind" or "false".
std::string Walk(const std::string& folder, FileKind kind, int limit = 1000) {
  EPtr<IFileName> start;
  start.Get()->SetFolder(folder.c_str());
  start.Get()->SetKind(kind);
  EPtr<IFileSearch> search(NewFileSearch(start.Get(), 0));
  EPtr<IFileName> out;
  std::string log;
  int folders = 0, falses = 0;
  while (limit-- > 0 && falses <= folders) {
    if (search.Get()->Next(out.Get())) {
      if (out.Get()->GetFolder().IsEmpty()) ++folders;
      log += std::string(out.Get()->GetFolder().GetPtr()) + "|" +
             out.Get()->GetName(false).GetPtr() + "|" + std::to_string(out.Get()->GetKind()) + "\n";
    } else {
      ++falses;
      log += "false\n";
    }
  }
  return log;
}

}  // namespace

TEST(FileSearch, SubfoldersFirstThenMatchingEntries) {
  ScratchFolder t;
  t.WriteFile("A/a.z8p", "");
  t.WriteFile("A/b.txt", "");
  t.WriteFile("A/C.Z8P", "");
  t.WriteFile("A/S/x.z8p", "");
  t.WriteFile("A/T/U/y.z8p", "");
  std::string a = t / "A";
  EXPECT_EQ(Walk(a, kFileKindProgram), "|S|0\n" + a + "/S|x|9\nfalse\n" + "|T|0\n|U|0\n" + a +
                                           "/T/U|y|9\nfalse\nfalse\n" + a + "|C|9\n" + a +
                                           "|a|9\nfalse\n");
}

TEST(FileSearch, SubfoldersNamedLikeFilesAndLinks) {
  ScratchFolder t;
  t.WriteFile("A/Lead.z8b", "");
  std::filesystem::create_directories(t / "A/Old.z8b");
  std::filesystem::create_directories(t / "A/notes.txt");
  std::filesystem::create_directory_symlink(t / "A/notes.txt", t / "A/link");
  std::string a = t / "A";
  EXPECT_EQ(Walk(a, kFileKindBank),
            "|Old|10\nfalse\n|notes.txt|0\nfalse\n" + a + "|Lead|10\n" + a + "|Old|10\nfalse\n");
}

TEST(FileSearch, KindsWithoutExtensionListNamesWithoutADot) {
  ScratchFolder t;
  t.WriteFile("A/plain", "");
  t.WriteFile("A/dotted.z8p", "");
  std::string a = t / "A";
  EXPECT_EQ(Walk(a, kFileKindAnyFile), a + "|plain|0\nfalse\n");
}

TEST(FileSearch, AMissingFolderAnswersFalseAndTheFinishedWalkStaysFinished) {
  ScratchFolder t;
  EPtr<IFileName> start, out;
  start.Get()->SetFolder((t / "missing").c_str());
  EPtr<IFileSearch> search(NewFileSearch(start.Get(), 0));
  EXPECT_FALSE(search.Get()->Next(out.Get()));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(search.Get()->Next(out.Get()));
}

TEST(FileSearch, TheStartFolderIsNoSoundFile) {
  ScratchFolder t;
  t.WriteFile("A/x", "");
  EPtr<IFileName> start;
  start.Get()->SetFolder((t / "A").c_str());  // kind 0: the content test looks at the folder
  EXPECT_NO_THROW({ EPtr<IFileSearch> search(NewFileSearch(start.Get(), 0)); });
  EXPECT_EQ(start.Get()->GetKind(), kFileKindNone);
}

TEST(FileSearch, NeverDescendsPastTheLastLevel) {
  ScratchFolder t;
  std::string deep = t / "d";
  for (int i = 0; i < 105; ++i) deep += "/d";
  std::filesystem::create_directories(deep);
  std::string log = Walk(t / "d", kFileKindProgram, 100000);
  int folders = 0, falses = 0;
  for (size_t at = 0; (at = log.find("|d|", at)) != std::string::npos; ++at) ++folders;
  for (size_t at = 0; (at = log.find("false", at)) != std::string::npos; ++at) ++falses;
  EXPECT_EQ(folders, 99);  // the start folder and 99 levels below it
  EXPECT_EQ(falses, 100);
}
