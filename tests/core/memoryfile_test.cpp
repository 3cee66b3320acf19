// Memory files: growth in blocks, publishing through the own name, positions, modes, and the
// write failure of a growth that can't be made.
#include "core/imemoryfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "refused_allocations.h"

namespace {

uint32_t PublishedSize(IMemoryFile* m, void** block = nullptr) {
  void* p = nullptr;
  uint32_t size = 0;
  if (!m->GetFileName()->GetMemory(p, size)) return UINT32_MAX;
  if (block) *block = p;
  return size;
}

}  // namespace

class MemoryFile : public ::testing::Test {
 protected:
  EPtr<IMemoryFile> memory;
  EPtr<IFileName> name;
  IMemoryFile* m() { return memory.Get(); }
};

TEST_F(MemoryFile, GrowsOneBlockAtATimeAndKeepsTheData) {
  struct {
    std::vector<uint32_t> writes;
    uint32_t capacity;
  } cases[] = {{{100000}, 100000}, {{100000, 1}, 200000}, {{250000}, 300000}};
  for (auto& c : cases) {
    ASSERT_TRUE(m()->OpenWrite(name.Get()));
    std::vector<char> all;
    for (uint32_t n : c.writes) {
      std::vector<char> bytes(n);
      for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((all.size() + i) * 7);
      m()->Write(bytes.data(), n);
      all.insert(all.end(), bytes.begin(), bytes.end());
    }
    void* block = nullptr;
    ASSERT_EQ(PublishedSize(m(), &block), all.size());
    EXPECT_EQ(std::vector<char>(static_cast<char*>(block), static_cast<char*>(block) + all.size()),
              all);
    // Up to the capacity the position moves without growing, so nothing new is published.
    ASSERT_TRUE(m()->SetPosition(c.capacity));
    void* after = nullptr;
    EXPECT_EQ(PublishedSize(m(), &after), all.size());
    EXPECT_EQ(after, block);
    // One byte further grows and publishes.
    ASSERT_TRUE(m()->SetPosition(c.capacity + 1));
    EXPECT_EQ(PublishedSize(m(), &after), c.capacity + 1);
    EXPECT_NE(after, block);
  }
}

TEST_F(MemoryFile, PositionAndPublishedSize) {
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  void* first = nullptr;
  uint32_t firstSize = 0;
  ASSERT_TRUE(name.Get()->GetMemory(first, firstSize));
  EXPECT_EQ(firstSize, 100000u);
  EXPECT_EQ(PublishedSize(m()), UINT32_MAX);  // nothing published before the first write
  m()->Write("0123456789", 10);
  m()->Write("abcde", 5);
  EXPECT_EQ(m()->GetPosition(), 15u);
  EXPECT_EQ(PublishedSize(m()), 15u);
  ASSERT_TRUE(m()->SetPosition(100001));
  EXPECT_EQ(PublishedSize(m()), 100001u);
}

TEST_F(MemoryFile, TheGapBehindTheEndIsZeroed) {
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  std::vector<char> junk(300, 'J');
  m()->Write(junk.data(), 300);
  m()->Close();
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  m()->Write("ab", 2);
  ASSERT_TRUE(m()->SetPosition(200));
  m()->Write("z", 1);
  void* block = nullptr;
  ASSERT_EQ(PublishedSize(m(), &block), 201u);
  const char* bytes = static_cast<const char*>(block);
  for (int i = 2; i < 200; ++i) ASSERT_EQ(bytes[i], 0) << i;
  ASSERT_TRUE(m()->SetPosition(150000));  // grows: the gap up to the new end is zeros too
  ASSERT_EQ(PublishedSize(m(), &block), 150000u);
  bytes = static_cast<const char*>(block);
  for (int i = 201; i < 150000; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(MemoryFile, CloseWithdrawsThePublishedOwnBuffer) {
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  m()->Write("abc", 3);
  m()->Close();
  EXPECT_EQ(PublishedSize(m()), UINT32_MAX);
  EXPECT_FALSE(m()->IsOpen());
}

TEST_F(MemoryFile, ReadsABorrowedBlockInPlace) {
  char block[4] = {'w', 'x', 'y', 'z'};
  EXPECT_FALSE(m()->OpenRead(name.Get()));  // no block yet
  name.Get()->SetMemory(block, 4);
  ASSERT_TRUE(m()->OpenRead(name.Get()));
  char out[10];
  EXPECT_EQ(m()->Read(out, 10), 4u);
  EXPECT_EQ(m()->Read(out, 10), 0u);
  EXPECT_TRUE(m()->SetPosition(4));
  EXPECT_FALSE(m()->SetPosition(5));
  EXPECT_TRUE(m()->SetPosition(1));
  m()->Write("Q", 1);  // ignored in read mode
  EXPECT_EQ(m()->GetPosition(), 1u);
  m()->Close();
  EXPECT_EQ(block[1], 'x');
  EXPECT_FALSE(m()->IsOpen());
  EXPECT_EQ(PublishedSize(m()), UINT32_MAX);  // a borrowed block is never published
}

TEST_F(MemoryFile, ModesAndNames) {
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  m()->Write("abc", 3);
  m()->SetPosition(0);
  char out[3];
  EXPECT_EQ(m()->Read(out, 3), 0u);  // nothing is read in write mode
  EXPECT_FALSE(m()->OpenReadWrite(name.Get()));
  EXPECT_TRUE(m()->GetName().IsEmpty());
}

TEST_F(MemoryFile, FlagsOutliveCloseAndReopen) {
  m()->SetSwapBytes(1);
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  m()->Close();
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  *m() << int32_t{1};
  void* block = nullptr;
  ASSERT_EQ(PublishedSize(m(), &block), 4u);
  EXPECT_EQ(static_cast<unsigned char*>(block)[3], 1);
}

TEST_F(MemoryFile, AGrowthThatCantBeMadeIsAStickyWriteFailure) {
  platform::FakeMessageBoxService box;
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  m()->Write("abc", 3);
  EXPECT_FALSE(m()->SetPosition(UINT32_MAX));  // beyond any 32-bit buffer of whole blocks
  EXPECT_TRUE(m()->WriteFailed());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Out of Memory !!!");
  m()->Write("d", 1);
  EXPECT_TRUE(m()->WriteFailed());  // sticky until the next open
  EXPECT_EQ(PublishedSize(m()), 4u);
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  EXPECT_FALSE(m()->WriteFailed());
}

// A growth of two steps whose second step fails: the first step moved the data, so the own name
// shows the new buffer with the data written before, never the freed first block; closing
// withdraws it.
TEST_F(MemoryFile, AFailedGrowthPublishesNoFreedBlock) {
  platform::FakeMessageBoxService box;
  ASSERT_TRUE(m()->OpenWrite(name.Get()));
  void* first = nullptr;
  uint32_t firstSize = 0;
  ASSERT_TRUE(name.Get()->GetMemory(first, firstSize));
  m()->Write("abc", 3);
  std::vector<char> big(250000, 'b');
  {
    RefusedAllocations from(300000);
    m()->Write(big.data(), static_cast<uint32_t>(big.size()));
  }
  EXPECT_TRUE(m()->WriteFailed());
  EXPECT_EQ(box.shown.size(), 1u);
  void* published = nullptr;
  ASSERT_EQ(PublishedSize(m(), &published), 3u);
  EXPECT_NE(published, first);
  EXPECT_EQ(std::string(static_cast<char*>(published), 3), "abc");
  m()->Close();
  EXPECT_EQ(PublishedSize(m()), UINT32_MAX);
}
