// The conversions of the global path: delay, LFO, master tune, volume, the wheels, reference
// tone and voice count; the delay tap lengths, the gain ramps and the per-pitch-class tuning.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "synth/engine_access.h"
#include "synth/param_model.h"
#include "synth/param_table.h"
#include "synth/shared_value.h"
#include "synth/whole_change.h"

namespace {

// Tempo-synced lengths: a whole power of two of a beat, made dotted (x1.5) when the setting
// lies far enough past the power.
constexpr double kDottedThreshold = 0.58;
constexpr double kDotted = 1.5;
constexpr int32_t kDelayPowerMin = -9;  // 1/512 .. 2 beats
constexpr int32_t kDelayPowerMax = 1;
constexpr int32_t kLfoPowerMin = -6;  // 1/64 .. 16 cycles per beat
constexpr int32_t kLfoPowerMax = 4;
constexpr double kSecondsPerBeatAtOneBpm = 60.0;
constexpr double kReferenceTempo = 120.0;  // beats per minute when a sync switch is let go
constexpr float kTempoNotRead = 1000.0f;   // makes the renderer re-read the host tempo

// Delay.
constexpr double kDelayDepthBase = 0.000185;  // seconds
constexpr double kTapRateFactor[4] = {1.029, 0.917, 0.972, 1.091};
constexpr double kFeedbackScale = 0.25;    // per tap; four taps feed back
constexpr double kMaxFeedbackValue = 1.0;  // beyond it the delay loop grows without bound
constexpr double kMaxFilterCoef = 0.99;
constexpr double kTapSpreadFree[4] = {-1.0, -0.4, 0.5, 0.9};
constexpr double kTapSpreadSync[4] = {-1.0, -0.5, 0.5, 1.0};
constexpr double kRampSeconds = 0.02;

// Master section.
constexpr double kVolumeGain = 0.224;
constexpr double kModWheelDepth = 5.0;
constexpr double kPitchBendRange = 4.0;   // +-2 semitones
constexpr double kMasterTuneScale = 1.4;  // -0.7 .. +0.7 semitones
constexpr double kMasterTuneCentre = 0.7;
constexpr double kLfoShapeLevel = 0.4;

// A power of two of a beat, made dotted when the setting lies far enough past the power. A
// setting beyond the range that 0..1 covers gives the shortest or longest plain length.
double BeatLength(double d, int32_t minPower, int32_t maxPower) {
  const double floorD = std::floor(d);
  if (floorD < minPower) return std::ldexp(1.0, minPower);
  if (floorD > maxPower) return std::ldexp(1.0, maxPower);
  const double length = std::ldexp(1.0, static_cast<int32_t>(floorD));
  return d - floorD > kDottedThreshold ? length * kDotted : length;
}

// The largest gain of the delay's input high-pass and low-pass in series, over frequencies up to
// half the sample rate. The high-pass lifts the top of the band by up to 2 / (2 - c), so with a
// high cut-off the pair can pass more than it takes in.
double DelayFilterPeakGain(double highPass, double lowPass) {
  constexpr int32_t kSteps = 128;
  double peak = 0.0;
  for (int32_t k = 1; k <= kSteps; ++k) {
    const double w = 3.141592653589793 * k / kSteps;
    const double re = std::cos(w);
    const double im = std::sin(w);
    // |1 - z^-1|^2 and |1 - (1 - c) z^-1|^2 at z = e^(jw).
    const auto pole = [re, im](double c) {
      const double a = 1.0 - c;
      return (1.0 - a * re) * (1.0 - a * re) + a * im * a * im;
    };
    const double zero = (1.0 - re) * (1.0 - re) + im * im;
    peak = std::max(peak, std::sqrt(zero / pole(highPass)) * lowPass / std::sqrt(pole(lowPass)));
  }
  return peak;
}

// The feedback gain the next ramp moves to. The loop through the filters and the four taps (each
// reads at most the largest sample it interpolates) grows without bound once its gain passes 1.
// Where the filters pass more than they take in (peak gain p above 1), the feedback is held
// within 1/p^2 of full: the loop's gain then stays below 1 by as much as p passes it, which
// also covers the frequencies between those of the grid.
void UpdateFeedbackTarget(Z8EngineState& e) {
  double g = static_cast<double>(e.delayFeedback) * e.delayPolarity;
  const double peak = DelayFilterPeakGain(e.delayHighPassCoef, e.delayLowPassCoef);
  if (peak > 1.0) {
    const double most = kFeedbackScale / (peak * peak);
    g = std::clamp(g, -most, most);
  }
  e.targetFeedbackGain = static_cast<float>(g);
}

// After a filter change: a feedback target that the filters now hold lower ramps there.
void UpdateFeedbackLimit(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  const float before = e.targetFeedbackGain;
  UpdateFeedbackTarget(e);
  if (e.targetFeedbackGain != before) z.UpdateGainRamps();
}

void SetTapModRates(Z8EngineState& e) {
  for (int t = 0; t < 4; ++t) {
    e.tapModRate[t] = static_cast<float>(static_cast<double>(e.delayModRate) * kTapRateFactor[t]);
  }
}

// Wet and dry gains for the wet/dry setting: an equal-power-like law, the wet half as loud.
void ApplyWetLaw(Z8EngineState& e, bool setDry) {
  double w = e.delayWetMix;
  e.targetWetGain = static_cast<float>((1.828 - 0.828 * w) * w * 0.5 * e.delayPolarity);
  if (setDry) e.targetDryGain = static_cast<float>((1.828 - 0.828 * (1.0 - w)) * (1.0 - w));
}

void SetDelayOn(Z8Synth& z, double v) {
  Z8EngineState& e = *z.engine;
  if (v < 0.5) {
    e.delayOn = 0;
    e.targetWetGain = 0.0f;
    e.targetDryGain = 1.0f;
    z.UpdateGainRamps();
    return;
  }
  if (e.delayOn != 0) return;
  e.delayOn = 1;
  ApplyWetLaw(e, true);
  z.UpdateGainRamps();
  // The delay restarts clean.
  e.delayTapSum = 0.0f;
  e.delayHighPassState = 0.0f;
  e.delayLowPassState = 0.0f;
  for (int t = 0; t < 4; ++t) {
    e.tapDelayStep[t] = 0.0f;
    e.tapModPhase[t] = 0.0f;
    e.tapDelay[t] = e.tapBase[t];
  }
  if (z.delayLine != nullptr) std::memset(z.delayLine, 0, sizeof(float) * kDelayLineLength);
}

// The LFO shape switches: two of three make a mix, three make sample-and-hold, none a constant.
void SetLfoShape(Z8EngineState& e, bool on, float& level, float& other1, float& other2) {
  const float shape = static_cast<float>(kLfoShapeLevel);
  if (on) {
    e.lfoOffset = 0.0f;
    if (e.lfoSampleHoldLevel != 0.0f) return;
    level = shape;
    if (other1 != 0.0f && other2 != 0.0f) {
      e.lfoSampleHoldLevel = 1.0f;
      level = other1 = other2 = 0.0f;
    }
    return;
  }
  level = 0.0f;
  if (e.lfoSampleHoldLevel != 0.0f) {
    e.lfoSampleHoldLevel = 0.0f;
    other1 = other2 = shape;
  } else if (other1 == 0.0f && other2 == 0.0f) {
    e.lfoOffset = shape;
  }
}

void SetTuneOffset(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  e.tuneOffset = static_cast<float>(static_cast<double>(e.masterTune) + e.pitchBend);
  z8model::RepitchOscA(z);
  z8model::RepitchOscB(z);
}

}  // namespace

void Z8Synth::UpdateDelayTaps() {
  if (engine == nullptr) return;
  Z8EngineState& e = *engine;
  double length = z8model::TruncWhole(static_cast<double>(e.delayTime) * sampleRate + 0.5);
  double s = e.delaySpread;
  const double* spread = e.delayModSync != 0 ? kTapSpreadSync : kTapSpreadFree;
  for (int t = 0; t < 4; ++t) {
    e.tapBase[t] = static_cast<float>(length * (1.0 + spread[t] * s));
  }
  for (int t = 0; t < 4; ++t) {
    if (e.tapBase[t] < e.delayDepth) e.tapBase[t] = e.delayDepth;
  }
  const float top = static_cast<float>(kDelayLineLength - 1) - e.delayDepth;
  for (int t = 0; t < 4; ++t) {
    if (e.tapBase[t] > top) e.tapBase[t] = top;
  }
}

void Z8Synth::UpdateGainRamps() {
  if (engine == nullptr) return;
  Z8EngineState& e = *engine;
  // At least one sample, so that a very low rate cannot make the step a division by zero.
  e.rampCount =
      z8model::TruncToInt(kRampSeconds * sampleRate, 1, std::numeric_limits<int32_t>::max());
  const float k = 1.0f / static_cast<float>(e.rampCount);
  e.outputGainStep = (e.targetOutputGain - e.outputGain) * k;
  e.wetGainStep = (e.targetWetGain - e.wetGain) * k;
  e.dryGainStep = (e.targetDryGain - e.dryGain) * k;
  e.feedbackGainStep = (e.targetFeedbackGain - e.feedbackGain) * k;
}

void Z8Synth::SetNoteClassTuning(int32_t pitchClass, float semitones) {
  if (engine == nullptr || pitchClass < 0 || pitchClass >= 12 || !std::isfinite(semitones)) {
    return;
  }
  StoreShared(shownTuning[pitchClass], semitones);
  const Z8EngineAccess access(*this);
  if (!access.Granted()) {
    if (!Z8WholeChange::Open(*this)) deferred.Record(kChangeSlotTuning + pitchClass);
    return;
  }
  ApplyNoteClassTuning(pitchClass, semitones);
}

void Z8Synth::ApplyNoteClassTuning(int32_t pitchClass, float semitones) {
  if (engine == nullptr || pitchClass < 0 || pitchClass >= 12) return;
  Z8EngineState& e = *engine;
  e.noteClassTuning[pitchClass] = semitones;
  if (e.unisonOn == 0) {
    for (Z8Voice& voice : e.voices) {
      if (z8model::PitchClass(voice.note) != pitchClass) continue;
      voice.pitch = static_cast<float>(static_cast<double>(voice.note) + semitones);
      z8model::SetVoiceFrequencies(*this, voice, voice.pitch);
    }
  } else if (z8model::PitchClass(e.unisonNote) == pitchClass) {
    e.glideTarget = static_cast<float>(static_cast<double>(e.unisonNote) + semitones);
    z8model::UpdateGlideStep(*this);
  }
}

namespace z8model {

bool ApplyGlobalParameter(Z8Synth& z, int32_t index, double v) {
  Z8EngineState& e = *z.engine;
  const bool on = v != 0.0;
  auto f = [](double x) { return static_cast<float>(x); };
  switch (index) {
    case kParamDlyTime: {  // free 1 ms .. 1 s; synced 1/512 .. 2 beats
      e.delayBeats =
          f(kSecondsPerBeatAtOneBpm * BeatLength(9.97 * v - 8.97, kDelayPowerMin, kDelayPowerMax));
      z.lastTempo = kTempoNotRead;
      if (e.delayTempoSync == 0) {
        e.delayTime =
            z.Exp2Lookup(f(z8model::kIndexPerDb * (60.0 * v - 60.0) + z8model::kIndexUnity));
      }
      z.UpdateDelayTaps();
      break;
    }
    case kParamDlySprd:
      e.delaySpread = f(v);
      z.UpdateDelayTaps();
      break;
    case kParamDlyDept:  // 0.000185 e^(5 v) seconds
      e.delayDepthSeconds =
          v <= 0.0 ? 0.0f
                   : f(kDelayDepthBase *
                       z.Exp2Lookup(f(z8model::kIndexPerNeper * 5.0 * v + z8model::kIndexUnity)));
      e.delayDepth = f(static_cast<double>(e.delayDepthSeconds) * z.SampleRate());
      z.UpdateDelayTaps();
      break;
    case kParamDlyRate:  // 0.256 .. 26 Hz
      e.delayModRate = NoteFrequency(z, 80.0 * v - 60.0);
      if (e.delayModSync == 0) {
        SetTapModRates(e);
      } else {
        e.tapModRate[0] = e.delayModRate;
      }
      break;
    case kParamDlyFdbk: {
      double fb = std::clamp(v, -kMaxFeedbackValue, kMaxFeedbackValue);
      e.delayFeedback = f(kFeedbackScale * fb);
      UpdateFeedbackTarget(e);
      z.UpdateGainRamps();
      break;
    }
    case kParamDlyHPF:
      e.delayHighPassCoef = f(std::min(
          static_cast<double>(NoteFrequency(z, 120.0 * v)) * e.radiansPerSample, kMaxFilterCoef));
      UpdateFeedbackLimit(z);
      break;
    case kParamDlyLPF:
      e.delayLowPassCoef =
          f(std::min(static_cast<double>(NoteFrequency(z, 80.0 * v + 40.0)) * e.radiansPerSample,
                     kMaxFilterCoef));
      UpdateFeedbackLimit(z);
      break;
    case kParamDlyInv:
      e.delayPolarity = on ? -1.0f : 1.0f;
      UpdateFeedbackTarget(e);
      ApplyWetLaw(e, false);
      z.UpdateGainRamps();
      break;
    case kParamDlyOn:  // the raw value, not quantised
      SetDelayOn(z, v);
      break;
    case kParamDlyWet:
      e.delayWetMix = f(v);
      if (e.delayOn != 0) {
        ApplyWetLaw(e, true);
        z.UpdateGainRamps();
      }
      break;
    case kParamDlySync:
      if (on) {
        e.delayModSync = 1;
        e.tapModRate[0] = e.delayModRate;
      } else {
        e.delayModSync = 0;
        SetTapModRates(e);
        for (int t = 1; t < 4; ++t) e.tapModPhase[t] = e.tapModPhase[0];
      }
      z.UpdateDelayTaps();
      break;
    case kParamDlyMidi:
      if (on) {
        e.delayTempoSync = 1;
      } else if (e.delayTempoSync == 1) {
        e.delayTempoSync = 0;
        e.delayTime = f(e.delayBeats / kReferenceTempo);
        z.UpdateDelayTaps();
      }
      z.lastTempo = kTempoNotRead;
      break;
    case kParamLfoMidi:
      if (!on && e.lfoTempoSync != 0.0f) {
        e.lfoRate = f(2.0 * e.lfoBeatRate);  // the synced rate at 120 beats per minute
      }
      e.lfoTempoSync = f(v);
      break;
    case kParamLfoFreq:  // free 0.039 .. 32.7 Hz; synced 1/64 .. 16 cycles per beat
      e.lfoBeatRate = f(BeatLength(9.725 * v - 5.5, kLfoPowerMin, kLfoPowerMax));
      if (e.lfoTempoSync == 0.0f) e.lfoRate = NoteFrequency(z, 116.7 * v - 92.7);
      break;
    case kParamLfoSaw:
      SetLfoShape(e, on, e.lfoSawLevel, e.lfoTriLevel, e.lfoPulseLevel);
      break;
    case kParamLfoTri:
      SetLfoShape(e, on, e.lfoTriLevel, e.lfoSawLevel, e.lfoPulseLevel);
      break;
    case kParamLfoPul:
      SetLfoShape(e, on, e.lfoPulseLevel, e.lfoSawLevel, e.lfoTriLevel);
      break;
    case kParamMasterTune:  // "MstTune": a global setting, kept in every program
      e.masterTune = f(kMasterTuneScale * v - kMasterTuneCentre);
      SetTuneOffset(z);
      break;
    case kParamVolume:  // "Volume": a global setting, kept in every program
      e.targetOutputGain = f(kVolumeGain * v);
      z.UpdateGainRamps();
      break;
    case kParamModWheel:  // "Mod-Whl"
      e.modWheel = f(kModWheelDepth * v);
      break;
    case kParamPitchBend:  // "PitchBd": centre 0.5
      e.pitchBend = f(kPitchBendRange * (v - 0.5));
      SetTuneOffset(z);
      break;
    case kParamRefTone:  // reference tone
      e.refToneOn = TruncToInt(v, 0, 1);
      break;
    case kParamVoices:  // voice count, an absolute number
      z.SetNumVoices(VoiceCountOf(v));
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace z8model
