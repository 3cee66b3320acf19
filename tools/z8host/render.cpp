// z8host render MODULE IN.mid OUT.wav [--program N] [--rate R] [--block B] [--seconds S]:
// plays a standard MIDI file through a module and writes its first two outputs to a 32-bit
// float stereo WAV file; without --seconds the render runs to the end of the file plus a tail.
#include <cmath>
#include <cstdio>
#include <string>

#include "loader/midi_file.h"
#include "loader/render.h"
#include "verbs.h"

namespace {

constexpr double kTailSeconds = 2.0;

int RunRender(const std::vector<std::string>& args) {
  VerbArgs parsed;
  std::string error;
  if (!parsed.Parse(args, {"program", "rate", "block", "seconds"}, {}, &error))
    return VerbError(error);
  if (parsed.Positional().size() != 3)
    return VerbError(
        "usage: z8host render MODULE IN.mid OUT.wav [--program N] [--rate R] [--block B] "
        "[--seconds S]");
  int64_t program = -1, rate = 44100, block = 512;
  double seconds = -1.0;
  if (!parsed.Integer("program", 0, 1 << 20, &program, &error) ||
      !parsed.Integer("rate", 1000, 768000, &rate, &error) ||
      !parsed.Integer("block", 1, 65536, &block, &error) ||
      !parsed.Number("seconds", 0.001, 3600.0, &seconds, &error))
    return VerbError(error);
  const std::string& modulePath = parsed.Positional()[0];
  const std::string& midiPath = parsed.Positional()[1];
  const std::string& wavPath = parsed.Positional()[2];

  MidiFile midi;
  if (!ReadMidiFile(midiPath, &midi, &error)) return VerbError(error);
  PluginInstance plugin;
  plugin.Host().config.offline = true;
  plugin.Host().sampleRate = static_cast<float>(rate);
  plugin.Host().blockSize = static_cast<int32_t>(block);
  if (!plugin.Load(modulePath, &error)) return VerbError(error);
  if (program >= 0) {
    if (program >= plugin.Effect()->numPrograms)
      return VerbError("--program " + std::to_string(program) + ": the module has " +
                       std::to_string(plugin.Effect()->numPrograms) + " programs");
    plugin.SetProgram(static_cast<int32_t>(program));
  }
  if (seconds < 0) seconds = midi.lengthSeconds + kTailSeconds;
  int64_t frames = static_cast<int64_t>(std::ceil(seconds * rate));

  std::vector<RenderEvent> events = EventsFromMidiFile(midi, static_cast<double>(rate));
  plugin.Resume();
  RenderResult result = RenderEvents(plugin, events, frames, static_cast<int32_t>(block));
  plugin.Suspend();
  plugin.Unload();

  float peak = 0.0f;
  bool finite = true;
  for (size_t i = 0; i < result.left.size(); ++i) {
    float l = result.left[i], r = result.right[i];
    if (!std::isfinite(l) || !std::isfinite(r)) finite = false;
    peak = std::fmax(peak, std::fmax(std::fabs(l), std::fabs(r)));
  }
  if (!WriteWavFile(wavPath, result.left, result.right, static_cast<int32_t>(rate), &error))
    return VerbError(error);
  printf("rendered %s: %lld frames (%.2f s) at %lld Hz, %zu events, peak %.4f%s\n", wavPath.c_str(),
         static_cast<long long>(frames), static_cast<double>(frames) / rate,
         static_cast<long long>(rate), events.size(), peak, finite ? "" : ", NOT FINITE SAMPLES");
  return finite ? 0 : VerbError("the module produced samples that are not finite");
}

VerbRegistration registration("render",
                              "render MODULE IN.mid OUT.wav [--program N] [--rate R] [--block B] "
                              "[--seconds S]",
                              RunRender);

}  // namespace
