// For the engine's tests: a bare engine block with sounding voices, the synth object on its own
// (its buffers, the defaults the plug-in gives it) with a listener that records what the engine
// tells it, exact forms of the engine's lookups and a reader of the voice ring.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "synth/param_table.h"
#include "synth/synth.h"

namespace synthtest {

// A zeroed engine block with every level at 1, a damped filter and `sounding` voices playing
// from their own phases (k / 32) at hzA and hzB, pulse widths `width`.
inline std::unique_ptr<Z8EngineState> BareBlock(int32_t sounding, float hzA = 0.0f,
                                                float hzB = 0.0f, float width = 0.0f) {
  auto e = std::make_unique<Z8EngineState>();
  std::memset(e.get(), 0, sizeof(Z8EngineState));
  e->secondsPerSample = 1.0f / 44100.0f;
  e->radiansPerSample = 6.283f / 44100.0f;
  e->oscASawLevel = e->oscAPulseLevel = 1.0f;
  e->oscBSawLevel = e->oscBPulseLevel = e->oscBTriLevel = 1.0f;
  e->mixOscB = e->filterDamping = e->filterGain2 = 1.0f;
  e->filterCoefLimit1 = 0.9f;
  e->filterCoefLimit2 = 0.8f;
  e->oscAPulseWidth = e->oscBPulseWidth = width;
  for (int32_t k = 0; k < sounding; ++k) {
    Z8Voice& v = e->voices[k];
    v.active = 1;
    v.ampStage = v.filterEnvStage = 1;
    v.ampLevel = v.ampTarget = 0.5f;
    v.ampCoef = v.filterEnvCoef = 1.0f;
    v.cutoffHz = 2000.0f;
    v.oscAHz = hzA;
    v.oscBHz = hzB;
    v.oscAWidth = v.oscBWidth = width;
    v.oscAPhase = v.oscBPhase = static_cast<float>(k) / 32.0f;
  }
  return e;
}

// Records what the engine tells the outside; the engine's own parameter changes and its stops
// go back into the synth, as the plug-in's entry points take them.
class RecordingListener : public Z8SynthListener {
 public:
  void KeyShown(int32_t note, bool down) override {
    keys.push_back((down ? "+" : "-") + std::to_string(note));
  }
  void AllKeysReleased() override { ++keysCleared; }
  bool MidiLight(bool on) override {
    lights.push_back(on);
    return true;
  }
  void ValueReconverted(int32_t index, float) override { reconverted.push_back(index); }
  void GlobalValueChanged(int32_t index, double v) override { globals.emplace_back(index, v); }
  bool HostTime(Z8HostTime&) override { return false; }
  bool HostRenders() const override { return false; }
  void EngineSetsParameter(int32_t index, float value) override {
    engineSets.emplace_back(index, value);
    if (synth != nullptr) synth->SetParameter(index, value);
  }
  void MidiProgramChange(int32_t number) override { programChanges.push_back(number); }
  void MidiBankSelect(bool msb, int32_t value) override { bankSelects.emplace_back(msb, value); }
  void StopAllSound() override {
    ++stops;
    if (synth != nullptr) synth->Suspend();
  }
  void SendMidiToHost(VstEvents* events) override {
    for (int32_t i = 0; i < events->numEvents; ++i) {
      const auto* m = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
      sent.push_back({static_cast<uint8_t>(m->midiData[0]), static_cast<uint8_t>(m->midiData[1]),
                      static_cast<uint8_t>(m->midiData[2])});
    }
  }

  Z8Synth* synth = nullptr;
  std::vector<std::string> keys;
  int keysCleared = 0;
  int stops = 0;
  std::vector<bool> lights;
  std::vector<int32_t> reconverted;
  std::vector<std::pair<int32_t, double>> globals;
  std::vector<std::pair<int32_t, float>> engineSets;
  std::vector<int32_t> programChanges;
  std::vector<std::pair<bool, int32_t>> bankSelects;
  std::vector<std::vector<uint8_t>> sent;
};

// The synth object alone at a sample rate, on the default voice path, with the controller map
// and the values the plug-in sets before it loads a program (every stored value 0).
struct SynthAt {
  RecordingListener listener;
  Z8Synth synth{listener};
  std::vector<float> exp2Table = std::vector<float>(kExp2TableSize);
  std::vector<float> exp2Slope = std::vector<float>(kExp2TableSize - 1);
  std::vector<float> delayLine = std::vector<float>(kDelayLineLength);
  std::vector<float> paramValues = std::vector<float>(kNumParamValues);
  std::unique_ptr<Z8EngineState> block = std::make_unique<Z8EngineState>();
  std::unique_ptr<Z8VoiceBank> bank = std::make_unique<Z8VoiceBank>();

  explicit SynthAt(float rate = 44100.0f) {
    std::memset(block.get(), 0, sizeof(Z8EngineState));
    std::memset(bank.get(), 0, sizeof(Z8VoiceBank));
    listener.synth = &synth;
    // The plug-in's map without a controller file: controller n is function n.
    for (int32_t i = 0; i < kNumControllerFunctions; ++i) {
      synth.ccToFunction[i] = synth.functionToCc[i] = i;
    }
    synth.exp2Table = exp2Table.data();
    synth.exp2Slope = exp2Slope.data();
    synth.delayLine = delayLine.data();
    synth.paramValues = paramValues.data();
    synth.engineBlock = synth.engine = block.get();
    synth.voiceBank = bank.get();
    synth.SelectVoicePath(Z8DefaultVoicePath());
    synth.sampleRate = rate;
    synth.InitEngine();
    synth.SetParameter(kParamMasterTune, 0.5f);
    synth.SetParameter(kParamVolume, 0.5f);
    synth.SetParameter(kParamVoices, 5.0f);
    synth.SetParameter(kParamPitchBend, 0.5f);
    synth.SetParameter(kParamRefTone, 0.0f);
    synth.Suspend();
    listener = RecordingListener{};
    listener.synth = &synth;
  }
};

// Independent forms of the engine's lookups (exact exponentials instead of the table).
inline double NoteHz(double note) {
  return 8.175798915643707 * std::pow(2.0, note / 12.0);
}
inline double RatePerSecond(double db) {
  return 1000.0 * std::pow(10.0, -db / 20.0);
}

// Relative closeness for results that went through the interpolated table.
inline bool Near(double actual, double expected, double rel = 1e-4) {
  return std::fabs(actual - expected) <= rel * std::fabs(expected) + 1e-9;
}

// The ring from ringHead, voice by voice, checking that next and prev agree and that every
// voice below the voice count appears once. Empty when the ring is broken.
inline std::vector<int32_t> RingOrder(const Z8Synth& z) {
  std::vector<int32_t> order;
  std::vector<bool> seen(kMaxVoices, false);
  int32_t k = z.ringHead;
  for (int32_t i = 0; i < z.numVoices; ++i) {
    if (k < 0 || k >= z.numVoices || seen[k] || z.ringPrev[z.ringNext[k]] != k) return {};
    seen[k] = true;
    order.push_back(k);
    k = z.ringNext[k];
  }
  if (k != z.ringHead) return {};
  return order;
}

}  // namespace synthtest
