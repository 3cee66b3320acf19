// z8host bench MODULE [--quick] [--seconds S] [--repeats N]: times renders of the fixed
// scenarios (patch x voices x block size x rate) through the module and prints the real-time
// factor and nanoseconds per voice-sample (median of the repeats).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_scenarios.h"
#include "loader/plugin_instance.h"
#include "loader/render.h"
#include "verbs.h"

namespace {

// The voice count is no host parameter; for our own module it travels in the program chunk,
// whose fourth little-endian float (after the five header bytes and three other floats) it is.
// Answers false for other modules and leaves them as they are.
bool SetVoiceCount(PluginInstance& plugin, int32_t voices) {
  constexpr int32_t kOwnId = ('Z' << 24) | ('8' << 16) | ('I' << 8) | 'F';
  constexpr size_t kVoiceCountOffset = 5 + 3 * sizeof(float);
  if (plugin.Effect()->uniqueID != kOwnId) return false;
  void* data = nullptr;
  intptr_t size = plugin.Dispatch(effGetChunk, 1, 0, &data);
  if (!data || size < static_cast<intptr_t>(kVoiceCountOffset + sizeof(float))) return false;
  std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                   static_cast<unsigned char*>(data) + size);
  const float count = static_cast<float>(voices);
  std::memcpy(chunk.data() + kVoiceCountOffset, &count, sizeof count);  // x86_64: little-endian
  return plugin.Dispatch(effSetChunk, 1, size, chunk.data()) == 1;
}

int RunBench(const std::vector<std::string>& args) {
  VerbArgs parsed;
  std::string error;
  if (!parsed.Parse(args, {"seconds", "repeats"}, {"quick"}, &error)) return VerbError(error);
  if (parsed.Positional().size() != 1)
    return VerbError("usage: z8host bench MODULE [--quick] [--seconds S] [--repeats N]");
  bool quick = parsed.Has("quick");
  double seconds = quick ? 0.1 : 4.0;
  int64_t repeats = quick ? 1 : 3;
  if (!parsed.Number("seconds", 0.01, 600.0, &seconds, &error) ||
      !parsed.Integer("repeats", 1, 100, &repeats, &error))
    return VerbError(error);
  const std::string& path = parsed.Positional()[0];

  printf("%-8s %6s %6s %6s %12s %16s\n", "patch", "voices", "rate", "block", "realtime",
         "ns/voice-sample");
  for (const BenchPatch& patch : BenchPatches()) {
    for (int32_t rate : kBenchRates) {
      for (int32_t block : kBenchBlocks) {
        PluginInstance plugin;
        plugin.Host().sampleRate = static_cast<float>(rate);
        plugin.Host().blockSize = block;
        if (!plugin.Load(path, &error)) return VerbError(error);
        if (!patch.useDefault)
          for (const auto& [index, value] : patch.parameters)
            if (index < plugin.Effect()->numParams) plugin.SetParameter(index, value);
        int64_t frames = static_cast<int64_t>(std::ceil(seconds * rate));
        for (int32_t voices : kBenchVoices) {
          SetVoiceCount(plugin, voices);
          const std::vector<RenderEvent> events = BenchNotes(voices);
          std::vector<double> times;
          for (int64_t r = 0; r < repeats; ++r) {
            plugin.Resume();  // every run starts from silence
            times.push_back(RenderEvents(plugin, events, frames, block, false).processSeconds);
            plugin.Suspend();
          }
          std::sort(times.begin(), times.end());
          double median = times[times.size() / 2];
          double realtime = median > 0 ? (static_cast<double>(frames) / rate) / median : INFINITY;
          double perVoiceSample = median * 1e9 / (static_cast<double>(frames) * voices);
          printf("%-8s %6d %6d %6d %11.1fx %16.2f\n", patch.name, voices, rate, block, realtime,
                 perVoiceSample);
          fflush(stdout);
        }
      }
    }
  }
  return 0;
}

VerbRegistration registration("bench", "bench MODULE [--quick] [--seconds S] [--repeats N]",
                              RunBench);

}  // namespace
