// The object model: assignment through interfaces, casts, owning pointers, helpers.
#include "core/tbase.h"

#include <gtest/gtest.h>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "core/imemoryfile.h"

namespace {

class TCounting : public TBase {
 public:
  void Assign(const IBase&) override { ++assigned; }
  int assigned = 0;
};

int gDestroyed = 0;

class TCounted : public TBase {
 public:
  ~TCounted() override { ++gDestroyed; }
};

}  // namespace

TEST(ObjectModel, AssignmentToItselfCallsNoAssign) {
  TCounting a, b;
  IBase& ia = a;
  EXPECT_EQ(&(ia = ia), &ia);
  EXPECT_EQ(a.assigned, 0);
  ia = static_cast<IBase&>(b);
  EXPECT_EQ(a.assigned, 1);
}

TEST(ObjectModel, DefaultsChangeNothingAndCompareFalse) {
  EPtr<IFile> file;
  EXPECT_TRUE(file.Get()->IsOk());
  EXPECT_FALSE(file.Get()->Equals(*file.Get()));
}

TEST(ObjectModel, CastsTestTheKind) {
  EPtr<IFile> file;
  EPtr<IMemoryFile> memory;
  EXPECT_EQ(ToFileName(nullptr), nullptr);
  EXPECT_EQ(ToFileName(file.Get()), nullptr);
  EXPECT_EQ(ToFile(file.Get()), file.Get());
  EXPECT_EQ(ToFile(memory.Get()), nullptr);
  EXPECT_EQ(ToMemoryFile(memory.Get()), memory.Get());
  EXPECT_EQ(CheckPointer(nullptr, "x", 1), nullptr);
}

TEST(ObjectModel, EPtrDestroysItsObjectOnce) {
  gDestroyed = 0;
  { EPtr<IBase> p(new TCounted); }
  EXPECT_EQ(gDestroyed, 1);
  { EPtr<IBase> none(nullptr); }
  EXPECT_EQ(gDestroyed, 1);
}

TEST(ObjectModel, RealFloorAndCopyMemory) {
  EXPECT_EQ(RealFloor(-0.5), -1.0);
  EXPECT_EQ(RealFloor(2.0), 2.0);
  EXPECT_EQ(RealFloor(2.999), 2.0);
  char to[8] = "-------";
  CopyMemory(to, "abcdefg", 0);
  EXPECT_STREQ(to, "-------");
  CopyMemory(to, "abcdefg", 7);
  EXPECT_STREQ(to, "abcdefg");
}
