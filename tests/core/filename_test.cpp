// File names: parsing and composing, stream form, equality, kind by content, the file-system
// operations, the dialogs (through the fake dialog service) and the well-known folders.
#include "core/ifilename.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "byte_stream.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/temp_folder.h"

namespace {

std::string S(const TStr& s) {
  return s.GetPtr();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(FileName, ParseAndComposeBack) {
  struct {
    const char* text;
    const char* folder;
    const char* name;
    FileKind kind;
    const char* full;
  } cases[] = {
      {"/s/Bass.z8p", "/s", "Bass", 9, "/s/Bass.z8p"},
      {"/s/Bass.Z8B", "/s", "Bass", 10, "/s/Bass.Z8B"},  // the spelling found is kept
      {"/s/Bass.txt", "/s/Bass.txt", "", 0, "/s/Bass.txt"},
      {"/s/", "/s", "", 0, "/s"},
      {"Bass.z8m", "", "Bass", 13, "Bass.z8m"},
      {"Bass", "", "Bass", 0, "Bass"},
      {"/s\\Sub/Bass.z8f", "/s\\Sub", "Bass", 11, "/s\\Sub/Bass.z8f"},
#ifdef _WIN32
      {"a\\b\\Bass.z8p", "a\\b", "Bass", 9, "a\\b/Bass.z8p"},
#else
      // On Linux "\\" belongs to the name.
      {"a\\b\\Bass.z8p", "", "a\\b\\Bass", 9, "a\\b\\Bass.z8p"},
      {"/d/a\\b.z8b", "/d", "a\\b", 10, "/d/a\\b.z8b"},
#endif
      {"/My.Sounds/Bass", "/My.Sounds/Bass", "", 0, "/My.Sounds/Bass"},
      {"Bass.z8p.bak", "", "Bass.z8p.bak", 0, "Bass.z8p.bak"},
      {"/Bass.z8a", "/", "Bass", 12, "/Bass.z8a"},
      {"C:Bass.z8a", "", "C:Bass", 12, "C:Bass.z8a"},
  };
  for (auto& c : cases) {
    TStr folder, name;
    FileKind kind = -1;
    ParseFullName(c.text, folder, name, kind);
    EXPECT_EQ(S(folder), c.folder) << c.text;
    EXPECT_EQ(S(name), c.name) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EPtr<IFileName> f;
    f.Get()->SetFullName(c.text);
    EXPECT_EQ(S(f.Get()->GetFullName()), c.full) << c.text;
  }
}

TEST(FileName, ComposeFromParts) {
  EPtr<IFileName> f;
  f.Get()->SetFolder("/s");
  f.Get()->SetName("Bass");
  struct {
    FileKind kind;
    const char* full;
  } cases[] = {{9, "/s/Bass.z8p"}, {15, "/s/Bass"}, {0, "/s/Bass"}, {4, "/s/Bass.wav"}};
  for (auto& c : cases) {
    f.Get()->SetKind(c.kind);
    EXPECT_EQ(S(f.Get()->GetFullName()), c.full);
  }
  f.Get()->SetName("");
  EXPECT_EQ(S(f.Get()->GetFullName()), "/s");
  struct {
    const char* in;
    const char* kept;
  } folders[] = {{"/s//", "/s/"},
#ifdef _WIN32
                 {"/s\\", "/s"},
#else
                 {"/s\\", "/s\\"},
#endif
                 {"/s/", "/s"},
                 {"/", "/"}};
  for (auto& c : folders) {
    f.Get()->SetFolder(c.in);
    EXPECT_EQ(S(f.Get()->GetFolder()), c.kept) << c.in;
  }
}

TEST(FileName, SettingANewNameDropsTheFoundSpelling) {
  EPtr<IFileName> f;
  f.Get()->SetFullName("/s/Bass.Z8P");
  f.Get()->SetName("Lead");
  EXPECT_EQ(S(f.Get()->GetFullName()), "/s/Lead.z8p");
}

TEST(FileName, StreamForm) {
  ByteStream out;
  EPtr<IFileName> f;
  f.Get()->SetFolder("/s");
  f.Get()->SetName("Bass");
  f.Get()->SetKind(9);
  f.Get()->Write(out);
  ByteStream expected;
  expected << TStr("/s") << TStr("Bass.z8p") << int32_t{9};
  EXPECT_EQ(out.bytes, expected.bytes);

  struct {
    const char* folder;
    const char* name;
    int32_t stored;
    const char* keptFolder;
    FileKind kind;
  } cases[] = {{"/s/", "Bass.z8p", 12, "/s", 9},
               {"/s", "Bass", 15, "/s", 0},
               {"/s", "Bass", 4, "/s", 4},
               {"/s", "Bass", 20, "/s", 0}};
  for (auto& c : cases) {
    ByteStream in;
    in << TStr(c.folder) << TStr(c.name) << c.stored;
    EPtr<IFileName> r;
    r.Get()->Read(in);
    EXPECT_EQ(S(r.Get()->GetFolder()), c.keptFolder);
    EXPECT_EQ(S(r.Get()->GetName(false)), "Bass");
    EXPECT_EQ(r.Get()->GetKind(), c.kind) << c.name << " " << c.stored;
  }
}

TEST(FileName, EqualityIgnoresCaseButNotKind) {
  EPtr<IFileName> a, b;
  a.Get()->SetFullName("/S/Bass.z8p");
  b.Get()->SetFullName("/s/BASS.z8p");
  EXPECT_TRUE(a.Get()->Equals(*b.Get()));
  b.Get()->SetKind(10);
  EXPECT_FALSE(a.Get()->Equals(*b.Get()));
  *static_cast<IBase*>(b.Get()) = *a.Get();
  EXPECT_EQ(S(b.Get()->GetFullName()), "/S/Bass.z8p");
}

class FileNameOnDisk : public ::testing::Test {
 protected:
  IFileName* Name(const std::string& relative) {
    name.Get()->SetFullName((t / relative).c_str());
    return name.Get();
  }
  ScratchFolder t;
  EPtr<IFileName> name;
};

TEST_F(FileNameOnDisk, KindByContent) {
  t.WriteFile("set", std::string("\xFF\0\0\0rest", 8));
  t.WriteFile("header", ":Z8 header");
  t.WriteFile("tiny", "\xFF");
  std::filesystem::create_directory(t / "folder.z8x");
  name.Get()->SetFolder(t.path.c_str());
  name.Get()->SetName("set");
  EXPECT_EQ(name.Get()->GetKind(), kFileKindSoundFile);
  std::filesystem::remove(t / "set");
  EXPECT_EQ(name.Get()->GetKind(), kFileKindSoundFile);  // stored
  for (const char* other : {"header", "tiny", "folder.z8x", "missing"}) {
    name.Get()->SetName(other);
    name.Get()->SetKind(0);
    EXPECT_EQ(name.Get()->GetKind(), kFileKindNone) << other;
    EXPECT_FALSE(IsSoundFile(name.Get())) << other;
  }
}

TEST_F(FileNameOnDisk, ExistsDeleteAndTestFolder) {
  t.WriteFile("a.z8p", "x");
  IFileName* f = Name("a.z8p");
  EXPECT_TRUE(f->Exists());
  EXPECT_TRUE(f->TestFolder());
  f->Delete();
  EXPECT_FALSE(f->Exists());
  f->Delete();
  f->SetFolder((t / "nothing").c_str());
  EXPECT_FALSE(f->TestFolder());
}

TEST_F(FileNameOnDisk, RenameNeverReplacesAndChangesTheNameOnlyWhenItMoved) {
  t.WriteFile("a.z8p", "A");
  t.WriteFile("b.z8p", "B");
  IFileName* f = Name("a.z8p");
  EPtr<IFileName> target;
  target.Get()->SetFullName("/elsewhere/b.z8p");
  f->Rename(target.Get());
  EXPECT_EQ(ReadFile(t / "b.z8p"), "B");
  EXPECT_EQ(S(f->GetName(true)), "a.z8p");
  target.Get()->SetFullName("c.z8b");
  f->Rename(target.Get());
  EXPECT_EQ(S(f->GetFullName()), t / "c.z8b");
  EXPECT_EQ(ReadFile(t / "c.z8b"), "A");
  EXPECT_FALSE(std::filesystem::exists(t / "a.z8p"));
}

TEST_F(FileNameOnDisk, ExecuteRunsWithAnArgumentVector) {
  std::string log = t / "log";
  t.WriteFile("my tool",
              "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/log.tmp\"\n"
              "mv \"$(dirname \"$0\")/log.tmp\" \"$(dirname \"$0\")/log\"\n");
  std::filesystem::permissions(t / "my tool", std::filesystem::perms::owner_all);
  IFileName* f = Name("my tool");
  f->SetFolder(t.path.c_str());
  f->SetName("my tool");
  f->Execute("a b; touch pwned");
  for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(log), "a b; touch pwned|");
  EXPECT_FALSE(std::filesystem::exists(t / "pwned"));
}

class FileDialogs : public ::testing::Test {
 protected:
  platform::FakeFileDialogService dialog;
  EPtr<IFileName> name;
  EPtr<IFileName> source;
};

TEST_F(FileDialogs, CancelChangesNothing) {
  name.Get()->SetName("x");
  source.Get()->SetFullName("/src/p.z8p");
  EXPECT_FALSE(name.Get()->AskOpen("Load", source.Get(), kFileKindSoundFile, nullptr));
  ASSERT_EQ(dialog.requests.size(), 1u);
  const platform::FileDialogRequest& r = dialog.requests[0];
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.title, "Load");
  EXPECT_EQ(r.initialFolder, "/src");
  EXPECT_EQ(r.initialName, "x.z8p");  // offered with the source's extension
  ASSERT_EQ(r.filters.size(), 5u);
  EXPECT_EQ(r.filters[0].pattern, "*.z8p;*.z8b;*.z8f;*.z8a");
  EXPECT_EQ(r.filters[4].description, "Zel-88 All (*.z8a)");
  EXPECT_EQ(r.defaultExtension, "");
  EXPECT_EQ(name.Get()->GetKind(), kFileKindNone);
  EXPECT_EQ(S(name.Get()->GetFullName()), "x");
  EXPECT_EQ(S(source.Get()->GetFolder()), "/src");
}

TEST_F(FileDialogs, ChosenPathIsParsedAndTheFolderPassedBack) {
  dialog.answers = {std::string("/d/Banks/Lead.z8b")};
  source.Get()->SetFolder("/src");
  ASSERT_TRUE(name.Get()->AskOpen("Load", source.Get(), kFileKindBank, nullptr));
  EXPECT_EQ(S(name.Get()->GetFolder()), "/d/Banks");
  EXPECT_EQ(S(name.Get()->GetName(false)), "Lead");
  EXPECT_EQ(name.Get()->GetKind(), kFileKindBank);
  EXPECT_EQ(S(source.Get()->GetFolder()), "/d/Banks");
  dialog.answers = {std::string("/d/notes.txt")};
  ASSERT_TRUE(name.Get()->AskOpen("Load", nullptr, kFileKindAnyFile, nullptr));
  EXPECT_EQ(S(name.Get()->GetFullName()), "/d/notes.txt");
  EXPECT_EQ(dialog.requests[1].initialFolder, "/d/Banks");
  EXPECT_EQ(dialog.requests[1].filters.size(), 1u);
}

TEST_F(FileDialogs, SaveStartsInTheOwnFolderAndGivesTheDefaultExtension) {
  source.Get()->SetFolder("/src");
  name.Get()->SetFullName("/own/p.z8p");
  EXPECT_FALSE(name.Get()->AskSave("Save", source.Get(), kFileKindProgram, nullptr));
  EXPECT_TRUE(dialog.requests[0].save);
  EXPECT_EQ(dialog.requests[0].initialFolder, "/own");
  EXPECT_EQ(dialog.requests[0].initialName, "p.z8p");
  EXPECT_EQ(dialog.requests[0].defaultExtension, "z8p");
  name.Get()->SetFolder("");
  EXPECT_FALSE(name.Get()->AskSave("Save", source.Get(), kFileKindProgram, nullptr));
  EXPECT_EQ(dialog.requests[1].initialFolder, "/src");
}

// Instances made on several threads at once ask for the folders first together: each is made
// once and all of them get the same one.
TEST(WellKnownFolders, MadeOnceWhenManyThreadsAskFirst) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  IFileName* program[kThreads] = {};
  IFileName* temp[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      program[t] = ProgramFolder();
      temp[t] = TempFolder();
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(program[t], ProgramFolder());
    EXPECT_EQ(temp[t], TempFolder());
  }
}

TEST(WellKnownFolders, ProgramFolderHoldsTheModule) {
  std::string module = platform::ModulePath();
  IFileName* folder = ProgramFolder();
  EXPECT_EQ(S(folder->GetFolder()), module.substr(0, module.rfind('/')));
  EXPECT_TRUE(folder->GetName(true).IsEmpty());
  EXPECT_EQ(ProgramFolder(), folder);
  TStr before = folder->GetFolder();
  SetProgramFolder("/somewhere/");
  EXPECT_EQ(S(ProgramFolder()->GetFullName()), "/somewhere");
  SetProgramFolder(before);
  EXPECT_EQ(TempFolder(), TempFolder());
  EXPECT_FALSE(TempFolder()->GetFolder().IsEmpty());
}

TEST_F(FileDialogs, TheOwnerWindowReachesTheDialog) {
  int window = 0;
  name.Get()->AskOpen("Load", nullptr, kFileKindProgram, &window);
  name.Get()->AskSave("Save", nullptr, kFileKindProgram, nullptr);
  ASSERT_EQ(dialog.requests.size(), 2u);
  EXPECT_EQ(dialog.requests[0].owner, &window);
  EXPECT_EQ(dialog.requests[1].owner, nullptr);
}
