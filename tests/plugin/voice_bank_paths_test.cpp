// The vector voice paths against the scalar reference in the whole plug-in: every factory
// program on a chord, a randomised sweep of patches with the oscillators' edge cases, and
// non-finite frequencies, compared bit for bit in the output and in the whole engine block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plugin/preset_text.h"
#include "plugin/render_fixture.h"
#include "synth/voice_step.h"

namespace {

using z8render::Stereo;
using z8render::TimedMessage;

constexpr Z8VoicePath kAllPaths[] = {Z8VoicePath::kScalar, Z8VoicePath::kSse2, Z8VoicePath::kAvx2};

// One plug-in on the scalar path and one on each vector path this processor runs, all fed the
// same calls.
struct PathTwins {
  std::vector<std::unique_ptr<Z8>> plugins;  // the scalar one first
  std::vector<Z8VoicePath> paths;

  PathTwins() {
    for (Z8VoicePath path : kAllPaths) {
      auto z = z8render::MakeAt(44100.0f);
      if (!z->SelectVoicePath(path)) continue;
      plugins.push_back(std::move(z));
      paths.push_back(path);
    }
  }

  bool HasVectorPath() const { return plugins.size() > 1; }

  template <class Fn>
  void Each(Fn fn) {
    for (auto& z : plugins) fn(*z);
  }

  // Renders on every path; fails naming the first path whose output or engine block differs
  // from the scalar path's.
  testing::AssertionResult Render(int32_t frames, int32_t block,
                                  const std::vector<TimedMessage>& msgs,
                                  const std::vector<float>& input = {}) {
    const Stereo reference = z8render::Render(*plugins[0], frames, block, msgs, input);
    for (size_t i = 1; i < plugins.size(); ++i) {
      const Stereo out = z8render::Render(*plugins[i], frames, block, msgs, input);
      const char* what = nullptr;
      if (std::memcmp(out.left.data(), reference.left.data(), frames * sizeof(float)) != 0 ||
          std::memcmp(out.right.data(), reference.right.data(), frames * sizeof(float)) != 0) {
        what = "output";
      } else if (std::memcmp(plugins[i]->engine, plugins[0]->engine, sizeof(Z8EngineState)) != 0) {
        what = "engine block";
      }
      if (what != nullptr) {
        return testing::AssertionFailure()
               << "path " << static_cast<int>(paths[i]) << ": " << what << " differs";
      }
    }
    return testing::AssertionSuccess();
  }
};

TEST(VoiceBank, EveryFactoryProgramPlaysAChordAsTheScalarStepDoes) {
  PathTwins twins;
  if (!twins.HasVectorPath()) GTEST_SKIP() << "no vector path on this processor";
  std::vector<Z8PresetProgram> bank;
  std::string error;
  ASSERT_TRUE(BuildFactoryBank(std::string(ZEL88_SOURCE_DIR) + "/presets", bank, error)) << error;
  const std::vector<TimedMessage> chord = {
      {0, 0x90, 48, 127},  {0, 0x90, 55, 100},  {3, 0x90, 60, 90},
      {5, 0x90, 64, 70},   {700, 0xB0, 1, 100}, {1500, 0x80, 48, 0},
      {1500, 0x80, 60, 0}, {2500, 0x80, 55, 0}, {2500, 0x80, 64, 0}};
  for (size_t p = 0; p < bank.size(); ++p) {
    if (p > 0 && std::memcmp(bank[p].values, bank[p - 1].values, sizeof bank[p].values) == 0 &&
        bank[p].voices == bank[p - 1].voices) {
      continue;  // the same sound again
    }
    twins.Each([&](Z8& z) {
      z.suspend();
      z.setParameter(kParamVoices, static_cast<float>(bank[p].voices));
      for (int32_t i = 0; i < kNumStoredParams; ++i) z.setParameter(i, bank[p].values[i]);
    });
    ASSERT_TRUE(twins.Render(4096, 256, chord)) << bank[p].name;
  }
}

// What the sweep writes into a voice record after its notes have started: the oscillators at
// the edges of their ranges.
enum class Edge { kNone, kZeroHz, kNegativeHz, kAboveHalfRate, kAboveRate, kHuge, kAtEdge };

void PutOscillatorAtEdge(Z8Voice& v, Edge edge, bool oscA) {
  float& hz = oscA ? v.oscAHz : v.oscBHz;
  switch (edge) {
    case Edge::kNone:
      break;
    case Edge::kZeroHz:
      hz = 0.0f;
      break;
    case Edge::kNegativeHz:
      hz = -500.0f;
      break;
    case Edge::kAboveHalfRate:
      hz = 30000.0f;
      break;
    case Edge::kAboveRate:
      hz = 3.3f * 44100.0f;
      break;
    case Edge::kHuge:
      hz = 1.0e30f;
      break;
    case Edge::kAtEdge:  // exactly at the pulse edge or the end of the cycle
      if (oscA) {
        v.oscAPhase = v.oscAHalf == 0 ? v.oscAWidth : 1.0f;
      } else {
        v.oscBPhase = v.oscBHalf == 0 ? v.oscBWidth : 1.0f;
      }
      break;
  }
}

TEST(VoiceBank, RandomPatchesAndOscillatorEdgesMatchTheScalarStep) {
  PathTwins twins;
  if (!twins.HasVectorPath()) GTEST_SKIP() << "no vector path on this processor";
  std::mt19937 rng(20261227);
  auto uniform = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto below = [&rng](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  // A value at either end of its range as often as one inside it.
  auto value = [&]() {
    const int32_t kind = below(4);
    return kind == 0 ? 0.0f : (kind == 1 ? 1.0f : uniform(0.0f, 1.0f));
  };
  std::vector<float> input(256);
  for (int32_t patch = 0; patch < 2000; ++patch) {
    float values[kNumStoredParams];
    for (float& v : values) v = value();
    const int32_t voices = 1 + below(kMaxVoices);
    twins.Each([&](Z8& z) {
      z.setParameter(kParamVoices, static_cast<float>(voices));
      for (int32_t i = 0; i < kNumStoredParams; ++i) z.setParameter(i, values[i]);
    });

    // A chord (more notes than voices steals some), wheel, bend and pedal, notes let go.
    std::vector<TimedMessage> start;
    const int32_t notes = 1 + below(voices + 2);
    for (int32_t n = 0; n < notes; ++n) {
      start.push_back({below(64), 0x90, static_cast<uint8_t>(20 + below(90)),
                       static_cast<uint8_t>(1 + below(127))});
    }
    start.push_back({below(96), 0xB0, 1, static_cast<uint8_t>(below(128))});
    start.push_back({below(96), 0xE0, 0, static_cast<uint8_t>(below(128))});
    std::sort(start.begin(), start.end(),
              [](const TimedMessage& a, const TimedMessage& b) { return a.frame < b.frame; });
    for (float& s : input) s = uniform(-1.0f, 1.0f);
    const int32_t block = 1 + below(200);
    ASSERT_TRUE(twins.Render(96, block, start, input)) << "patch " << patch;

    const int32_t sync = below(2);
    const float widthA = value();
    const float widthB = value();
    std::vector<std::pair<Edge, Edge>> edges(kMaxVoices);
    for (auto& [a, b] : edges) {
      a = static_cast<Edge>(below(7));
      b = static_cast<Edge>(below(7));
    }
    twins.Each([&](Z8& z) {
      Z8EngineState& e = *z.engine;
      e.oscASync = sync;
      e.oscAPulseWidth = widthA;
      e.oscBPulseWidth = widthB;
      for (int32_t k = 0; k < kMaxVoices; ++k) {
        PutOscillatorAtEdge(e.voices[k], edges[k].first, true);
        PutOscillatorAtEdge(e.voices[k], edges[k].second, false);
      }
    });
    std::vector<TimedMessage> end;
    for (const TimedMessage& m : start) {
      if (m.status == 0x90 && below(2) == 0) end.push_back({below(160), 0x80, m.data1, 0});
    }
    std::sort(end.begin(), end.end(),
              [](const TimedMessage& a, const TimedMessage& b) { return a.frame < b.frame; });
    ASSERT_TRUE(twins.Render(160, block, end, input)) << "patch " << patch;
  }
}

TEST(VoiceBank, NonFiniteFrequenciesMatchTheScalarStep) {
  const float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float hzA, hzB, cutoff;
  } cases[] = {{kInf, 200.0f, 1000.0f}, {200.0f, kInf, 1000.0f}, {kNaN, 200.0f, 1000.0f},
               {200.0f, kNaN, 1000.0f}, {-kInf, -kInf, 1000.0f}, {200.0f, 300.0f, kNaN},
               {200.0f, 300.0f, -kInf}};
  for (const auto& c : cases) {
    PathTwins twins;
    if (!twins.HasVectorPath()) GTEST_SKIP() << "no vector path on this processor";
    twins.Each([](Z8& z) {
      z8render::ApplyWorstCase(z);
      z.setParameter(kParamVoices, 12.0f);
    });
    std::vector<TimedMessage> chord;
    for (uint8_t n = 0; n < 12; ++n) chord.push_back({0, 0x90, static_cast<uint8_t>(40 + n), 100});
    ASSERT_TRUE(twins.Render(100, 64, chord));
    twins.Each([&](Z8& z) {
      for (int32_t k = 0; k < 12; k += 3) {
        z.engine->voices[k].oscAHz = c.hzA;
        z.engine->voices[k].oscBHz = c.hzB;
        z.engine->voices[k].cutoffHz = c.cutoff;
      }
    });
    ASSERT_TRUE(twins.Render(40, 64, {})) << c.hzA << " " << c.hzB << " " << c.cutoff;
  }
}

}  // namespace

// A resonant filter whose cutoff oscillator B sweeps at audio rate runs away on a high note
// but not on the low ones beside it: the voice that ran away takes the tamed limits in its lane
// alone, and every path does so at the same tick with the same result. The next note on that
// voice starts untamed.
TEST(VoiceBank, AFilterThatRunsAwayIsTamedInItsLaneAsOnTheScalarStep) {
  PathTwins twins;
  if (!twins.HasVectorPath()) GTEST_SKIP() << "no vector path on this processor";
  std::vector<Z8PresetProgram> bank;
  std::string error;
  ASSERT_TRUE(BuildFactoryBank(std::string(ZEL88_SOURCE_DIR) + "/presets", bank, error)) << error;
  twins.Each([&](Z8& z) {
    z.setSampleRate(48000.0f);
    for (int32_t i = 0; i < kNumStoredParams; ++i) z.setParameter(i, bank[0].values[i]);
    z.setParameter(63, 0.5f);  // volume
    z.setParameter(68, 4.0f);  // four voices, all of them sounding
    for (const auto& [index, value] : {std::pair{15, 0.9449f},
                                       {4, 1.0f},
                                       {1, 0.6433f},
                                       {39, 0.7323f},
                                       {14, 0.0630f},
                                       {17, 0.8432f}})
      z.setParameter(index, value);
  });
  const std::vector<TimedMessage> chord = {
      {0, 0x90, 117, 35}, {0, 0x90, 40, 100}, {5, 0x90, 52, 90}, {9, 0x90, 59, 80}};
  ASSERT_TRUE(twins.Render(16384, 256, chord));
  const Z8EngineState& e = *twins.plugins[0]->engine;
  int32_t tamed = 0, untamed = 0;
  for (const Z8Voice& v : e.voices) {
    if (v.active == 0) continue;
    (v.filterTamed != 0 ? tamed : untamed) += 1;
    EXPECT_LT(std::fabs(v.band1) + std::fabs(v.low1) + std::fabs(v.band2) + std::fabs(v.low2),
              64.0f);
  }
  EXPECT_EQ(tamed, 1);
  EXPECT_EQ(untamed, 3);
  const std::vector<TimedMessage> again = {
      {0, 0x80, 117, 0},    {0, 0x80, 40, 0},     {0, 0x80, 52, 0},     {0, 0x80, 59, 0},
      {9000, 0x90, 64, 90}, {9000, 0x90, 67, 90}, {9000, 0x90, 71, 90}, {9000, 0x90, 74, 90}};
  ASSERT_TRUE(twins.Render(9100, 256, again));
  for (const Z8Voice& v : e.voices) EXPECT_EQ(v.filterTamed, 0);
}
