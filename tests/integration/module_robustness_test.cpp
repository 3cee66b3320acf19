// What a careless or hostile host can send the real module: indices out of range, null
// pointers where buffers belong, corrupt and truncated chunks, and blocks of 0 and 16384
// frames. Nothing may crash, and bad data leaves the programs as they were.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "module_fixture.h"

namespace {

class ModuleRobustness : public ModuleFixture {
 protected:
  // The bank (kind 0) or the program (kind 1) as the host would store it.
  std::vector<uint8_t> Chunk(int32_t kind) {
    void* data = nullptr;
    intptr_t size = plugin.Dispatch(effGetChunk, kind, 0, &data);
    if (size <= 0 || !data) return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  }

  bool RendersFinite(int32_t frames, const std::vector<BlockEvent>& events = {}) {
    std::vector<float> left(frames > 0 ? frames : 1, 0.0f), right(left.size(), 0.0f);
    float* outputs[] = {left.data(), right.data()};
    plugin.ProcessBlock(events, frames, outputs);
    for (size_t i = 0; i < left.size(); ++i)
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) return false;
    return true;
  }
};

}  // namespace

TEST_F(ModuleRobustness, IndicesOutOfRangeAndNullPointersAreRefused) {
  ASSERT_TRUE(Load());
  const int32_t params = plugin.Effect()->numParams, programs = plugin.Effect()->numPrograms;
  const std::vector<uint8_t> before = Chunk(0);
  for (int32_t index : {-1, INT_MIN, params, params + 1, INT_MAX}) {
    plugin.SetParameter(index, 0.5f);
    EXPECT_EQ(plugin.GetParameter(index), 0.0f) << index;
    for (int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName}) {
      char text[256] = "untouched";
      plugin.Dispatch(opcode, index, 0, text);
      EXPECT_LT(std::strlen(text), sizeof text) << opcode;
    }
    EXPECT_EQ(plugin.Dispatch(effCanBeAutomated, index), 0) << index;
  }
  for (intptr_t program : {intptr_t{-1}, intptr_t{programs}, intptr_t{INT_MAX}}) {
    plugin.Dispatch(effSetProgram, 0, program);
    EXPECT_GE(plugin.Program(), 0);
    EXPECT_LT(plugin.Program(), programs);
    char name[256] = "";
    EXPECT_EQ(plugin.Dispatch(effGetProgramNameIndexed, static_cast<int32_t>(program), 0, name), 0);
  }
  // Every opcode that takes a buffer or a record, given none.
  for (int32_t opcode :
       {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
        effEditGetRect, effGetChunk, effSetChunk, effProcessEvents, effString2Parameter,
        effGetProgramNameIndexed, effGetInputProperties, effGetOutputProperties, effGetEffectName,
        effGetVendorString, effGetProductString, effVendorSpecific, effCanDo,
        effGetParameterProperties})
    plugin.Dispatch(opcode, 0, 16, nullptr);
  plugin.SetParameter(0, NAN);
  EXPECT_TRUE(std::isfinite(plugin.GetParameter(0)));
  plugin.Dispatch(effSetProgram, 0, 0);
  EXPECT_EQ(Chunk(0), before);
}

TEST_F(ModuleRobustness, CorruptChunksLeaveTheProgramsAsTheyWere) {
  ASSERT_TRUE(Load());
  plugin.SetParameter(14, 0.25f);
  const std::vector<uint8_t> bank = Chunk(0), program = Chunk(1);
  ASSERT_FALSE(bank.empty());
  ASSERT_FALSE(program.empty());
  for (int32_t kind : {0, 1}) {
    const std::vector<uint8_t>& own = kind == 0 ? bank : program;
    const std::vector<std::vector<uint8_t>> corrupt = {
        {0xFF},
        std::vector<uint8_t>(own.begin(), own.begin() + own.size() / 2),
        std::vector<uint8_t>(own.begin(), own.end() - 1),
        std::vector<uint8_t>(own.size(), 0xFF),
        std::vector<uint8_t>(64, 0x00),
    };
    for (const std::vector<uint8_t>& data : corrupt) {
      plugin.Dispatch(effSetChunk, kind, static_cast<intptr_t>(data.size()),
                      const_cast<uint8_t*>(data.data()));
      EXPECT_EQ(Chunk(0), bank) << "kind " << kind << ", " << data.size() << " bytes";
    }
    for (intptr_t size : {intptr_t{-1}, intptr_t{0}}) {
      plugin.Dispatch(effSetChunk, kind, size, const_cast<uint8_t*>(own.data()));
      plugin.Dispatch(effSetChunk, kind, static_cast<intptr_t>(own.size()), nullptr);
      EXPECT_EQ(Chunk(0), bank) << "kind " << kind << ", size " << size;
    }
  }
  // Flipped bits may still make a bank; it must play.
  std::vector<uint8_t> flipped = bank;
  for (size_t i = 0; i < flipped.size(); i += 7) flipped[i] ^= 0xA5;
  plugin.Dispatch(effSetChunk, 0, static_cast<intptr_t>(flipped.size()), flipped.data());
  plugin.Resume();
  EXPECT_TRUE(RendersFinite(512, {{0, 0x90, 60, 100}}));
}

TEST_F(ModuleRobustness, BlocksOfNoFramesAndOfTheLargestSize) {
  ASSERT_TRUE(Load());
  plugin.SetBlockSize(16384);
  plugin.Resume();
  EXPECT_TRUE(RendersFinite(0, {{0, 0x90, 60, 100}}));
  EXPECT_TRUE(RendersFinite(16384, {{0, 0x90, 64, 100}, {16383, 0x80, 64, 0}}));
  plugin.Dispatch(effSetChunk, 0, 0, nullptr);
  EXPECT_TRUE(RendersFinite(16384));
  EXPECT_TRUE(RendersFinite(1));
}
