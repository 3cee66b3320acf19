// Engine benchmarks: the scalar voice step alone and the whole block renderer, for 1, 8 and 32
// voices of a worst-case patch and of the plug-in's default patch, at several block sizes and
// sample rates; the block renderer on the scalar voice path and on the best vector path side by
// side. Each reports nanoseconds per voice-sample and the real-time factor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_scenarios.h"
#include "plugin/z8.h"
#include "synth/voice_step.h"

namespace {

intptr_t QuietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// The patches and notes of z8host bench, so that both benchmarks measure the same sounds.
void ApplyWorstCase(Z8& z) {
  for (const BenchPatch& patch : BenchPatches()) {
    if (patch.useDefault) continue;
    for (const auto& [index, value] : patch.parameters) z.setParameter(index, value);
  }
}

enum Patch { kDefault = 0, kWorstCase = 1 };

// A plug-in at the given rate with `voices` notes held (sustain full so none ends).
std::unique_ptr<Z8> MakePlaying(int32_t voices, Patch patch, float rate) {
  auto z = std::make_unique<Z8>(&QuietHost);
  z->setSampleRate(rate);
  if (patch == kWorstCase) ApplyWorstCase(*z);
  z->setParameter(57, 1.0f);  // Amp Sus
  z->setParameter(kParamVoices, static_cast<float>(voices));
  for (const RenderEvent& note : BenchNotes(voices))
    z->PostUiMidi(note.status, note.data1, note.data2);
  std::vector<float> in(256, 0.0f), l(256), r(256);
  float* inputs[1] = {in.data()};
  float* outputs[2] = {l.data(), r.data()};
  for (int i = 0; i < 20; ++i) z->processReplacing(inputs, outputs, 256);  // past the attack
  return z;
}

void Report(benchmark::State& state, double frames, double voices, double rate) {
  state.counters["ns_per_voice_sample"] = benchmark::Counter(
      frames * voices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] =
      benchmark::Counter(frames / rate, benchmark::Counter::kIsIterationInvariantRate);
}

// args: voices, patch, block, rate
void BM_VoiceStep(benchmark::State& state) {
  const int32_t voices = static_cast<int32_t>(state.range(0));
  const float rate = static_cast<float>(state.range(3));
  auto z = MakePlaying(voices, static_cast<Patch>(state.range(1)), rate);
  Z8EngineState& e = *z->engine;
  const int32_t frames = static_cast<int32_t>(state.range(2));
  double M = 0.1;
  for (auto _ : state) {
    for (int32_t i = 0; i < frames; ++i) {
      const Z8SampleInputs in{M, (i & 1) ? 0.5f : -0.5f, 0.0f};
      e.voiceSum = 0.0f;
      for (int32_t k = 0; k < voices; ++k) {
        if (e.voices[k].active != 0) Z8RenderVoice(e, e.voices[k], in);
      }
      benchmark::DoNotOptimize(e.voiceSum);
      M = -M;
    }
  }
  Report(state, frames, voices, rate);
}

// args: voices, patch, block, rate, vector (0: the scalar voice path, 1: the best vector path)
void BM_BlockRender(benchmark::State& state) {
  const int32_t voices = static_cast<int32_t>(state.range(0));
  const float rate = static_cast<float>(state.range(3));
  auto z = MakePlaying(voices, static_cast<Patch>(state.range(1)), rate);
  if (state.range(4) == 0) z->SelectVoicePath(Z8VoicePath::kScalar);
  const int32_t frames = static_cast<int32_t>(state.range(2));
  std::vector<float> in(frames, 0.0f), l(frames), r(frames);
  float* inputs[1] = {in.data()};
  float* outputs[2] = {l.data(), r.data()};
  for (auto _ : state) {
    z->processReplacing(inputs, outputs, frames);
    benchmark::DoNotOptimize(l.data());
  }
  Report(state, frames, voices, rate);
}

constexpr int64_t kRates[] = {44100, 48000, 96000};

void Scenarios(benchmark::internal::Benchmark* b) {
  b->ArgNames({"voices", "worst", "block", "rate"});
  for (int64_t rate : kRates) {
    for (int64_t patch : {kWorstCase, kDefault}) {
      for (int64_t voices : {1, 8, 32}) {
        for (int64_t block : {32, 256, 4096}) b->Args({voices, patch, block, rate});
      }
    }
  }
}

// The same scenarios, each on the scalar path and then on the vector path.
void PathScenarios(benchmark::internal::Benchmark* b) {
  b->ArgNames({"voices", "worst", "block", "rate", "vector"});
  for (int64_t rate : kRates) {
    for (int64_t patch : {kWorstCase, kDefault}) {
      for (int64_t voices : {1, 8, 32}) {
        for (int64_t block : {32, 256, 4096}) {
          for (int64_t vector : {0, 1}) b->Args({voices, patch, block, rate, vector});
        }
      }
    }
  }
}

BENCHMARK(BM_VoiceStep)->Apply(Scenarios);
BENCHMARK(BM_BlockRender)->Apply(PathScenarios);

}  // namespace

BENCHMARK_MAIN();
