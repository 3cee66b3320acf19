// The host chunk: bank and program chunks between two instances, the block handed out and
// passed back, the optional fields, and refusal of bad chunks without any change.
#include <cmath>
#include <limits>

#include "plugin/program_set.h"
#include "program_test_support.h"
#include "set_bytes.h"
#include "synth/param_table.h"

namespace z8test {
namespace {

class ChunkTest : public PluginTest {
 protected:
  void SetUp() override {
    from = MakePlugin();
    to = MakePlugin();
    FillPrograms(*from, 0.25f);
    FillPrograms(*to, 0.75f);
    from->setProgram(77);
    from->setParameter(14, 0.3f);
    from->setParameter(66, 0.625f);  // the spare value travels only in chunks
    from->setParameter(kParamVoices, 9.0f);
    char name[] = "Restored Sound";
    from->setProgramName(name);
    for (int32_t i = 0; i < 12; ++i) from->SetNoteClassTuning(i, 0.01f * i);
  }

  std::vector<uint8_t> ChunkOf(Z8& z8, bool isPreset) {
    void* data = nullptr;
    const int32_t size = z8.getChunk(&data, isPreset);
    EXPECT_GT(size, 0);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + size);
  }

  int32_t Restore(Z8& z8, std::vector<uint8_t> bytes, bool isPreset) {
    return z8.setChunk(bytes.data(), static_cast<int32_t>(bytes.size()), isPreset);
  }

  // The state a chunk restores, to compare before and after a refusal.
  struct State {
    std::vector<float> values, records, tuning;
    std::string name;
    int32_t program, voices;
    bool operator==(const State&) const = default;
  };
  static State StateOf(const Z8& z8) {
    State s;
    s.values.assign(z8.paramValues, z8.paramValues + kNumParamValues);
    for (int32_t p = 0; p < kNumPrograms; ++p) {
      s.records.insert(s.records.end(), z8.programs[p].values,
                       z8.programs[p].values + kNumStoredParams);
    }
    s.tuning.assign(z8.engine->noteClassTuning, z8.engine->noteClassTuning + 12);
    s.name = z8.editName.Text();
    s.program = const_cast<Z8&>(z8).getProgram();
    s.voices = z8.numVoices;
    return s;
  }

  std::unique_ptr<Z8> from, to;
};

TEST_F(ChunkTest, BankChunkCarriesEverything) {
  ASSERT_EQ(Restore(*to, ChunkOf(*from, false), false), 1);
  EXPECT_EQ(to->getProgram(), 77);
  for (int32_t i = 0; i <= kParamSpare; ++i)
    EXPECT_EQ(to->paramValues[i], from->paramValues[i]) << i;
  EXPECT_EQ(to->editName.Text(), "Restored Sound");
  EXPECT_EQ(to->numVoices, 9);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(to->engine->noteClassTuning[i], 0.01f * i);
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    EXPECT_STREQ(to->programs[p].name, from->programs[p].name);
    EXPECT_EQ(to->programs[p].voices, from->programs[p].voices);
    for (int32_t i = 0; i < kNumStoredParams; ++i) {
      if (!StoredInFiles(i)) continue;
      ASSERT_EQ(to->programs[p].values[i],
                DequantiseValue(QuantiseValue(from->programs[p].values[i])))
          << p << " " << i;
    }
  }
  EXPECT_TRUE(to->HasUiFlags(kUiChunkRestored));
}

TEST_F(ChunkTest, ProgramChunkLeavesTheRecords) {
  const State records = StateOf(*to);
  ASSERT_EQ(Restore(*to, ChunkOf(*from, true), true), 1);
  EXPECT_EQ(to->paramValues[14], 0.3f);
  EXPECT_EQ(to->paramValues[kParamSpare], 0.625f);
  EXPECT_EQ(to->engine->noteClassTuning[11], 0.11f);
  const State after = StateOf(*to);
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    if (p == 77) continue;
    for (int32_t i = 0; i < kNumStoredParams; ++i) {
      if (i == 62 || i == 63) continue;  // global values, written into every record
      ASSERT_EQ(after.records[p * kNumStoredParams + i], records.records[p * kNumStoredParams + i]);
    }
  }
}

TEST_F(ChunkTest, TheBlockHandedOutCanBePassedBack) {
  // A host may hand the block of the last getChunk straight back to setChunk.
  void* data = nullptr;
  const int32_t size = from->getChunk(&data, false);
  ASSERT_GT(size, 0);
  EXPECT_EQ(from->setChunk(data, size, false), 1);
  EXPECT_EQ(from->editName.Text(), "Restored Sound");
  void* again = nullptr;
  EXPECT_EQ(from->getChunk(&again, false), size);
}

TEST_F(ChunkTest, NamesProgramNumbersAndOptionalTuning) {
  char longName[] = "A name far longer than twenty-two";
  from->setProgramName(longName);
  std::vector<uint8_t> chunk = ChunkOf(*from, true);
  // Program number field: after the header and four floats.
  for (int32_t program : {600, -1}) {
    SCOPED_TRACE(program);
    Bytes number;
    number.I32(program);
    std::copy(number.data.begin(), number.data.end(), chunk.begin() + 21);
    ASSERT_EQ(Restore(*to, chunk, true), 1);
    EXPECT_EQ(to->getProgram(), 0);
    EXPECT_EQ(to->editName.Text(), "A name far longer than");
  }
  // Without the twelve tuning values the tuning stays as it was.
  for (int32_t i = 0; i < 12; ++i) to->SetNoteClassTuning(i, -0.5f);
  chunk.resize(chunk.size() - 48);
  ASSERT_EQ(Restore(*to, chunk, true), 1);
  EXPECT_EQ(to->engine->noteClassTuning[3], -0.5f);
}

TEST_F(ChunkTest, NonFiniteValuesAreSkipped) {
  std::vector<uint8_t> chunk = ChunkOf(*from, true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto put = [&](size_t offset, float v) {
    Bytes b;
    b.F32(v);
    std::copy(b.data.begin(), b.data.end(), chunk.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  put(5, nan);                  // master tune
  put(17, inf);                 // voice count
  put(25 + 4 * 14, nan);        // "Flt Cut"
  put(chunk.size() - 4, -inf);  // tuning of B
  to->SetNoteClassTuning(11, 0.25f);
  ASSERT_EQ(Restore(*to, chunk, true), 1);
  // Each skipped value stays as it was when its turn came: the chunk's program had been loaded.
  for (int32_t i = 0; i < kNumParamValues; ++i) EXPECT_TRUE(std::isfinite(to->paramValues[i])) << i;
  EXPECT_EQ(to->paramValues[14], to->programs[77].values[14]);
  EXPECT_EQ(to->numVoices, to->programs[77].voices);
  EXPECT_EQ(to->engine->noteClassTuning[11], 0.25f);
  EXPECT_EQ(to->paramValues[15], from->paramValues[15]);
}

// Current values outside their parameter's range are brought into it. Master tune and volume
// come twice, in the header and among the values: both places are set.
TEST_F(ChunkTest, CurrentValuesAreKeptWithinTheirRange) {
  constexpr size_t kValues = 25;
  const struct {
    std::vector<size_t> offsets;
    float value;
    int32_t index;
    float expected;
  } cases[] = {
      {{5, kValues + 4 * kParamMasterTune}, 1000.0f, kParamMasterTune, 1.0f},
      {{9, kValues + 4 * kParamVolume}, 1000.0f, kParamVolume, 1.0f},
      {{9, kValues + 4 * kParamVolume}, -1000.0f, kParamVolume, 0.0f},
      {{17}, 0.0f, kParamVoices, 1.0f},
      {{17}, 99.0f, kParamVoices, 32.0f},
      {{kValues + 4 * 14}, -5.0f, 14, 0.0f},
      {{kValues + 4 * 15}, 1000.0f, 15, 1.0f},
      {{kValues + 4 * 30}, 3.0f, 30, 1.0f},
      {{kValues + 4 * kParamSpare}, 7.0f, kParamSpare, 1.0f},
  };
  const std::vector<uint8_t> chunk = ChunkOf(*from, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    std::vector<uint8_t> changed = chunk;
    Bytes b;
    b.F32(c.value);
    for (size_t offset : c.offsets) {
      std::copy(b.data.begin(), b.data.end(),
                changed.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    ASSERT_EQ(Restore(*to, changed, true), 1);
    EXPECT_EQ(to->getParameter(c.index), c.expected);
    EXPECT_LE(to->engine->targetOutputGain, 0.224f);
  }
}

TEST_F(ChunkTest, BadChunksChangeNothing) {
  const std::vector<uint8_t> bank = ChunkOf(*from, false);
  const std::vector<uint8_t> program = ChunkOf(*from, true);
  const State before = StateOf(*to);
  EXPECT_EQ(to->setChunk(nullptr, 100, false), 0);
  EXPECT_EQ(Restore(*to, {0x3A, 0x01, 0x01, 0x00}, true), 0);
  for (auto header : {std::vector<uint8_t>{0x3A, 0x01, 0x02, 0x00, 0x00},
                      std::vector<uint8_t>{0x3A, 0x03, 0x03, 0x00, 0x00}}) {
    std::vector<uint8_t> bad = program;
    std::copy(header.begin(), header.end(), bad.begin());
    EXPECT_EQ(Restore(*to, bad, true), 0);
  }
  // Every cut before the editor-size word, in both forms.
  for (const auto* whole : {&bank, &program}) {
    const bool isPreset = whole == &program;
    const size_t end = whole->size() - 48;
    for (size_t size = 0; size < end; size += (size < 400 || end - size < 400) ? 1 : 97) {
      std::vector<uint8_t> cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(size));
      ASSERT_EQ(Restore(*to, cut, isPreset), 0) << size;
    }
    std::vector<uint8_t> partTuning(whole->begin(), whole->end() - 4);
    EXPECT_EQ(Restore(*to, partTuning, isPreset), 0);
  }
  EXPECT_EQ(StateOf(*to), before);
  EXPECT_FALSE(to->HasUiFlags(kUiChunkRestored));
}

TEST_F(ChunkTest, BigEndianChunkIsReadAndTheNextOneIsLittleEndian) {
  // A big-endian program chunk built field by field.
  Bytes b(true);
  b.Header().F32(0.5f).F32(0.5f).F32(0.0f).F32(4.0f).I32(12);
  for (int32_t i = 0; i < 67; ++i) b.F32(i == 14 ? 0.75f : to->paramValues[i]);
  b.Str("Big Endian").I32(1);
  for (int32_t i = 0; i < 12; ++i) b.F32(0.0f);
  ASSERT_EQ(Restore(*to, b.data, true), 1);
  EXPECT_EQ(to->getProgram(), 12);
  EXPECT_EQ(to->paramValues[14], 0.75f);
  EXPECT_EQ(to->numVoices, 4);
  EXPECT_EQ(to->editName.Text(), "Big Endian");
  const std::vector<uint8_t> next = ChunkOf(*to, true);
  EXPECT_EQ(std::vector<uint8_t>(next.begin(), next.begin() + 5),
            (std::vector<uint8_t>{0x3A, 0x01, 0x01, 0x00, 0x00}));
  EXPECT_EQ(next[21], 12);  // program number, little-endian
}

}  // namespace
}  // namespace z8test
