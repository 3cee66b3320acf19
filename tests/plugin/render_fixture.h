// Helpers for render tests: a plug-in with a known patch, timed MIDI events, and block-wise
// rendering into stereo buffers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "plugin/z8.h"

namespace z8render {

// A plain sawtooth patch: oscillator A saw alone, filter wide open, no envelope modulation,
// full sustain, no delay, no LFO, no wheel modulation.
inline void ApplyPlainSaw(Z8& z) {
  z.setParameter(kParamVoices, 5.0f);  // five voices, whatever program the plug-in started with
  for (int32_t i = 0; i < kNumStoredParams; ++i) z.setParameter(i, 0.0f);
  z.setParameter(5, 0.5f);   // OcA Frq: 0 semitones
  z.setParameter(6, 1.0f);   // OcA Saw
  z.setParameter(10, 0.5f);  // Mx OscA: level 1
  z.setParameter(14, 1.0f);  // Flt Cut open
  z.setParameter(17, 1.0f);  // Flt Kbd: the cutoff follows the note
  z.setParameter(39, 0.5f);  // OcBFreq
  z.setParameter(46, 1.0f);  // OcB Kbd
  z.setParameter(57, 1.0f);  // Amp Sus
  z.setParameter(58, 0.3f);  // Amp Rel
  z.setParameter(59, 1.0f);  // Release on
  z.setParameter(62, 0.5f);  // MstTune centre
  z.setParameter(63, 0.5f);  // Volume
  z.setParameter(65, 0.5f);  // PitchBd centre
}

// Everything at once: all oscillator waveforms, sync, poly-mod to frequency, width and cutoff,
// wheel modulation of both oscillators and the cutoff from LFO and noise, high resonance, a
// filter envelope, velocity, analog drift, and the delay with modulated taps.
inline void ApplyWorstCase(Z8& z) {
  ApplyPlainSaw(z);
  const struct {
    int32_t index;
    float value;
  } settings[] = {{0, 0.4f},  {1, 0.5f},  {2, 1.0f},  {3, 1.0f},  {4, 1.0f},  {7, 1.0f},
                  {8, 0.3f},  {9, 1.0f},  {11, 0.5f}, {12, 0.1f}, {14, 0.5f}, {15, 0.9f},
                  {16, 0.3f}, {19, 0.5f}, {20, 0.5f}, {21, 0.5f}, {22, 0.5f}, {23, 0.5f},
                  {24, 0.6f}, {25, 0.5f}, {26, 0.5f}, {28, 0.8f}, {30, 1.0f}, {31, 0.4f},
                  {35, 0.6f}, {36, 1.0f}, {37, 1.0f}, {39, 0.6f}, {40, 0.3f}, {41, 1.0f},
                  {42, 1.0f}, {43, 1.0f}, {44, 0.4f}, {47, 0.3f}, {48, 1.0f}, {49, 1.0f},
                  {50, 1.0f}, {51, 1.0f}, {52, 1.0f}, {60, 1.0f}, {61, 0.3f}, {64, 0.4f}};
  for (const auto& s : settings) z.setParameter(s.index, s.value);
}

struct TimedMessage {
  int32_t frame;  // frame in the whole stream
  uint8_t status, data1, data2;
};

// Stereo output of a render.
struct Stereo {
  std::vector<float> left, right;
};

// Renders `frames` frames in blocks of `block`, handing each block the messages that fall into
// it (at their frame within the block). `input` is the mono input, zeros when empty.
inline Stereo Render(Z8& z, int32_t frames, int32_t block, const std::vector<TimedMessage>& msgs,
                     const std::vector<float>& input = {}) {
  Stereo out;
  out.left.assign(frames, 0.0f);
  out.right.assign(frames, 0.0f);
  std::vector<float> in(block, 0.0f);
  std::vector<VstMidiEvent> records(msgs.size());
  std::vector<VstEvent*> pointers;
  std::vector<uint8_t> listBytes;
  for (int32_t start = 0; start < frames; start += block) {
    const int32_t n = std::min(block, frames - start);
    pointers.clear();
    for (size_t i = 0; i < msgs.size(); ++i) {
      if (msgs[i].frame < start || msgs[i].frame >= start + n) continue;
      VstMidiEvent& r = records[i];
      r = VstMidiEvent{};
      r.type = kVstMidiType;
      r.byteSize = kVstMidiEventByteSize;
      r.deltaFrames = msgs[i].frame - start;
      r.midiData[0] = static_cast<char>(msgs[i].status);
      r.midiData[1] = static_cast<char>(msgs[i].data1);
      r.midiData[2] = static_cast<char>(msgs[i].data2);
      pointers.push_back(reinterpret_cast<VstEvent*>(&r));
    }
    if (!pointers.empty()) {
      listBytes.assign(sizeof(VstEvents) + pointers.size() * sizeof(VstEvent*), 0);
      auto* list = reinterpret_cast<VstEvents*>(listBytes.data());
      list->numEvents = static_cast<int32_t>(pointers.size());
      std::memcpy(list->events, pointers.data(), pointers.size() * sizeof(VstEvent*));
      z.processEvents(list);
    }
    for (int32_t i = 0; i < n; ++i) {
      in[i] = static_cast<size_t>(start + i) < input.size() ? input[start + i] : 0.0f;
    }
    float* inputs[1] = {in.data()};
    float* outputs[2] = {out.left.data() + start, out.right.data() + start};
    z.processReplacing(inputs, outputs, n);
  }
  return out;
}

// Frequency of a periodic signal from its falling crossings of its mean level (linearly
// interpolated), over the samples from `from` on. A crossing counts only after the signal has
// been halfway up to its maximum, so ringing after an edge adds none. The output of a sawtooth
// voice (inverted) falls smoothly through its mean in the middle of its ramp, where the
// crossing is exact. Start after the DC blocker has settled.
inline double MeasureFrequency(const std::vector<float>& s, size_t from, double sampleRate) {
  double mean = 0.0;
  double top = -1e30;
  for (size_t i = from; i < s.size(); ++i) {
    mean += s[i];
    top = std::max(top, static_cast<double>(s[i]));
  }
  mean /= static_cast<double>(s.size() - from);
  const double arm = mean + 0.5 * (top - mean);
  double first = -1.0;
  double last = -1.0;
  int64_t cycles = -1;
  bool armed = false;
  for (size_t i = from + 1; i < s.size(); ++i) {
    const double a = s[i - 1] - mean;
    const double b = s[i] - mean;
    if (s[i] > arm) armed = true;
    if (armed && a > 0.0 && b <= 0.0) {
      const double t = (i - 1) + a / (a - b);
      if (first < 0.0) first = t;
      last = t;
      ++cycles;
      armed = false;
    }
  }
  if (cycles <= 0) return 0.0;
  return cycles * sampleRate / (last - first);
}

// FNV-1a over the bytes of both channels.
inline uint64_t HashStereo(const Stereo& s) {
  uint64_t h = 1469598103934665603ull;
  for (const std::vector<float>* ch : {&s.left, &s.right}) {
    for (float f : *ch) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      for (int b = 0; b < 4; ++b) {
        h ^= (bits >> (8 * b)) & 0xFF;
        h *= 1099511628211ull;
      }
    }
  }
  return h;
}

// A host that answers only the version query (no time, no MIDI taken).
inline intptr_t VersionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

inline std::unique_ptr<Z8> MakeAt(float rate) {
  auto z = std::make_unique<Z8>(&VersionOnlyHost);
  z->setSampleRate(rate);
  return z;
}

}  // namespace z8render

namespace z8render {

// A host whose time answer and received events the test controls.
struct ScriptedHost {
  VstTimeInfo time{};
  bool giveTime = false;
  bool record = true;                           // off: the host itself allocates nothing
  std::vector<std::vector<VstMidiEvent>> sent;  // one entry per processEvents call
  std::vector<unsigned> csrSeen;                // MXCSR while the plug-in asked for the time
};

inline ScriptedHost gHost;

unsigned ReadCsr();

inline intptr_t ScriptedHostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr,
                                     float) {
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterGetTime:
      if (gHost.record) gHost.csrSeen.push_back(ReadCsr());
      return gHost.giveTime ? reinterpret_cast<intptr_t>(&gHost.time) : 0;
    case audioMasterProcessEvents: {
      if (!gHost.record) return 1;
      const auto* list = static_cast<const VstEvents*>(ptr);
      std::vector<VstMidiEvent> events;
      for (int32_t i = 0; i < list->numEvents; ++i)
        events.push_back(*reinterpret_cast<const VstMidiEvent*>(list->events[i]));
      gHost.sent.push_back(events);
      return 1;
    }
    default:
      return 0;
  }
}

inline std::unique_ptr<Z8> MakeScripted(float rate = 44100.0f) {
  gHost = ScriptedHost{};
  auto z = std::make_unique<Z8>(&ScriptedHostCallback);
  z->setSampleRate(rate);
  return z;
}

}  // namespace z8render
