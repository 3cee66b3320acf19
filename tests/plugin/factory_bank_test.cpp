// The factory bank: the preset texts make 512 programs laid out as promised, the bank reads
// back through the program-file reader, and every sound of bank 0 plays a held chord that is
// heard, finite and free of clipping at its own volume.
#include <cmath>
#include <set>

#include "core/imemoryfile.h"
#include "plugin/file_header.h"
#include "plugin/preset_text.h"
#include "plugin/program_set.h"
#include "program_test_support.h"
#include "set_bytes.h"

namespace z8test {
namespace {

class FactoryBankTest : public PluginTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildFactoryBank(std::string(ZEL88_SOURCE_DIR) + "/presets", bank, error)) << error;
    z8 = MakePlugin();
    // Through the writer and the reader, as def.z8a reaches the plug-in.
    std::vector<Z8Program> records(kNumPrograms);
    StorePresetPrograms(bank, records.data());
    EPtr<IFileName> name;
    EPtr<IMemoryFile> out;
    ASSERT_TRUE(out->OpenWrite(name.Get()));
    WriteFileHeader(*out.Get());
    WriteProgramSet(*out.Get(), records.data(), kNumPrograms, false);
    std::vector<uint8_t> bytes = WrittenBytes(out.Get());
    ByteStream in(bytes);
    ASSERT_TRUE(ReadFileHeader(*in));
    ASSERT_TRUE(z8->ReadPrograms(*in, false));
  }

  // Peak of a chord held for the given time, or -1 when a sample is not finite.
  float HeldChordPeak(int32_t program, float seconds) {
    z8->suspend();
    z8->SetUiFlags(kUiProgramEdited);
    z8->setProgram(program);
    VstMidiEvent notes[4] = {};
    const int32_t pitches[4] = {48, 55, 60, 64};
    struct {
      int32_t numEvents;
      intptr_t reserved;
      VstEvent* events[4];
    } list = {4, 0, {}};
    for (int32_t k = 0; k < 4; ++k) {
      notes[k].type = kVstMidiType;
      notes[k].byteSize = kVstMidiEventByteSize;
      notes[k].midiData[0] = static_cast<char>(0x90);
      notes[k].midiData[1] = static_cast<char>(pitches[k]);
      notes[k].midiData[2] = 127;  // the loudest the velocity allows
      list.events[k] = reinterpret_cast<VstEvent*>(&notes[k]);
    }
    z8->processEvents(reinterpret_cast<VstEvents*>(&list));
    constexpr int32_t kBlock = 256;
    std::vector<float> left(kBlock), right(kBlock), input(kBlock, 0.0f);
    float* inputs[1] = {input.data()};
    float* outputs[2] = {left.data(), right.data()};
    float peak = 0.0f;
    const int32_t blocks = static_cast<int32_t>(seconds * z8->SampleRate() / kBlock);
    for (int32_t b = 0; b < blocks; ++b) {
      z8->processReplacing(inputs, outputs, kBlock);
      for (int32_t i = 0; i < kBlock; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) return -1.0f;
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
      }
    }
    return peak;
  }

  std::vector<Z8PresetProgram> bank;
  std::unique_ptr<Z8> z8;
};

TEST_F(FactoryBankTest, LayoutAndNames) {
  ASSERT_EQ(bank.size(), static_cast<size_t>(kNumPrograms));
  std::set<std::string> names;
  for (int32_t p = 0; p < 64; ++p) {
    EXPECT_LE(bank[p].name.size(), 22u);
    names.insert(bank[p].name);
    EXPECT_EQ(bank[64 + p].name, bank[p].name);
  }
  EXPECT_EQ(names.size(), 64u);
  for (const char* expected : {"Sync Lead", "Unison Lead", "Delay Sound", "Fat Saw Bass",
                               "Warm Pad", "String Ensemble", "Synth Brass", "Pluck"}) {
    EXPECT_TRUE(names.count(expected)) << expected;
  }
  for (int32_t p = 128; p < kNumPrograms; ++p) ASSERT_EQ(bank[p].name, "Init");
  EXPECT_STREQ(z8->programs[0].name, bank[0].name.c_str());
  EXPECT_EQ(z8->programs[63].voices, bank[63].voices);
}

TEST_F(FactoryBankTest, EverySoundPlaysCleanly) {
  for (int32_t p = 0; p < 64; ++p) {
    SCOPED_TRACE(bank[p].name);
    const float peak = HeldChordPeak(p, 2.0f);
    EXPECT_GE(peak, 0.0f) << "not finite";
    EXPECT_GT(peak, 0.02f) << "hardly heard";
    EXPECT_LT(peak, 1.0f) << "clips";
  }
}

TEST(PresetText, RefusesWhatItDoesNotKnow) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"Flt Cut = 0.5\n", "line 1: a value before the first program name"},
      {"[A]\nFlt Cutoff = 0.5\n", "line 2: no stored parameter is called 'Flt Cutoff'"},
      {"[A]\nVolume = 0.5\n", "line 2: no stored parameter is called 'Volume'"},
      {"[A]\n# fine\nFlt Cut = 1.5\n", "line 3: values lie within 0..1"},
      {"[A]\nFlt Cut = x\n", "line 2: not a number"},
      {"[A]\nvoices = 0\n", "line 2: voices is a whole number 1..32"},
      {"[12345678901234567890123]\n", "line 1: a program name has 1 to 22 characters"},
      {"[A\n", "line 1: a program name ends with ']'"},
  };
  for (const auto& c : cases) {
    std::vector<Z8PresetProgram> programs;
    std::string error;
    EXPECT_FALSE(ReadPresetText(c.text, Z8PresetProgram{}, programs, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::vector<Z8PresetProgram> programs;
  std::string error;
  Z8PresetProgram base;
  base.values[14] = 0.25f;
  ASSERT_TRUE(
      ReadPresetText("[One]\nFlt Res = 0.5 # comment\nvoices = 3\n[Two]\n", base, programs, error));
  ASSERT_EQ(programs.size(), 2u);
  EXPECT_EQ(programs[0].values[15], 0.5f);
  EXPECT_EQ(programs[0].values[14], 0.25f);
  EXPECT_EQ(programs[0].voices, 3);
  EXPECT_EQ(programs[1].values[15], 0.0f);
}

}  // namespace
}  // namespace z8test

namespace z8test {
namespace {

// The bank the build wrote is the one a fresh plug-in loads from its "Zel88fx" folder.
TEST_F(PluginTest, BuiltBankLoadsAtStartUp) {
  const std::string built = std::string(ZEL88_BINARY_DIR) + "/def.z8a";
  if (!std::filesystem::exists(built)) GTEST_SKIP() << "the factory bank is not built";
  std::vector<Z8PresetProgram> bank;
  std::string error;
  ASSERT_TRUE(BuildFactoryBank(std::string(ZEL88_SOURCE_DIR) + "/presets", bank, error));
  RegistryWriteStr("Zel88fx", ZEL88_BINARY_DIR);
  Z8 z8(FakeHost);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(dialogs.requests.empty());
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    char name[64];
    z8.getProgramNameIndexed(0, p, name);
    ASSERT_EQ(name, bank[p].name) << p;
    ASSERT_EQ(z8.programs[p].voices, bank[p].voices) << p;
  }
  EXPECT_EQ(z8.editName.Text(), "Fat Saw Bass");
}

}  // namespace
}  // namespace z8test
