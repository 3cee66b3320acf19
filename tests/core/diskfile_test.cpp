// Disk files: the three opens and their locks, reads and writes, positions, and the file errors.
#include "core/ifile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/temp_folder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of the pending error after the statement raised.
template <class F>
std::string RaisedText(F&& statement) {
  try {
    statement();
  } catch (const TCoreError&) {
    return gPendingError ? gPendingError.load()->GetText().GetPtr() : "(none)";
  }
  return "(nothing raised)";
}

}  // namespace

class DiskFile : public ::testing::Test {
 protected:
  IFileName* Name(const std::string& leaf) {
    name.Get()->SetFullName((t / leaf).c_str());
    return name.Get();
  }
  ScratchFolder t;
  EPtr<IFileName> name;
  EPtr<IFile> file;
  EPtr<IFile> other;
};

TEST_F(DiskFile, OpenReadOfAMissingFileRaisesWithTheFullName) {
  EXPECT_EQ(RaisedText([&] { file.Get()->OpenRead(Name("def.z8a")); }),
            "Cannot open file " + (t / "def.z8a") + ".");
  EXPECT_FALSE(file.Get()->IsOpen());
  EXPECT_TRUE(file.Get()->GetName().IsEmpty());
}

TEST_F(DiskFile, OpenModesKeepOrEmptyTheContents) {
  t.WriteFile("a.z8p", "0123456789");
  ASSERT_TRUE(file.Get()->OpenReadWrite(Name("a.z8p")));
  EXPECT_EQ(file.Get()->GetPosition(), 0u);
  file.Get()->Close();
  EXPECT_EQ(ReadFile(t / "a.z8p"), "0123456789");
  ASSERT_TRUE(file.Get()->OpenWrite(Name("a.z8p")));
  file.Get()->Close();
  EXPECT_EQ(ReadFile(t / "a.z8p"), "");
  ASSERT_TRUE(file.Get()->OpenReadWrite(Name("new.z8p")));
  EXPECT_TRUE(std::filesystem::exists(t / "new.z8p"));
  EXPECT_STREQ(file.Get()->GetName().GetPtr(), (t / "new.z8p").c_str());
}

TEST_F(DiskFile, LocksActAsShareModes) {
  t.WriteFile("a.z8p", "data");
  EPtr<IFileName> same;
  same.Get()->SetFullName((t / "a.z8p").c_str());
  ASSERT_TRUE(file.Get()->OpenRead(Name("a.z8p")));
  EXPECT_TRUE(other.Get()->OpenRead(same.Get()));
  other.Get()->Close();
  EXPECT_NE(RaisedText([&] { other.Get()->OpenWrite(same.Get()); }), "(nothing raised)");
  EXPECT_EQ(ReadFile(t / "a.z8p"), "data");  // the refused writer emptied nothing
  file.Get()->Close();
  ASSERT_TRUE(file.Get()->OpenWrite(name.Get()));
  EXPECT_EQ(RaisedText([&] { other.Get()->OpenRead(same.Get()); }),
            "Cannot open file " + (t / "a.z8p") + ".");
}

TEST_F(DiskFile, ReadsComeUpShortAtTheEndWithoutError) {
  t.WriteFile("a", "abcd");
  name.Get()->SetFolder(t.path.c_str());
  name.Get()->SetName("a");
  ASSERT_TRUE(file.Get()->OpenRead(name.Get()));
  char buffer[10];
  EXPECT_EQ(file.Get()->Read(buffer, 10), 4u);
  EXPECT_EQ(file.Get()->Read(buffer, 10), 0u);
  EXPECT_TRUE(file.Get()->ReadFailed());
}

TEST_F(DiskFile, PositionsAndWrites) {
  ASSERT_TRUE(file.Get()->OpenReadWrite(Name("a.z8p")));
  file.Get()->Write("0123456789ab", 12);
  EXPECT_EQ(file.Get()->GetPosition(), 12u);
  file.Get()->SetPosition(4);
  char buffer[3];
  EXPECT_EQ(file.Get()->Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "456");
  ASSERT_TRUE(file.Get()->OpenWrite(name.Get()));
  EXPECT_EQ(RaisedText([&] { file.Get()->Read(buffer, 3); }),
            "Error while reading file " + (t / "a.z8p") + ".");
  file.Get()->Close();
  EXPECT_EQ(RaisedText([&] { file.Get()->Write("x", 1); }),
            "Error while writing file " + (t / "a.z8p") + ".");
  EXPECT_EQ(RaisedText([&] { file.Get()->GetPosition(); }),
            "Error while accessing file " + (t / "a.z8p") + ".");
}

// A file open for reading is read ahead in blocks: reads of every size, positions, moves and a
// refused write all see the file as the caller has read it, across block edges and at the end.
TEST_F(DiskFile, ReadsAheadWithoutLosingThePlace) {
  std::string data(200000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  t.WriteFile("big.z8a", data);
  ASSERT_TRUE(file.Get()->OpenRead(Name("big.z8a")));
  std::string got;
  uint32_t at = 0;
  // Small reads, one that crosses a block edge, one larger than a block, small ones again.
  for (uint32_t size : {1u, 4u, 3u, 65530u, 9u, 70000u, 4u, 1u, 64000u}) {
    std::string piece(size, '\0');
    ASSERT_EQ(file.Get()->Read(piece.data(), size), size);
    EXPECT_EQ(piece, data.substr(at, size)) << "at " << at;
    at += size;
    EXPECT_EQ(file.Get()->GetPosition(), at);
  }
  file.Get()->SetPosition(65535);
  char four[4];
  ASSERT_EQ(file.Get()->Read(four, 4), 4u);
  EXPECT_EQ(std::string(four, 4), data.substr(65535, 4));
  EXPECT_EQ(file.Get()->GetPosition(), 65539u);
  EXPECT_EQ(RaisedText([&] { file.Get()->Write("x", 1); }),
            "Error while writing file " + (t / "big.z8a") + ".");
  EXPECT_EQ(file.Get()->GetPosition(), 65539u);
  ASSERT_EQ(file.Get()->Read(four, 4), 4u);
  EXPECT_EQ(std::string(four, 4), data.substr(65539, 4));
  file.Get()->SetPosition(199998);
  EXPECT_EQ(file.Get()->Read(four, 4), 2u);
  EXPECT_EQ(std::string(four, 2), data.substr(199998, 2));
  EXPECT_TRUE(file.Get()->ReadFailed());
  EXPECT_EQ(file.Get()->GetPosition(), 200000u);
  EXPECT_EQ(ReadFile(t / "big.z8a"), data);
}

// A write refused by a file-size limit, and opens of a FIFO and a device: POSIX's own.
#ifndef _WIN32
TEST_F(DiskFile, AFailedWriteRaises) {
  ASSERT_TRUE(file.Get()->OpenWrite(Name("full.z8p")));
  // With a file-size limit of 0 every write fails (EFBIG instead of the SIGXFSZ signal).
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  rlimit none = limit;
  none.rlim_cur = 0;
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  std::string raised = RaisedText([&] { file.Get()->Write("x", 1); });
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(raised, "Error while writing file " + (t / "full.z8p") + ".");
}

TEST_F(DiskFile, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  std::string fifo = t / "fifo.z8p";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Keeps releasing opens that wait for the FIFO's other end, so that the fault fails the test
  // instead of hanging it.
  std::atomic<bool> done{false};
  std::thread rescue([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      close(open(fifo.c_str(), O_RDWR | O_NONBLOCK));
    }
  });
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    name.Get()->SetFullName(path.c_str());
    for (auto open : {&IFile::OpenRead, &IFile::OpenWrite, &IFile::OpenReadWrite}) {
      EXPECT_EQ(RaisedText([&] { (file.Get()->*open)(name.Get()); }),
                "Cannot open file " + path + ".");
      EXPECT_FALSE(file.Get()->IsOpen());
    }
  }
  done = true;
  rescue.join();
}
#endif

TEST_F(DiskFile, AFailedOpenKeepsTheLastNameAndReopeningClosesFirst) {
  t.WriteFile("a.z8p", "A");
  t.WriteFile("b.z8p", "B");
  ASSERT_TRUE(file.Get()->OpenReadWrite(Name("a.z8p")));
  ASSERT_TRUE(file.Get()->OpenRead(Name("b.z8p")));
  // a.z8p was closed by the reopen, so its exclusive lock is gone.
  EXPECT_TRUE(other.Get()->OpenReadWrite(Name("a.z8p")));
  other.Get()->Close();
  RaisedText([&] { file.Get()->OpenRead(Name("missing.z8p")); });
  EXPECT_FALSE(file.Get()->IsOpen());
  EXPECT_STREQ(file.Get()->GetName().GetPtr(), (t / "b.z8p").c_str());
  EXPECT_EQ(file.Get()->GetFileName()->GetKind(), kFileKindProgram);
}

TEST_F(DiskFile, FolderIsNotOpened) {
  name.Get()->SetFolder(t.path.c_str());
  EXPECT_EQ(RaisedText([&] { file.Get()->OpenRead(name.Get()); }),
            "Cannot open file " + t.path + ".");
}
