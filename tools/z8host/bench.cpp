// z8host bench MODULE [--quick] [--seconds S] [--repeats N] [--also-env NAME=VALUE]: times
// renders of the fixed scenarios (patch x voices x block size x rate) through the module and
// prints the real-time factor and nanoseconds per voice-sample (median of the repeats). With
// --also-env a second instance, loaded with NAME=VALUE in the environment, renders every
// scenario too, its repeats taking turns with the first's, and its figures are printed beside
// them with the first's speed-up over it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Sets (value given) or removes an environment variable, in the C runtime the module reads too.
void SetEnvironment(const std::string& name, const char* value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value : "");
#else
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

// Loads `plugin` with NAME=VALUE in the environment (`setting` empty: as it is); the variable is
// put back as it was once the module has made its effect.
bool LoadWith(PluginInstance& plugin, const std::string& path, const std::string& setting,
              std::string* error) {
  if (setting.empty()) return plugin.Load(path, error);
  const std::string name = setting.substr(0, setting.find('='));
  const char* before = getenv(name.c_str());
  const std::string saved = before != nullptr ? before : "";
  SetEnvironment(name, setting.substr(name.size() + 1).c_str());
  const bool loaded = plugin.Load(path, error);
  SetEnvironment(name, before != nullptr ? saved.c_str() : nullptr);
  return loaded;
}

struct BenchFigures {
  double realtime;
  double perVoiceSample;
};

BenchFigures Median(std::vector<double> times, int64_t frames, int32_t rate, int32_t voices) {
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  return {median > 0 ? (static_cast<double>(frames) / rate) / median : INFINITY,
          median * 1e9 / (static_cast<double>(frames) * voices)};
}

int RunBench(const std::vector<std::string>& args) {
  VerbArgs parsed;
  std::string error;
  if (!parsed.Parse(args, {"seconds", "repeats", "also-env"}, {"quick"}, &error))
    return VerbError(error);
  if (parsed.Positional().size() != 1)
    return VerbError(
        "usage: z8host bench MODULE [--quick] [--seconds S] [--repeats N] [--also-env "
        "NAME=VALUE]");
  bool quick = parsed.Has("quick");
  double seconds = quick ? 0.1 : 4.0;
  int64_t repeats = quick ? 1 : 3;
  if (!parsed.Number("seconds", 0.01, 600.0, &seconds, &error) ||
      !parsed.Integer("repeats", 1, 100, &repeats, &error))
    return VerbError(error);
  std::string also;
  if (parsed.Text("also-env", &also) && (also.find('=') == std::string::npos || also[0] == '='))
    return VerbError("--also-env needs NAME=VALUE, not \"" + also + "\"");
  const std::string& path = parsed.Positional()[0];
  std::vector<std::string> settings = {""};
  if (!also.empty()) settings.push_back(also);

  printf("%-8s %6s %6s %6s %12s %16s", "patch", "voices", "rate", "block", "realtime",
         "ns/voice-sample");
  if (!also.empty())
    printf("   [%s] %12s %16s %8s", also.c_str(), "realtime", "ns/voice-sample", "speed-up");
  printf("\n");
  for (const BenchPatch& patch : BenchPatches()) {
    for (int32_t rate : kBenchRates) {
      for (int32_t block : kBenchBlocks) {
        std::vector<std::unique_ptr<PluginInstance>> plugins;
        for (const std::string& setting : settings) {
          plugins.push_back(std::make_unique<PluginInstance>());
          PluginInstance& plugin = *plugins.back();
          plugin.Host().sampleRate = static_cast<float>(rate);
          plugin.Host().blockSize = block;
          if (!LoadWith(plugin, path, setting, &error)) return VerbError(error);
          if (!patch.useDefault)
            for (const auto& [index, value] : patch.parameters)
              if (index < plugin.Effect()->numParams) plugin.SetParameter(index, value);
        }
        int64_t frames = static_cast<int64_t>(std::ceil(seconds * rate));
        for (int32_t voices : kBenchVoices) {
          const std::vector<RenderEvent> events = BenchNotes(voices);
          std::vector<std::vector<double>> times(plugins.size());
          for (auto& plugin : plugins) SetVoiceCount(*plugin, voices);
          for (int64_t r = 0; r < repeats; ++r) {
            for (size_t p = 0; p < plugins.size(); ++p) {
              plugins[p]->Resume();  // every run starts from silence
              times[p].push_back(
                  RenderEvents(*plugins[p], events, frames, block, false).processSeconds);
              plugins[p]->Suspend();
            }
          }
          const BenchFigures first = Median(times[0], frames, rate, voices);
          printf("%-8s %6d %6d %6d %11.1fx %16.2f", patch.name, voices, rate, block, first.realtime,
                 first.perVoiceSample);
          if (plugins.size() > 1) {
            const BenchFigures other = Median(times[1], frames, rate, voices);
            printf("   [%s] %11.1fx %16.2f %7.2fx", also.c_str(), other.realtime,
                   other.perVoiceSample, other.perVoiceSample / first.perVoiceSample);
          }
          printf("\n");
          fflush(stdout);
        }
      }
    }
  }
  return 0;
}

VerbRegistration registration(
    "bench", "bench MODULE [--quick] [--seconds S] [--repeats N] [--also-env NAME=VALUE]",
    RunBench);

}  // namespace
