// Changes made outside the render call while the host renders: the engine is left alone until
// the next block, which then renders exactly what the same changes made between blocks on the
// render thread give; what the host reads back is the new state at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "plugin/render_fixture.h"
#include "plugin/z8_fixture.h"
#include "synth/param_table.h"

namespace {

constexpr int32_t kBlock = 128;
constexpr int32_t kGaps = 24;

using Bytes = std::vector<uint8_t>;

Bytes ChunkOf(Z8& z, bool preset) {
  void* data = nullptr;
  const int32_t size = z.getChunk(&data, preset);
  const auto* bytes = static_cast<const uint8_t*>(data);
  return size > 0 ? Bytes(bytes, bytes + size) : Bytes{};
}

// Two chunks of different sounds, and programs that differ from each other.
struct Material {
  Bytes presets[2];
  Bytes bank;
};

void FillPrograms(Z8& z) {
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    for (int32_t i = 0; i < kNumStoredParams; ++i) {
      z.programs[p].values[i] = static_cast<float>((p * 31 + i * 17) % 128) / 127.0f;
    }
    z.programs[p].values[kParamVolume] = 0.5f;
    z.programs[p].voices = 3 + p % 5;
  }
}

Material MakeMaterial() {
  Material m;
  auto z = z8render::MakeAt(44100.0f);
  FillPrograms(*z);
  z8render::ApplyWorstCase(*z);
  for (int32_t c = 0; c < 12; ++c) z->SetNoteClassTuning(c, 0.05f * c);
  m.presets[0] = ChunkOf(*z, true);
  m.bank = ChunkOf(*z, false);
  z8render::ApplyPlainSaw(*z);
  z->setParameter(15, 0.9f);
  m.presets[1] = ChunkOf(*z, true);
  return m;
}

// One gap's changes. A value that is not a number or lies far out of range is part of them.
void SweepEveryParameter(Z8& z, int32_t gap, const Material&) {
  const float odd[] = {-3.0f, 7.0f, 1.0e6f, -1.0e30f, std::numeric_limits<float>::quiet_NaN()};
  for (int32_t i = 0; i < kParamVoices; ++i) {
    const float v =
        (gap + i) % 4 == 0 ? odd[(gap + i) % 5] : static_cast<float>((gap * 7 + i) % 10) / 9.0f;
    z.setParameter(i, v);
  }
}
void SelectPrograms(Z8& z, int32_t gap, const Material&) {
  z.setProgram((gap * 37) % kNumPrograms);
}
void SetChunks(Z8& z, int32_t gap, const Material& m) {
  if (gap % 3 == 2) {
    z.setChunk(const_cast<uint8_t*>(m.bank.data()), static_cast<int32_t>(m.bank.size()), false);
  } else {
    const Bytes& c = m.presets[gap % 2];
    z.setChunk(const_cast<uint8_t*>(c.data()), static_cast<int32_t>(c.size()), true);
  }
}
void ChangeSampleRate(Z8& z, int32_t gap, const Material&) {
  z.setSampleRate(gap % 2 == 0 ? 48000.0f : 44100.0f);
}
void ChangeVoiceCount(Z8& z, int32_t gap, const Material&) {
  if (gap % 6 == 5) z.setParameter(kParamVoices, static_cast<float>(2 + gap % 7));
}
void Retune(Z8& z, int32_t gap, const Material&) {
  z.SetNoteClassTuning(gap % 12, 0.25f * static_cast<float>(gap % 5) - 0.5f);
}
// One whole change with single ones before and after it.
void EverythingInOneGap(Z8& z, int32_t gap, const Material& m) {
  z.setParameter(57, static_cast<float>(gap % 5) / 4.0f);
  z.setParameter(14, static_cast<float>(gap % 3) / 2.0f);
  if (gap % 2 == 0) {
    SelectPrograms(z, gap, m);
  } else {
    SetChunks(z, gap, m);
  }
  z.setParameter(15, 1.5f);
  ChangeSampleRate(z, gap, m);
  Retune(z, gap, m);
  z.setParameter(57, 0.7f);
  ChangeVoiceCount(z, gap, m);
}

struct Scenario {
  const char* name;
  void (*change)(Z8&, int32_t, const Material&);
};
const Scenario kScenarios[] = {
    {"every parameter in and out of range", SweepEveryParameter},
    {"program selections", SelectPrograms},
    {"chunks", SetChunks},
    {"sample rates", ChangeSampleRate},
    {"voice counts", ChangeVoiceCount},
    {"tuning", Retune},
    {"all of them in one gap", EverythingInOneGap},
};

// Everything the audio thread owns: the engine block, the delay line, the voice count.
Bytes EngineBytes(const Z8& z) {
  Bytes b(sizeof(Z8EngineState) + sizeof(float) * kDelayLineLength + sizeof(int32_t));
  std::memcpy(b.data(), z.engine, sizeof(Z8EngineState));
  std::memcpy(b.data() + sizeof(Z8EngineState), z.delayLine, sizeof(float) * kDelayLineLength);
  std::memcpy(b.data() + b.size() - sizeof(int32_t), &z.numVoices, sizeof(int32_t));
  return b;
}

void ExpectSameReadBack(Z8& shown, Z8& direct) {
  for (int32_t i = 0; i <= kParamVoices; ++i) {
    EXPECT_EQ(shown.getParameter(i), direct.getParameter(i)) << "parameter " << i;
  }
  EXPECT_EQ(shown.getProgram(), direct.getProgram());
  char a[32] = {}, b[32] = {};
  shown.getProgramName(a);
  direct.getProgramName(b);
  EXPECT_STREQ(a, b);
  EXPECT_EQ(ChunkOf(shown, false), ChunkOf(direct, false));
}

TEST(DeferredChanges, RenderAsTheSameChangesMadeBetweenBlocksAndReadBackAtOnce) {
  const Material material = MakeMaterial();
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    // `rendering` is resumed, so a change made outside its render call waits; `direct` never
    // is, so the same change reaches its engine at once.
    auto rendering = z8render::MakeAt(44100.0f);
    auto direct = z8render::MakeAt(44100.0f);
    for (Z8* z : {rendering.get(), direct.get()}) {
      FillPrograms(*z);
      z8render::ApplyWorstCase(*z);
      z->setParameter(54, 0.0f);
    }
    rendering->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    ASSERT_TRUE(rendering->AudioIsActive());

    const std::vector<z8render::TimedMessage> chord = {
        {0, 0x90, 48, 100}, {0, 0x90, 55, 90}, {0, 0x90, 60, 80}, {0, 0x90, 64, 70}};
    for (int32_t gap = 0; gap < kGaps; ++gap) {
      const auto notes = gap % 8 == 0 ? chord : std::vector<z8render::TimedMessage>{};
      const auto a = z8render::Render(*rendering, kBlock, kBlock, notes);
      const auto b = z8render::Render(*direct, kBlock, kBlock, notes);
      ASSERT_EQ(a.left, b.left) << "block " << gap;
      ASSERT_EQ(a.right, b.right) << "block " << gap;

      const Bytes before = EngineBytes(*rendering);
      scenario.change(*rendering, gap, material);
      scenario.change(*direct, gap, material);
      ASSERT_EQ(EngineBytes(*rendering), before) << "the engine changed outside the render call";
      ExpectSameReadBack(*rendering, *direct);
    }

    // What is still waiting when the host stops reaches the engine at its suspend.
    rendering->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    direct->suspend();
    EXPECT_EQ(rendering->numVoices, direct->numVoices);
    EXPECT_EQ(rendering->engine->secondsPerSample, direct->engine->secondsPerSample);
    EXPECT_EQ(rendering->engine->ampSustain, direct->engine->ampSustain);
  }
}

}  // namespace
