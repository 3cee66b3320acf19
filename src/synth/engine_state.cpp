// The engine's lifecycle: the exp2 tables and their interpolated lookup, the constants that
// depend on the sample rate, the host's sample-rate change and suspend.
#include <cmath>
#include <cstring>

#include "synth/engine_access.h"
#include "synth/param_model.h"
#include "synth/param_table.h"
#include "synth/synth.h"

namespace {

constexpr int32_t kExp2TopIndex = kExp2TableSize - 1;  // 2400: 2^20
constexpr int32_t kExp2UnityIndex = 1200;              // 2^0
constexpr int32_t kControlCounterStart = 100;

// Envelope parameters whose engine fields are per-sample rates: amplifier attack, decay,
// sustain, release, then the same for the filter envelope.
constexpr int32_t kRateDependentEnvelopeParams[] = {55, 56, 57, 58, 18, 19, 20, 21};
// The delay's input high-pass and low-pass coefficients also scale with the rate.
constexpr int32_t kRateDependentDelayParams[] = {27, 28};

// Below this no host runs, and the filter and envelope coefficients leave their stable range.
constexpr float kMinSampleRate = 1000.0f;

bool IsUsableRate(float rate) {
  return std::isfinite(rate) && rate >= kMinSampleRate;
}

void ReapplyAtNewRate(Z8Synth& z, int32_t index) {
  const float value = z.appliedValues[index];
  z.ApplyParameter(index, value);
  z.listener.ValueReconverted(index, value);
}

}  // namespace

void Z8Synth::InitEngine() {
  exp2Table[0] = static_cast<float>(std::pow(2.0, -20.0));
  for (int32_t i = 1; i <= kExp2TopIndex; ++i) {
    exp2Table[i] = static_cast<float>(std::pow(2.0, (i - kExp2UnityIndex) * (1.0 / 60.0)));
    exp2Slope[i - 1] = exp2Table[i] - exp2Table[i - 1];
  }

  numVoices = 1;

  UpdateRateCoefficients(sampleRate);

  Z8EngineState& e = *engine;
  e.refTonePhase = 0.0f;
  e.rampCount = 0;
  e.outputGain = 0.0f;
  e.dryGain = 0.0f;
  e.wetGain = 0.0f;
  e.feedbackGain = 0.0f;
  e.controlCounter = kControlCounterStart;
  e.noiseRegister = 1;
  for (float& offset : e.noteClassTuning) offset = 0.0f;
}

void Z8Synth::UpdateRateCoefficients(float rate) {
  if (!IsUsableRate(rate)) return;
  Z8EngineState& e = *engine;
  e.secondsPerSample = 1.0f / rate;
  e.radiansPerSample = 6.283f * e.secondsPerSample;
  e.delayDepth = e.delayDepthSeconds * sampleRate;
  UpdateDelayTaps();
  e.refToneLowPassCoef = Exp2Lookup(1656.881591796875f) * e.radiansPerSample;  // ~196 Hz
  e.noiseSmoothCoef = Exp2Lookup(1631.881591796875f) * e.radiansPerSample;     // ~146.8 Hz
  e.dcBlockCoef = Exp2Lookup(1181.881591796875f) * e.radiansPerSample;         // ~0.81 Hz
  e.refToneStep = 440.0f * e.secondsPerSample;
}

float Z8Synth::Exp2Lookup(float x) const {
  // Compared as a real number first, so that NaN and huge values never reach the conversion.
  if (!(x > -1.0f)) return 0.0f;
  if (x >= static_cast<float>(kExp2TopIndex)) return exp2Table[kExp2TopIndex];
  const int32_t i = static_cast<int32_t>(x);  // -1 < x < 0 truncates to 0 and extrapolates
  return exp2Table[i] + (x - static_cast<float>(i)) * exp2Slope[i];
}

void Z8Synth::SetSampleRate(float rate) {
  if (!IsUsableRate(rate) || !engine || !paramValues) return;
  const Z8EngineAccess access(*this);
  if (!access.Granted()) {
    deferred.RecordRate(rate);
    return;
  }
  ApplySampleRate(rate);
}

void Z8Synth::ApplySampleRate(float rate) {
  if (!IsUsableRate(rate) || !engine) return;
  sampleRate = rate;
  UpdateRateCoefficients(rate);
  // The values convert again at the new rate; the editor hears of each, as of any change.
  for (int32_t index : kRateDependentEnvelopeParams) ReapplyAtNewRate(*this, index);
  for (int32_t index : kRateDependentDelayParams) ReapplyAtNewRate(*this, index);
  // A glide under way moves by a per-tick step computed from the old rate.
  if (engine->glideStep != 0.0f) z8model::UpdateGlideStep(*this);
}

void Z8Synth::Suspend() {
  if (!engine || !delayLine) return;
  const Z8EngineAccess access(*this);
  if (!access.Granted()) {
    // The host suspends on another thread while it renders: the voices are reset by the audio
    // thread, between two of its blocks, never halfway through one.
    deferred.Record(kChangeSlotSuspend);
    return;
  }
  // What the host changed while it rendered reaches the engine before it stops.
  ApplyDeferredChanges();
  SuspendEngine(!listener.HostRenders());
}

void Z8Synth::SuspendEngine(bool hostStopped) {
  if (!engine || !delayLine) return;
  if (hostStopped) {
    // The notes and outgoing MIDI that the editor made are dropped with the rest of the
    // block's queue, not played or sent after the next resume.
    Z8MidiMessage dropped;
    while (uiNoteQueue.Pop(dropped)) {
    }
    while (uiMidiOutQueue.Pop(dropped)) {
    }
  }
  AllNotesOff();
  for (Z8Voice& voice : engine->voices) {
    voice.active = 0;
    voice.gate = 0.0f;
    voice.ampLevel = 0.0f;
    voice.ampRemainder = 0.0f;
    voice.ampTarget = 0.0f;
    voice.filterEnvLevel = 0.0f;
    voice.note = 255.0f;
  }
  engine->unisonNote = 36.0f;
  midiOutCount = 0;
  if (!delayLineClear) memset(delayLine, 0, sizeof(float) * kDelayLineLength);
  listener.EngineSetsParameter(kParamPitchBend, 0.5f);
}
