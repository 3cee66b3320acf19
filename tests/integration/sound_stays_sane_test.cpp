// The sound of the real module never breaks, on every voice path: a resonant filter swept by
// oscillator B at audio rate does not run away, a voice whose filter once ran away plays its
// next note cleanly, turning unison off does not click, and a seeded random soak (blocks,
// MIDI of every kind, parameters, programs, sample rates, chunks, patch records) stays finite
// and below 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace {

constexpr const char* kVoicePaths[] = {"scalar", "sse2", "avx2"};

// What the output of a stretch of blocks reached.
struct Level {
  double peak = 0.0;
  int64_t nonFinite = 0;
  void Add(const std::vector<float>& samples) {
    for (float s : samples) {
      if (!std::isfinite(s))
        ++nonFinite;
      else
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
  }
};

class SoundStaysSane : public ModuleFixture {
 protected:
  // The module with its factory bank beside it, as a user installs it, on the voice path.
  std::unique_ptr<PluginInstance> OpenOnPath(const char* path, float rate) {
    const std::string folder = scratch.File("install");
    const std::string module =
        folder + "/" + std::filesystem::path(Zel88ModulePath()).filename().string();
    if (!FileExists(module)) {
      std::filesystem::create_directories(folder + "/Zel88fx");
      std::filesystem::copy_file(Zel88ModulePath(), module);
      std::filesystem::copy_file(BinaryPath("def.z8a"), folder + "/Zel88fx/def.z8a");
    }
    ScopedEnv simd("ZEL88_SIMD", path);
    std::unique_ptr<PluginInstance> p = Open(module);
    if (p) {
      p->SetSampleRate(rate);
      p->SetBlockSize(16384);
    }
    return p;
  }

  // The same, given a program and resumed; null (and a failure) when it cannot be loaded.
  std::unique_ptr<PluginInstance> OpenPlaying(const char* path, int32_t program,
                                              float rate = 48000.0f) {
    std::unique_ptr<PluginInstance> p = OpenOnPath(path, rate);
    if (p) {
      p->SetProgram(program);
      p->Resume();
    }
    return p;
  }

  // One block; its output is added to `level`.
  static void Block(PluginInstance& p, const std::vector<BlockEvent>& events, int32_t frames,
                    Level& level) {
    std::vector<float> left(frames), right(frames);
    float* outputs[] = {left.data(), right.data()};
    p.ProcessBlock(events, frames, outputs);
    level.Add(left);
    level.Add(right);
  }
};

// Program 0 with a high resonance and oscillator B (near 13 kHz at note 117) sweeping the
// cutoff through poly-mod; as parameters or as the same values from the controllers.
struct SweptSetting {
  int32_t index;
  float value;
  uint8_t controller;
};
constexpr SweptSetting kSweptResonance[] = {{15, 0.9449f, 71}, {4, 1.0f, 24},    {1, 0.6433f, 21},
                                            {39, 0.7323f, 50}, {14, 0.063f, 70}, {17, 0.8432f, 73}};

std::vector<BlockEvent> SweptResonanceControllers() {
  std::vector<BlockEvent> events;
  for (const SweptSetting& s : kSweptResonance)
    events.push_back({0, 0xB0, s.controller, static_cast<uint8_t>(std::lround(s.value * 127))});
  return events;
}

TEST_F(SoundStaysSane, AResonantFilterSweptAtAudioRateDoesNotRunAway) {
  for (const char* path : kVoicePaths) {
    for (bool controllers : {false, true}) {
      auto p = OpenPlaying(path, 0);
      ASSERT_TRUE(p);
      std::vector<BlockEvent> events;
      if (controllers) {
        events = SweptResonanceControllers();
      } else {
        for (const SweptSetting& s : kSweptResonance) p->SetParameter(s.index, s.value);
      }
      events.push_back({0, 0x90, 117, 35});
      Level level;
      Block(*p, events, 16384, level);
      EXPECT_EQ(level.nonFinite, 0) << path << (controllers ? ", controllers" : "");
      EXPECT_LT(level.peak, 4.0) << path << (controllers ? ", controllers" : "");
    }
  }
}

// A voice whose filter went wild (the swept resonance above, or a host's input sample near the
// largest float with the external input up), then released, suspended and resumed, given a
// program and played again.
TEST_F(SoundStaysSane, TheNextNoteOnAVoiceStartsClean) {
  for (const char* path : kVoicePaths) {
    for (bool byInput : {false, true}) {
      auto p = OpenPlaying(path, 0);
      ASSERT_TRUE(p);
      Level broken;
      if (byInput) {
        p->SetParameter(13, 1.0f);  // Ext Inp
        p->SetParameter(30, 1.0f);  // Dly On
        std::vector<std::vector<float>> input(std::max(p->NumInputs(), 1),
                                              std::vector<float>(512, 0.0f));
        for (auto& channel : input) channel[511] = 3.0e38f;  // the block's last sample
        std::vector<float*> inputs;
        for (auto& channel : input) inputs.push_back(channel.data());
        std::vector<float> left(512), right(512);
        float* outputs[] = {left.data(), right.data()};
        p->ProcessBlock({{0, 0x90, 117, 35}}, 512, inputs.data(), outputs, true);
        broken.Add(left);
        broken.Add(right);
      } else {
        std::vector<BlockEvent> events = SweptResonanceControllers();
        events.push_back({0, 0x90, 117, 35});
        Block(*p, events, 16384, broken);
      }
      Level after;
      Block(*p, {{0, 0x80, 117, 0}}, 8192, after);
      p->Suspend();
      p->Resume();
      p->SetProgram(0);
      Block(*p, {{0, 0x90, 117, 100}, {0, 0x90, 60, 100}}, 8192, after);
      const std::string what = std::string(path) + (byInput ? ", input" : ", resonance");
      EXPECT_EQ(broken.nonFinite + after.nonFinite, 0) << what;
      EXPECT_LT(std::max(broken.peak, after.peak), 4.0) << what;
    }
  }
}

// "Unison Lead" holds a note for a block; then unison goes off (by a program change or by the
// switch) and the next block plays a new note at one of its first frames.
TEST_F(SoundStaysSane, TurningUnisonOffDoesNotClick) {
  for (const char* path : kVoicePaths) {
    for (bool byProgram : {true, false}) {
      for (int32_t frame : {0, 1, 2, 3}) {
        auto p = OpenPlaying(path, 9);
        ASSERT_TRUE(p);
        Level level;
        Block(*p, {{0, 0x90, 60, 100}}, 4800, level);
        if (byProgram)
          p->SetProgram(1);
        else
          p->SetParameter(54, 0.0f);
        Block(*p, {{frame, 0x90, 64, 100}}, 4800, level);
        const std::string what = std::string(path) + (byProgram ? ", program" : ", switch") +
                                 ", frame " + std::to_string(frame);
        EXPECT_EQ(level.nonFinite, 0) << what;
        EXPECT_LT(level.peak, 4.0) << what;
      }
    }
  }
}

// --- The seeded random soak ---

// How long the soak runs on each voice path, and the host's steps in each of its runs; less
// where the module runs slowly (sanitizers, Wine). ZEL88_SOAK_SECONDS sets the time.
struct SoakSize {
  double seconds;
  int32_t steps;
};
SoakSize SoakSizeHere() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  SoakSize size{1.0, 60};
#elif defined(_WIN32)
  SoakSize size{2.0, 200};
#else
  SoakSize size{10.0, 400};
#endif
  if (const char* forced = std::getenv("ZEL88_SOAK_SECONDS")) size.seconds = std::atof(forced);
  return size;
}

// One host, choosing what to do next from a seeded generator.
class RandomHost {
 public:
  RandomHost(PluginInstance& plugin, uint32_t seed) : p(plugin), random(seed) {}

  // One step: mostly a block with events, otherwise one of the host's other calls. Answers
  // false with `what` set when the block's output broke.
  bool Step(std::string& what) {
    const int32_t choice = Uniform(0, 99);
    if (choice < 70) return RenderBlock(what);
    if (choice < 82) {
      // A few at once, often at an end of their range, where the extremes meet.
      for (int32_t n = Uniform(1, 8); n > 0; --n) {
        const int32_t end = Uniform(0, 9);
        p.SetParameter(Uniform(0, p.Effect()->numParams - 1), end < 2   ? 0.0f
                                                              : end < 4 ? 1.0f
                                                                        : Real());
      }
    } else if (choice < 86) {
      p.SetProgram(Uniform(0, p.Effect()->numPrograms - 1));
    } else if (choice < 89) {
      static constexpr float kRates[] = {8000, 11025, 22050, 44100, 48000, 96000, 192000, 384000};
      const float rate =
          Uniform(0, 1) == 0 ? kRates[Uniform(0, 7)] : static_cast<float>(Uniform(8000, 384000));
      const bool suspended = Uniform(0, 3) != 0;  // most hosts change it while suspended
      if (suspended) p.Suspend();
      p.SetSampleRate(rate);
      if (suspended) p.Resume();
    } else if (choice < 92) {
      p.Suspend();
      p.Resume();
    } else if (choice < 96) {
      SwapChunk();
    } else {
      ImportPatchRecord();
    }
    return true;
  }

 private:
  int32_t Uniform(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  }
  float Real() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

  // A block of 1 to 8192 frames with MIDI of every kind at sorted frames.
  bool RenderBlock(std::string& what) {
    const int32_t frames = Uniform(0, 3) == 0 ? Uniform(1, 64) : Uniform(1, 8192);
    std::vector<BlockEvent> events(Uniform(0, 12));
    for (BlockEvent& e : events) {
      e.deltaFrames = Uniform(0, frames - 1);
      // Notes and controllers mostly; program changes rarely, so that settings build up.
      const int32_t kind = Uniform(0, 99);
      const int32_t channel = Uniform(0, 15);
      e.data1 = static_cast<uint8_t>(Uniform(0, 127));
      e.data2 = static_cast<uint8_t>(Uniform(0, 127));
      if (kind < 45) {
        e.status = static_cast<uint8_t>((kind < 25 ? 0x90 : 0x80) | channel);
        e.data1 = static_cast<uint8_t>(Uniform(24, 120));
      } else if (kind < 80) {
        e.status = static_cast<uint8_t>(0xB0 | channel);
        if (Uniform(0, 1) == 0) e.data2 = Uniform(0, 1) == 0 ? 0 : 127;
      } else if (kind < 88) {
        e.status = static_cast<uint8_t>(0xE0 | channel);
      } else if (kind < 94) {
        e.status = static_cast<uint8_t>((Uniform(0, 1) == 0 ? 0xA0 : 0xD0) | channel);
      } else if (kind < 95) {
        e.status = static_cast<uint8_t>(0xC0 | channel);
      } else {
        e.status = static_cast<uint8_t>(Uniform(0xF0, 0xFF));
      }
    }
    std::sort(events.begin(), events.end(), [](const BlockEvent& a, const BlockEvent& b) {
      return a.deltaFrames < b.deltaFrames;
    });
    left.assign(frames, 0.0f);
    right.assign(frames, 0.0f);
    float* outputs[] = {left.data(), right.data()};
    p.ProcessBlock(events, frames, outputs, Uniform(0, 7) != 0);
    Level level;
    level.Add(left);
    level.Add(right);
    if (level.nonFinite == 0 && level.peak < 100.0) return true;
    what = std::to_string(level.nonFinite) + " samples no number, peak " +
           std::to_string(level.peak) + " in a block of " + std::to_string(frames) + "; parameters";
    for (int32_t i = 0; i < p.Effect()->numParams; ++i)
      what += " " + std::to_string(i) + "=" + std::to_string(p.GetParameter(i));
    return false;
  }

  // The host stores the bank or the program and gives back this one or an earlier one.
  void SwapChunk() {
    const int32_t kind = Uniform(0, 1);
    void* data = nullptr;
    const intptr_t size = p.Dispatch(effGetChunk, kind, 0, &data);
    if (size > 0 && data != nullptr) {
      const uint8_t* bytes = static_cast<const uint8_t*>(data);
      std::vector<uint8_t> copy(bytes, bytes + size);
      if (Uniform(0, 1) == 0 || saved[kind].empty()) saved[kind] = copy;
      if (Uniform(0, 3) == 0) copy = saved[kind];
      p.Dispatch(effSetChunk, kind, static_cast<intptr_t>(copy.size()), copy.data());
    }
  }

  // A foreign patch record through the vendor command.
  void ImportPatchRecord() {
    std::vector<uint8_t> record(51 + Uniform(0, 8));
    for (uint8_t& b : record) b = static_cast<uint8_t>(Uniform(0, 255));
    record[0] = 1;
    record[1] = 1;
    p.Dispatch(effVendorSpecific, 0, static_cast<intptr_t>(record.size()), record.data());
  }

  PluginInstance& p;
  std::mt19937 random;
  std::vector<uint8_t> saved[2];

 public:
  std::vector<float> left, right;  // the last block's output
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// The three voice paths side by side, each instance driven by its own host from the same seed:
// every block is also the same, bit for bit, on all of them.
TEST_F(SoundStaysSane, RandomSoakStaysFiniteAndBelow100AndAlikeOnEveryPath) {
  const uint32_t seed =
      std::getenv("ZEL88_SOAK_SEED")
          ? static_cast<uint32_t>(std::strtoul(std::getenv("ZEL88_SOAK_SEED"), nullptr, 10))
          : 20270102u;
  const SoakSize size = SoakSizeHere();
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration<double>(size.seconds * std::size(kVoicePaths));
  // Runs of a few hundred steps, each from fresh instances and its own seed, until the time is
  // up; a failure names the run's seed and the parameters (ZEL88_SOAK_SEED starts there).
  for (uint32_t run = 0; run == 0 || std::chrono::steady_clock::now() < end; ++run) {
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    std::vector<RandomHost> hosts;
    for (const char* path : kVoicePaths) {
      plugins.push_back(OpenPlaying(path, static_cast<int32_t>((seed + run) % 64), 44100.0f));
      ASSERT_TRUE(plugins.back());
    }
    for (auto& p : plugins) hosts.emplace_back(*p, seed + run);
    for (int32_t step = 0; step < size.steps; ++step) {
      for (size_t k = 0; k < hosts.size(); ++k) {
        std::string what;
        ASSERT_TRUE(hosts[k].Step(what))
            << kVoicePaths[k] << ", seed " << seed + run << ", step " << step << ": " << what;
        const bool alike =
            SameBits(hosts[k].left, hosts[0].left) && SameBits(hosts[k].right, hosts[0].right);
        ASSERT_TRUE(alike) << kVoicePaths[k] << " against scalar, seed " << seed + run << ", step "
                           << step;
      }
    }
  }
}

}  // namespace
