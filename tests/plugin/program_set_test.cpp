// The program set: quantisation, the pinned byte layout in both byte orders, the version and
// column rules, and refusal of truncated or corrupt sets without touching the programs.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/ifile.h"
#include "plugin/file_header.h"
#include "plugin/program_set.h"
#include "program_test_support.h"
#include "set_bytes.h"
#include "synth/param_table.h"

namespace z8test {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const char* name) {
  return std::string(ZEL88_SOURCE_DIR) + "/tests/plugin/fixtures/" + name;
}

// One program set of count entries: names "N<k>", voices k + 2, the given columns.
struct Column {
  int32_t code;
  std::vector<int32_t> values;  // none for codes that carry none
};
Bytes SetOf(int32_t version, int32_t count, bool inChunk, const std::vector<Column>& columns,
            bool big = false) {
  Bytes b(big);
  b.Header().I32(version).I32(count);
  for (int32_t k = 0; k < count; ++k) {
    b.Str("N" + std::to_string(k));
    if (version > 200) b.I32(k + 2);
    b.I32(0x41010064);
  }
  b.I32(static_cast<int32_t>(columns.size()));
  for (const Column& c : columns) {
    b.I32(c.code);
    for (int32_t v : c.values) {
      if (inChunk) {
        b.U8(static_cast<uint8_t>(v));
      } else {
        b.I32(v);
      }
    }
  }
  return b;
}

class ProgramSetTest : public PluginTest {
 protected:
  void SetUp() override {
    z8 = MakePlugin();
    FillPrograms(*z8, 0.5f);
  }

  bool Read(std::vector<uint8_t> bytes, bool inChunk) {
    ByteStream stream(bytes);
    if (!ReadFileHeader(*stream)) return false;
    return z8->ReadPrograms(*stream, inChunk);
  }

  // Every value, name and voice count of all programs.
  struct Snapshot {
    std::vector<float> values;
    std::vector<std::string> names;
    std::vector<int32_t> voices;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const {
    Snapshot s;
    for (int32_t p = 0; p < kNumPrograms; ++p) {
      s.values.insert(s.values.end(), z8->programs[p].values,
                      z8->programs[p].values + kNumStoredParams);
      s.names.push_back(z8->programs[p].name);
      s.voices.push_back(z8->programs[p].voices);
    }
    return s;
  }

  void MakeFixtureProgram(Z8Program& record) {
    std::strcpy(record.name, "Fixture Bass");
    record.voices = 3;
    for (int32_t i = 0; i < kNumStoredParams; ++i) record.values[i] = (i % 5) / 4.0f;
  }

  std::unique_ptr<Z8> z8;
};

TEST(Quantisation, StoredValues) {
  struct Case {
    float value;
    int32_t q;
    uint8_t byte;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.0f, 0, 0},     {0.3f, 38, 38},        {0.5f, 64, 64},        {1.0f, 127, 127},
      {2.5f, 318, 255},  // would wrap to 62 in a byte
      {-1.0f, -126, 0}, {std::nanf(""), 0, 0}, {inf, INT32_MAX, 255}, {-inf, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(QuantiseValue(c.value), c.q);
    EXPECT_EQ(QuantiseValueByte(c.value), c.byte);
  }
  EXPECT_FLOAT_EQ(DequantiseValue(64), 0.503937f);
  EXPECT_EQ(DequantiseValue(127), 1.0f);
  EXPECT_GT(DequantiseValue(200), 1.0f);
}

TEST_F(ProgramSetTest, SmallFileIsPinnedByteForByte) {
  z8->setProgram(0);
  MakeFixtureProgram(z8->programs[0]);
  TempFolder folder;
  EPtr<IFileName> name;
  name->SetFullName((folder / "small.z8p").c_str());
  {
    EPtr<IFile> file;
    ASSERT_TRUE(z8->WritePrograms(*file.Get(), name.Get(), 0, 1, false));
  }
  EXPECT_EQ(ReadFile(folder / "small.z8p"), ReadFile(Fixture("small.z8p")));
}

TEST_F(ProgramSetTest, BothByteOrdersReadAlike) {
  for (const char* fixture : {"small.z8p", "small-big-endian.z8p"}) {
    SCOPED_TRACE(fixture);
    z8->setProgram(156);  // bank 2, group 3, number 4
    ASSERT_TRUE(Read(ReadFile(Fixture(fixture)), false));
    const Z8Program& record = z8->programs[156];
    EXPECT_STREQ(record.name, "Fixture Bass");
    EXPECT_EQ(record.voices, 3);
    for (int32_t i = 0; i < kNumStoredParams; ++i) {
      if (!StoredInFiles(i)) continue;
      EXPECT_EQ(record.values[i], DequantiseValue(QuantiseValue((i % 5) / 4.0f))) << i;
    }
    FillPrograms(*z8, 0.5f);
  }
}

TEST_F(ProgramSetTest, VersionRules) {
  struct Case {
    int32_t version;
    bool accepted;
    bool voicesRead;
    bool oldLayout;
  };
  const Case cases[] = {
      {200, true, false, true}, {201, true, true, true},  {251, true, true, true},
      {252, true, true, false}, {255, true, true, false}, {256, false, false, false},
  };
  const int32_t analog = ParamFileCode(61), delayTime = ParamFileCode(22),
                cutoff = ParamFileCode(14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    FillPrograms(*z8, 0.5f);
    z8->setProgram(0);
    boxes.shown.clear();
    const Snapshot before = Take();
    const Bytes set =
        SetOf(c.version, 1, false, {{analog, {100}}, {delayTime, {127}}, {cutoff, {64}}});
    ASSERT_EQ(Read(set.data, false), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Take(), before);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text,
                "Don't know how to handle this new file version. Please get a Zel-88 software "
                "update!");
      continue;
    }
    const Z8Program& r = z8->programs[0];
    EXPECT_EQ(r.voices, c.voicesRead ? 2 : before.voices[0]);
    EXPECT_EQ(r.values[14], DequantiseValue(64));
    EXPECT_EQ(r.values[61], c.oldLayout ? 0.0f : DequantiseValue(100));
    EXPECT_EQ(r.values[22], c.oldLayout ? 0.3f : 1.0f);
    EXPECT_EQ(r.values[28], c.oldLayout ? 1.0f : before.values[28]);
  }
  // The old "Analog" scale: small values become 42/127.
  ASSERT_TRUE(Read(SetOf(251, 1, false, {{analog, {10}}}).data, false));
  EXPECT_EQ(z8->programs[0].values[61], DequantiseValue(42));
}

TEST_F(ProgramSetTest, ColumnRules) {
  const int32_t cutoff = ParamFileCode(14), resonance = ParamFileCode(15);
  for (bool inChunk : {false, true}) {
    SCOPED_TRACE(inChunk ? "chunk" : "file");
    FillPrograms(*z8, 0.5f);
    z8->setProgram(0);
    const Snapshot before = Take();
    std::vector<Column> columns = {
        {0, {}},  // no values in either form
        {cutoff, {10}},
        {cutoff, {20}},  // a repeated code: the later column wins
        {-1, inChunk ? std::vector<int32_t>{} : std::vector<int32_t>{99}},
        {1028, inChunk ? std::vector<int32_t>{} : std::vector<int32_t>{98}},  // no parameter
        {resonance, {30}},
    };
    ASSERT_TRUE(Read(SetOf(255, 1, inChunk, columns).data, inChunk));
    EXPECT_EQ(z8->programs[0].values[14], DequantiseValue(20));
    EXPECT_EQ(z8->programs[0].values[15], DequantiseValue(30));
    EXPECT_EQ(z8->programs[0].values[16], before.values[16]);  // missing column: kept
  }
}

TEST_F(ProgramSetTest, CountChoosesWhereTheSetGoes) {
  z8->setProgram(156);
  const Snapshot before = Take();
  for (int32_t count : {16, 0, -1, 7, 513}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(Read(SetOf(255, count, false, {}).data, false));
  }
  EXPECT_EQ(Take(), before);
  ASSERT_TRUE(Read(SetOf(255, 8, false, {}).data, false));
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(z8->programs[152 + k].name, "N" + std::to_string(k));
  EXPECT_EQ(z8->programs[151].name, before.names[151]);
  EXPECT_EQ(z8->programs[160].name, before.names[160]);
}

TEST_F(ProgramSetTest, LongNamesAreCut) {
  z8->setProgram(0);
  Bytes b;
  b.Header().I32(255).I32(1).Str(std::string(30, 'x')).I32(5).I32(0).I32(0);
  ASSERT_TRUE(Read(b.data, false));
  EXPECT_EQ(std::string(z8->programs[0].name), std::string(23, 'x'));
}

TEST_F(ProgramSetTest, TruncatedOrCorruptSetsChangeNothing) {
  z8->setProgram(0);
  const Snapshot before = Take();
  const std::vector<uint8_t> whole = ReadFile(Fixture("small.z8p"));
  ASSERT_GT(whole.size(), 100u);
  for (size_t size = 5; size < whole.size(); ++size) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_FALSE(Read(cut, false)) << size;
  }
  struct Corrupt {
    const char* what;
    Bytes bytes;
  };
  std::vector<Corrupt> corrupt;
  corrupt.push_back({"negative name length", Bytes().Header().I32(255).I32(1).I32(-4)});
  corrupt.push_back({"name above 9999", Bytes().Header().I32(255).I32(1).I32(10000)});
  corrupt.push_back({"name past the end", Bytes().Header().I32(255).I32(1).I32(50).I32(0)});
  Bytes manyColumns;
  manyColumns.Header().I32(255).I32(1).Str("A").I32(5).I32(0).I32(2000000000);
  manyColumns.I32(ParamFileCode(14)).I32(1).I32(0);
  corrupt.push_back({"columns past the end", manyColumns});
  Bytes negativeColumns;
  negativeColumns.Header().I32(255).I32(1).Str("A").I32(5).I32(0).I32(-3);
  corrupt.push_back({"negative column count", negativeColumns});
  Bytes shortColumn;
  shortColumn.Header().I32(255).I32(8);
  for (int k = 0; k < 8; ++k) shortColumn.Str("A").I32(5).I32(0);
  shortColumn.I32(1).I32(ParamFileCode(14)).I32(1).I32(2);  // 2 of 8 values
  corrupt.push_back({"values past the end", shortColumn});
  for (auto& c : corrupt) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Read(c.bytes.data, false));
  }
  EXPECT_EQ(Take(), before);
}

}  // namespace
}  // namespace z8test
