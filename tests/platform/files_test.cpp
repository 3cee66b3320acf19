// Raw file operations, folder listing, paths and starting programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_signal.h"
#include "platform/disk_file.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/spawn.h"
#include "temp_folder.h"

using namespace platform;

TEST(LockedOpen, ModesConflictAsShareModesDo) {
  ScratchFolder t;
  t.WriteFile("f", "data");
  std::string f = t / "f";
  int reader = OpenLocked(f, OpenMode::Read);
  ASSERT_GE(reader, 0);
  int second = OpenLocked(f, OpenMode::Read);
  EXPECT_GE(second, 0);
  EXPECT_LT(OpenLocked(f, OpenMode::Write), 0);
  CloseFile(reader);
  CloseFile(second);
  int writer = OpenLocked(f, OpenMode::ReadWrite);
  ASSERT_GE(writer, 0);
  EXPECT_LT(OpenLocked(f, OpenMode::Read), 0);
  // A refused writer must not have emptied the file.
  EXPECT_LT(OpenLocked(f, OpenMode::Write), 0);
  EXPECT_EQ(std::filesystem::file_size(f), 4u);
  CloseFile(writer);
  EXPECT_LT(OpenLocked(t.path, OpenMode::Read), 0);
  EXPECT_LT(OpenLocked(t / "missing", OpenMode::Read), 0);
}

TEST(LockedOpen, ReadsAndWritesWhole) {
  ScratchFolder t;
  int fd = OpenLocked(t / "f", OpenMode::ReadWrite);
  ASSERT_GE(fd, 0);
  std::string big(1 << 20, 'x');
  ASSERT_TRUE(WriteFully(fd, big.data(), big.size()));
  EXPECT_EQ(Tell(fd), 1 << 20);
  ASSERT_TRUE(SeekTo(fd, 0));
  std::string back(big.size() + 10, '\0');
  EXPECT_EQ(ReadFully(fd, back.data(), back.size()), 1 << 20);
  CloseFile(fd);
}

TEST(RenameNoReplace, NeverReplacesAnExistingFile) {
  ScratchFolder t;
  t.WriteFile("a", "A");
  t.WriteFile("b", "B");
  EXPECT_FALSE(RenameNoReplace(t / "a", t / "b"));
  EXPECT_TRUE(PathExists(t / "a"));
  EXPECT_TRUE(RenameNoReplace(t / "a", t / "c"));
  EXPECT_FALSE(PathExists(t / "a"));
  EXPECT_TRUE(IsRegularFile(t / "c"));
}

TEST(ListFolder, SortedWithoutDotsAndLinksAreNoFolders) {
  ScratchFolder t;
  t.WriteFile("b.txt", "");
  t.WriteFile("A/x", "");
  t.WriteFile("c/y", "");
  std::filesystem::create_directory_symlink(t / "c", t / "link");
  auto entries = ListFolder(t.path);
  ASSERT_TRUE(entries);
  std::string order;
  for (const FolderEntry& e : *entries) order += e.name + (e.isFolder ? "/ " : " ");
  EXPECT_EQ(order, "A/ b.txt c/ link ");
  EXPECT_FALSE(ListFolder(t / "missing"));
}

TEST(Paths, TempFolderFromTmpdir) {
  {
    ScopedEnv e("TMPDIR", "/var/tmp/");
    EXPECT_EQ(TempFolderPath(), "/var/tmp");
  }
  ScopedEnv e("TMPDIR", nullptr);
  EXPECT_EQ(TempFolderPath(), "/tmp");
}

TEST(Paths, ModulePathIsTheResolvedProgram) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  EXPECT_EQ(ModulePath(), self);
}

TEST(Spawn, ArgumentsReachTheProgramUnchanged) {
  auto run = RunAndCapture({"printf", "%s|", "$(echo no)", "a b;c", "--x=y"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0);
  EXPECT_EQ(run->output, "$(echo no)|a b;c|--x=y|");
  EXPECT_FALSE(RunAndCapture({"/nonexistent/program"}));
  EXPECT_TRUE(HaveProgram("sh"));
  EXPECT_FALSE(HaveProgram("no-such-program-zel88"));
}

TEST(Spawn, TheExitStatusSurvivesHostsThatTakeItFromWaitpid) {
  for (void (*handler)(int) : {SIG_DFL, SIG_IGN, &ReapEveryChild}) {
    ScopedChildSignal host(handler);
    for (int code : {0, 1, 3}) {
      auto run = RunAndCapture({"sh", "-c", "echo out; exit " + std::to_string(code)});
      ASSERT_TRUE(run);
      EXPECT_EQ(run->exitCode, code) << (handler == SIG_IGN ? "ignored" : "reaped");
      EXPECT_EQ(run->output, "out\n");
    }
  }
}

TEST(Spawn, ChildrenGetOnlyTheStandardDescriptors) {
  ScratchFolder t;
  int leaked = open(t.path.c_str(), O_RDONLY);  // no O_CLOEXEC, as a host might open it
  ASSERT_GE(leaked, 0);
  int high = fcntl(leaked, F_DUPFD, 200);
  const std::string list =
      "n=0; while [ $n -lt 256 ]; do [ -e /proc/self/fd/$n ] && printf '%s ' $n; "
      "n=$((n+1)); done";
  auto run = RunAndCapture({"sh", "-c", list});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output, "0 1 2 ");
  std::string log = t / "fds";
  ASSERT_TRUE(
      SpawnDetached({"sh", "-c", "exec >\"$0.tmp\"; " + list + "; mv \"$0.tmp\" \"$0\"", log}));
  for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(log);
  std::string detached;
  std::getline(in, detached);
  EXPECT_EQ(detached, "0 1 2 ");
  close(high);
  close(leaked);
}
