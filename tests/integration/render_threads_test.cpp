// The built module with a host's two threads: a held chord renders, with controllers and the
// pitch wheel beside it, while another thread moves every parameter (in and out of range),
// selects programs, loads chunks, changes the sample rate, or suspends and resumes. The output
// stays within what the same changes give between blocks on the render thread, and every sample is
// finite.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "integration/module_fixture.h"

namespace {

constexpr int32_t kFrames = 256;
const std::vector<BlockEvent> kChord = {
    {0, 0x90, 48, 110}, {0, 0x90, 55, 100}, {0, 0x90, 60, 90}, {0, 0x90, 64, 80}};

using Bytes = std::vector<uint8_t>;

Bytes Chunk(PluginInstance& p) {
  void* data = nullptr;
  const intptr_t size = p.Dispatch(effGetChunk, 1, 0, &data);
  const auto* bytes = static_cast<const uint8_t*>(data);
  return size > 0 && bytes ? Bytes(bytes, bytes + size) : Bytes{};
}

// A bright saw chord, and a resonant one with the delay, each also kept as a chunk.
struct Sounds {
  Bytes chunks[2];
};

Sounds PrepareSounds(PluginInstance& p) {
  const float plain[][2] = {{5, 0.5f},  {6, 1.0f},  {10, 0.5f}, {14, 1.0f}, {17, 1.0f}, {39, 0.5f},
                            {46, 1.0f}, {57, 1.0f}, {58, 0.3f}, {59, 1.0f}, {62, 0.5f}, {63, 0.5f}};
  const float resonant[][2] = {{7, 1.0f},  {11, 0.5f}, {14, 0.4f}, {15, 0.95f}, {16, 0.3f},
                               {20, 0.5f}, {30, 1.0f}, {31, 0.4f}, {41, 1.0f},  {61, 0.3f}};
  Sounds s;
  for (int32_t i = 0; i < 65; ++i) p.SetParameter(i, 0.0f);
  for (const auto& v : plain) p.SetParameter(static_cast<int32_t>(v[0]), v[1]);
  s.chunks[0] = Chunk(p);
  for (const auto& v : resonant) p.SetParameter(static_cast<int32_t>(v[0]), v[1]);
  s.chunks[1] = Chunk(p);
  p.Dispatch(effSetChunk, 1, static_cast<intptr_t>(s.chunks[0].size()), s.chunks[0].data());
  return s;
}

// What the second thread changes: values for the parameters (every one, or those that rewrite
// sounding voices: the sustain levels, resonance, cutoff and both oscillator pitches), with or
// without programs, chunks and sample rates among them; with suspends, every other change is a
// suspend and resume.
struct Sweep {
  const char* name;
  float values[7];
  bool voiceParamsOnly;
  bool wholeChanges;
  bool suspends;
};
constexpr Sweep kSweeps[] = {
    {"in_range", {0.0f, 0.31f, 0.9f, 1.0f, 0.05f, 0.5f, 0.77f}, false, true, false},
    {"out_of_range", {0.0f, 0.31f, -2.0f, 1.0f, 5.0f, 1.0e6f, 0.77f}, false, true, false},
    {"voice_params", {0.0f, 0.31f, 0.9f, 1.0f, 0.05f, 0.5f, 0.77f}, true, false, false},
    {"suspend_programs", {0.0f, 0.31f, 0.9f, 1.0f, 0.05f, 0.5f, 0.77f}, false, true, true},
    {"suspend_voice_params", {0.0f, 0.31f, 0.9f, 1.0f, 0.05f, 0.5f, 0.77f}, true, false, true},
};
constexpr int32_t kVoiceParams[] = {57, 20, 15, 14, 5, 39};

// Change number k of a sweep. It repeats after kCycle changes: each parameter in turn takes
// seven values, then a program, a chunk and a sample rate follow; so the settings after change
// k depend on k % kCycle alone.
constexpr int64_t kCycle = 650;

void MakeChange(PluginInstance& p, const Sounds& sounds, const Sweep& sweep, int64_t k) {
  const int64_t j = k % kCycle;
  const int64_t group = j / 10;
  const int64_t step = j % 10;
  if (sweep.suspends && step % 2 == 1) {
    p.Suspend();
    p.Resume();
  } else if (!sweep.wholeChanges || step < 7) {
    const int32_t index =
        sweep.voiceParamsOnly ? kVoiceParams[group % 6] : static_cast<int32_t>(group);
    p.SetParameter(index, sweep.values[step % 7]);
  } else if (step == 7) {
    p.Dispatch(effSetProgram, 0, group * 7);
  } else if (step == 8) {
    const Bytes& c = sounds.chunks[group % 2];
    p.Dispatch(effSetChunk, 1, static_cast<intptr_t>(c.size()), const_cast<uint8_t*>(c.data()));
  } else {
    p.Dispatch(effSetSampleRate, 0, 0, nullptr, group % 2 == 0 ? 48000.0f : 44100.0f);
  }
}

struct Peak {
  float peak = 0.0f;
  int64_t nonFinite = 0;
  void Take(const std::vector<float>& s) {
    for (float x : s) {
      if (!std::isfinite(x)) {
        ++nonFinite;
      } else {
        peak = std::max(peak, std::fabs(x));
      }
    }
  }
};

// The MIDI of block b: the chord struck again every 64 blocks, and beside it the mod wheel,
// the volume, a filter controller and the pitch wheel.
std::vector<BlockEvent> MidiFor(int64_t b) {
  std::vector<BlockEvent> events = b % 64 == 0 ? kChord : std::vector<BlockEvent>{};
  const auto v = static_cast<uint8_t>((b * 37) % 128);
  events.push_back({10, 0xB0, 1, v});
  events.push_back({60, 0xB0, 7, static_cast<uint8_t>(64 + v / 2)});
  events.push_back({120, 0xB0, 71, static_cast<uint8_t>(127 - v)});
  events.push_back({200, 0xE0, 0, v});
  return events;
}

// Renders blocks with their MIDI; `between` runs before each block.
template <class Between>
Peak RenderChord(PluginInstance& p, int64_t blocks, Between between) {
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[] = {left.data(), right.data()};
  Peak peak;
  for (int64_t b = 0; b < blocks; ++b) {
    between(b);
    p.ProcessBlock(MidiFor(b), kFrames, outputs);
    peak.Take(left);
    peak.Take(right);
  }
  return peak;
}

class RenderThreadsTest : public ModuleFixture {
 protected:
  // Both runs start from the first sound, at the first rate (a chunk does not carry it).
  void Start(const Sounds& sounds) {
    plugin.SetSampleRate(44100.0f);
    plugin.Dispatch(effSetChunk, 1, static_cast<intptr_t>(sounds.chunks[0].size()),
                    const_cast<uint8_t*>(sounds.chunks[0].data()));
    plugin.Resume();
  }

  // Every setting of the cycle sounds for eight blocks, longer than the gain ramps, so that
  // each reaches its full level.
  Peak BetweenBlocks(const Sounds& sounds, const Sweep& sweep) {
    Start(sounds);
    const Peak peak = RenderChord(plugin, 8 * kCycle, [&](int64_t b) {
      if (b % 8 == 0) MakeChange(plugin, sounds, sweep, b / 8);
    });
    plugin.Suspend();
    return peak;
  }

  // The chord renders for the given time while a second thread changes things without pause.
  Peak FromAnotherThread(const Sounds& sounds, const Sweep& sweep, std::chrono::seconds time) {
    Start(sounds);
    std::atomic<bool> done{false};
    int64_t changes = 0;
    std::thread other([&] {
      while (!done.load()) MakeChange(plugin, sounds, sweep, changes++);
    });
    Peak peak;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      const Peak p = RenderChord(plugin, 64, [](int64_t) {});
      peak.peak = std::max(peak.peak, p.peak);
      peak.nonFinite += p.nonFinite;
    }
    done.store(true);
    other.join();
    plugin.Suspend();
    EXPECT_GT(changes, kCycle);
    return peak;
  }
};

TEST_F(RenderThreadsTest, HeldChordStaysWithinTheRenderThreadsPeak) {
  ASSERT_TRUE(Load());
  const Sounds sounds = PrepareSounds(plugin);
  for (const Sweep& sweep : kSweeps) {
    SCOPED_TRACE(sweep.name);
    const Peak between = BetweenBlocks(sounds, sweep);
    ASSERT_EQ(between.nonFinite, 0);
    const Peak threaded = FromAnotherThread(sounds, sweep, std::chrono::seconds(2));
    RecordProperty(std::string("peak_between_blocks_") + sweep.name, std::to_string(between.peak));
    RecordProperty(std::string("peak_from_another_thread_") + sweep.name,
                   std::to_string(threaded.peak));
    EXPECT_EQ(threaded.nonFinite, 0);
    // The changes land on other samples than in the run between blocks, so the peaks differ
    // somewhat; a voice corrupted by a change is louder by orders of magnitude.
    EXPECT_LE(threaded.peak, between.peak * 4.0f) << "between blocks " << between.peak;
  }
}

}  // namespace
