// The parameter entry point (quantise switches, store, convert, refresh the editor) and the
// conversions of the voice path: poly-mod, oscillators, mixer, filter and its envelope,
// wheel-mod routing, glide, unison, amplifier envelope, release switch, velocity and the
// analog drift. All arithmetic is in double precision; results are stored as floats.
#include <algorithm>
#include <cmath>
#include <limits>

#include "synth/engine_access.h"
#include "synth/param_model.h"
#include "synth/param_table.h"
#include "synth/render_scope.h"
#include "synth/whole_change.h"

namespace {

// Lookup index forms of the exp2 table: pitch to Hz and dB to rate.
constexpr double kPitchIndexScale = 5.0;
constexpr double kPitchIndexOffset = 1381.88158;
constexpr double kDbIndexScale = -9.96578428466;
constexpr double kDbIndexOffset = 1797.94705708;
constexpr double kControlTickSamples = 44.0;

// Poly-mod depths and switch amounts.
constexpr double kPolyModOscAFreqOn = 0.4;
constexpr double kPolyModOscAPwOn = -0.5;
constexpr double kPolyModFilterOn = 3.8;
constexpr double kWheelModFreqOn = 0.4;
constexpr double kWheelModPwOn = 0.5;
constexpr double kWheelModFilterOn = 60.0;
constexpr double kOscBLowOn = -91.3;

// Resonance: the largest value a stored program byte can carry (255/127).
constexpr double kMaxResonanceValue = 255.0 / 127.0;

// The largest magnitude a parameter value has in the conversions.
constexpr double kMaxConvertedValue = 1000.0;

// Velocity sensitivity with "Velocty" on.
constexpr double kVelocityAmpOn = 0.8;
constexpr double kVelocityFilterOn = 0.55;

// Analog drift: the shift register's seed and the scale of one register sample to -1..+1.
constexpr uint32_t kAnalogSeed = 1234567890u;
constexpr double kAnalogSampleScale = 3.0518e-05;
constexpr double kAnalogBase = 0.19205;
constexpr double kUnisonFan = 0.07;

// True when the record's note is a MIDI note, not the mark of an idle or reset record.
bool HoldsMidiNote(const Z8Voice& voice) {
  return voice.note >= 0.0f && voice.note < 128.0f;
}

// Filter resonance curve: piecewise linear over four ranges of the setting.
double ResonanceCurve(double v) {
  if (v < 0.25) return 2.32 * v;
  if (v < 0.5) return 0.52 * v + 0.45;
  if (v < 0.75) return 0.92 * v + 0.25;
  return 0.036 * v + 0.913;
}

// Upper limit of a filter stage's frequency coefficient for a resonance r.
double FilterCoefLimit(double r) {
  return (1.3075 + r) * 0.293 * r + 0.7352;
}

// The largest coefficient c for which a filter stage with damping q never gains energy in a
// sample without input, whatever c was in the samples before: the stage's step matrix
// [[1 - cq, -c], [c(1 - cq), 1 - c^2]] then has a norm of at most 1, so that no sequence of
// coefficients can pump the stage up. Both stages have this form (the second with its input
// gain as damping). Found by bisection, in double precision; 0 when no positive c qualifies.
double EnergyBoundCoefficient(double q) {
  const auto keepsEnergy = [q](double c) {
    const double a = 1.0 - c * q;
    const double m11 = 1.0 - a * a * (1.0 + c * c);  // diagonal of I - A^T A
    const double m22 = c * c * (1.0 - c * c);
    const double m12 = c * c * c * a;
    return m11 >= 0.0 && m22 >= 0.0 && m11 * m22 >= m12 * m12;
  };
  if (!(q > 0.0)) return 0.0;
  double lo = 0.0;
  double hi = 1.0;
  if (keepsEnergy(hi)) return hi;
  for (int32_t i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (keepsEnergy(mid) ? lo : hi) = mid;
  }
  return lo;
}

// A coefficient limit as a float no larger than the bound.
float LimitAtMost(float limit, double bound) {
  if (static_cast<double>(limit) <= bound) return limit;
  float b = static_cast<float>(bound);
  if (static_cast<double>(b) > bound) b = std::nextafter(b, 0.0f);
  return b;
}

// Per-sample multiplier of a decay or release: 1 - c, or 0 when the rate c exceeds one step.
double DecayCoefficient(double c) {
  return c > 1.0 ? 0.0 : 1.0 - c;
}

uint32_t AnalogStep(uint32_t s) {
  return (s >> 1) | (((s ^ (s >> 5) ^ (s >> 13)) & 1u) << 31);
}

double AnalogSample(uint32_t s) {
  return static_cast<double>(s & 0xFFFFu) * kAnalogSampleScale - 1.0;
}

void SetOscALevels(Z8EngineState& e) {
  e.oscASawLevel = static_cast<float>(static_cast<double>(e.mixOscA) * e.oscASawOn);
  e.oscAPulseLevel = static_cast<float>(static_cast<double>(e.mixOscA) * e.oscAPulseOn);
}

// Oscillator B's offset common to all voices: a transposition with keyboard tracking on, an
// absolute note when oscillator B ignores the keyboard.
void UpdateOscBBase(Z8EngineState& e) {
  double coarse = (0.4 + e.oscBCoarse) * (2.0 - e.oscBKeyTrack);
  e.oscBBase = static_cast<float>(z8model::TruncWhole(coarse) - 35.0 * e.oscBKeyTrack + 11.0);
}

// "Flt Res", clamped so that each stage alone is stable. Beside these limits, the tamed ones are
// also kept where no sequence of coefficients can pump a stage up: a voice whose filter ran away
// (its coefficient swung fast enough to pump a resonant stage) uses them for the rest of its note.
void SetResonance(Z8Synth& z, double v) {
  Z8EngineState& e = *z.engine;
  const double vr = v < 0.0 ? 0.0 : (v > kMaxResonanceValue ? kMaxResonanceValue : v);
  e.resonance = static_cast<float>(vr);
  const double r = ResonanceCurve(vr);
  e.filterDamping = static_cast<float>(2.0 - 2.0 * r);
  e.filterCoefLimit1 = static_cast<float>(FilterCoefLimit(r));
  const double r2 = 0.8 * r;
  e.filterGain2 = static_cast<float>(2.0 - 2.0 * r2);
  e.filterCoefLimit2 = static_cast<float>(FilterCoefLimit(r2));
  e.filterTamedLimit1 = LimitAtMost(e.filterCoefLimit1, EnergyBoundCoefficient(e.filterDamping));
  e.filterTamedLimit2 = LimitAtMost(e.filterCoefLimit2, EnergyBoundCoefficient(e.filterGain2));
  z8model::UpdateCutoffBase(z);
}

// "Unisono": on, every voice follows the glide target; off, every voice returns to its own
// note and the voices whose key is not held are released.
void SetUnison(Z8Synth& z, double v) {
  Z8EngineState& e = *z.engine;
  e.unisonOn = z8model::TruncToInt(v, 0, 1);
  if (e.unisonOn == 0) {
    e.glideStep = 0.0f;
    for (int32_t k = 0; k < kMaxVoices; ++k) {
      Z8Voice& voice = e.voices[k];
      // A record that holds no MIDI note (255 after a reset, or what all notes off left) has no
      // note to return to: it releases at the pitch it sounds, as voices do at a program change.
      if (HoldsMidiNote(voice)) {
        voice.pitch = static_cast<float>(static_cast<double>(voice.note) +
                                         e.noteClassTuning[z8model::PitchClass(voice.note)]);
        z8model::SetVoiceFrequencies(z, voice, voice.pitch);
      }
      if (voice.gate <= 0.0f) z8model::EnterRelease(e, voice);
    }
    return;
  }
  e.glideTarget = static_cast<float>(static_cast<double>(e.unisonNote) +
                                     e.noteClassTuning[z8model::PitchClass(e.unisonNote)]);
  z8model::UpdateGlideStep(z);
  for (int32_t k = 0; k < kMaxVoices; ++k) {
    Z8Voice& voice = e.voices[k];
    // The pitch follows too, so that a later re-pitch (bend, tune) keeps the unison note.
    voice.pitch = e.glideTarget;
    z8model::SetVoiceFrequencies(z, voice, e.glideTarget);
  }
}

// "Analog": fixed pseudo-random offsets per voice record, the same for the same value.
void SetAnalog(Z8Synth& z, double v) {
  Z8EngineState& e = *z.engine;
  e.analogAmount =
      v <= 0.0 ? 0.0f
               : static_cast<float>(kAnalogBase *
                                    z.Exp2Lookup(static_cast<float>(
                                        z8model::kIndexPerNeper * 5.0 * v + z8model::kIndexUnity)));
  const double amount = e.analogAmount;
  uint32_t s = kAnalogSeed;
  for (int32_t k = 0; k < kMaxVoices; ++k) {
    Z8Voice& voice = e.voices[k];
    s = AnalogStep(s);
    voice.analogOscA = static_cast<float>(AnalogSample(s) * 0.01 * amount);
    z8model::RepitchOscA(z, voice);
    s = AnalogStep(s);
    voice.analogOscB = static_cast<float>(AnalogSample(s) * 0.01 * amount);
    z8model::RepitchOscB(z, voice);
    s = AnalogStep(s);
    voice.analogCutoff = static_cast<float>(AnalogSample(s) * 0.5 * amount);
    z8model::UpdateCutoffBase(e, voice);
    s = AnalogStep(s);
    voice.analogEnvScale = static_cast<float>(AnalogSample(s) * 0.1 * amount + 1.0);

    s = AnalogStep(s);
    if (amount != 0.0) {
      voice.voiceDetune = static_cast<float>(AnalogSample(s) * amount * 0.035);
    } else {
      // Without drift the unison voices spread as a fixed fan 0, +1, -1, +2, -2, ..
      int32_t m = (k % 2 == 1) ? (k + 1) / 2 : -(k / 2);
      voice.voiceDetune = static_cast<float>(m * (kUnisonFan / z.numVoices));
    }
  }
}

}  // namespace

bool Z8Synth::SetParameter(int32_t index, float value) {
  if (index < 0 || index > kParamVoices || engine == nullptr || paramValues == nullptr)
    return false;
  double v = value;
  // One non-finite value would stay in the filter and envelope states for good.
  if (!std::isfinite(v)) return false;
  if (ParamIsSwitch(index)) v = v >= 0.5 ? 1.0 : 0.0;
  if (index < kNumParamValues) ShowValue(index, static_cast<float>(v));
  if (index == kParamSpare) return false;
  if (index == kParamVoices) {
    const int32_t count = z8model::VoiceCountOf(v);
    if (shownVoices.exchange(count) != count) voiceCountChanges.fetch_add(1);
  } else if (index == kParamMasterTune || index == kParamVolume) {
    listener.GlobalValueChanged(index, z8model::ConvertedValue(v));
  }
  const Z8EngineAccess access(*this);
  if (!access.Granted()) {
    // The engine belongs to the audio thread now; it takes the change at its next block.
    if (!Z8WholeChange::Open(*this)) deferred.Record(index);
  } else {
    if (Z8OnAudioThread()) engineSequence[index] = deferred.NextSequence();
    ApplyParameter(index, v);
    if (index == kParamVoices) engineVoiceCountChanges = voiceCountChanges.load();
  }
  return true;
}

void Z8Synth::ApplyParameter(int32_t index, double v) {
  if (index < 0 || index > kParamVoices || index == kParamSpare || engine == nullptr) return;
  if (index < kNumParamValues) appliedValues[index] = static_cast<float>(v);
  if (index != kParamVoices) v = z8model::ConvertedValue(v);
  if (!z8model::ApplyVoiceParameter(*this, index, v))
    z8model::ApplyGlobalParameter(*this, index, v);
}

namespace z8model {

double ConvertedValue(double v) {
  // A host or a chunk's float can carry any value. Far beyond anything stored or sent (0..1,
  // 255/127 at most), the conversions see a bounded one, so that no level or coefficient
  // overflows into the voices and the delay.
  return std::clamp(v, -kMaxConvertedValue, kMaxConvertedValue);
}

int32_t VoiceCountOf(double v) {
  return TruncToInt(v < 1.0 ? 1.0 : v, 1, kMaxVoices);
}

double TruncClamped(double x, double lo, double hi) {
  if (!(x >= lo)) return std::trunc(lo);  // also NaN
  if (x > hi) return std::trunc(hi);
  return std::trunc(x);
}

int32_t TruncToInt(double x, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(TruncClamped(x, lo, hi));
}

double TruncWhole(double x) {
  return TruncClamped(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t PitchClass(double note) {
  int32_t n = TruncToInt(note, std::numeric_limits<int32_t>::min() / 2,
                         std::numeric_limits<int32_t>::max() / 2);
  int32_t c = n % 12;
  return c < 0 ? c + 12 : c;
}

float NoteFrequency(const Z8Synth& z, double note) {
  return z.Exp2Lookup(static_cast<float>(kPitchIndexScale * note + kPitchIndexOffset));
}

float LevelRate(const Z8Synth& z, double db) {
  return z.Exp2Lookup(static_cast<float>(kDbIndexScale * db + kDbIndexOffset));
}

void SetVoiceFrequencies(const Z8Synth& z, Z8Voice& voice, double pitch) {
  const Z8EngineState& e = *z.engine;
  voice.oscAHz = NoteFrequency(z, voice.oscAOffset + pitch);
  voice.oscBHz = NoteFrequency(z, e.oscBKeyTrack * pitch + voice.oscBOffset);
}

void RepitchOscA(const Z8Synth& z, Z8Voice& voice) {
  const Z8EngineState& e = *z.engine;
  voice.oscAOffset =
      static_cast<float>(static_cast<double>(e.oscACoarse) + e.tuneOffset + voice.analogOscA);
  voice.oscAHz = NoteFrequency(z, static_cast<double>(voice.pitch) + voice.oscAOffset);
}

void RepitchOscB(const Z8Synth& z, Z8Voice& voice) {
  const Z8EngineState& e = *z.engine;
  voice.oscBOffset = static_cast<float>(static_cast<double>(e.oscBLow) + e.oscBBase + e.oscBFine +
                                        e.tuneOffset + voice.analogOscB);
  voice.oscBHz =
      NoteFrequency(z, static_cast<double>(e.oscBKeyTrack) * voice.pitch + voice.oscBOffset);
}

void UpdateCutoffBase(const Z8EngineState& e, Z8Voice& voice) {
  voice.cutoffBase = static_cast<float>(4.5 * e.resonance + 35.0 * (1.0 - e.filterKeyTrack) +
                                        e.cutoffNote + voice.analogCutoff);
}

void RepitchOscA(Z8Synth& z) {
  for (Z8Voice& voice : z.engine->voices) RepitchOscA(z, voice);
}

void RepitchOscB(Z8Synth& z) {
  for (Z8Voice& voice : z.engine->voices) RepitchOscB(z, voice);
}

void UpdateCutoffBase(Z8Synth& z) {
  for (Z8Voice& voice : z.engine->voices) UpdateCutoffBase(*z.engine, voice);
}

void UpdateGlideStep(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  if (e.glidePitch == e.glideTarget) {
    e.glideStep = 0.0f;
    return;
  }
  double step = static_cast<double>(e.glideRate) * e.secondsPerSample * kControlTickSamples;
  e.glideStep = static_cast<float>(e.glideTarget > e.glidePitch ? step : -step);
}

void UpdateAmpRelease(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  double c = static_cast<double>(LevelRate(z, static_cast<double>(e.releaseOn) * e.ampReleaseDb)) *
             e.secondsPerSample;
  e.ampReleaseCoef = static_cast<float>(DecayCoefficient(c));
  for (Z8Voice& voice : e.voices) {
    if (voice.ampStage == 2) voice.ampCoef = e.ampReleaseCoef;
  }
}

void UpdateFilterRelease(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  double c =
      static_cast<double>(LevelRate(z, static_cast<double>(e.releaseOn) * e.filterReleaseDb)) *
      e.secondsPerSample;
  e.filterReleaseCoef = static_cast<float>(DecayCoefficient(c));
  for (Z8Voice& voice : e.voices) {
    if (voice.filterEnvStage == 2) voice.filterEnvCoef = e.filterReleaseCoef;
  }
}

void EnterRelease(const Z8EngineState& e, Z8Voice& voice) {
  voice.ampStage = 2;
  voice.ampTarget = -0.02f;
  voice.ampRemainder = voice.ampLevel + 0.02f;
  voice.ampCoef = e.ampReleaseCoef;
  voice.filterEnvStage = 2;
  voice.filterEnvTarget = 0.0f;
  voice.filterEnvRemainder = voice.filterEnvLevel;
  voice.filterEnvCoef = e.filterReleaseCoef;
}

bool ApplyVoiceParameter(Z8Synth& z, int32_t index, double v) {
  Z8EngineState& e = *z.engine;
  const bool on = v != 0.0;
  auto f = [](double x) { return static_cast<float>(x); };
  switch (index) {
    case kParamPMFEnv: {
      double t = 4.7 * v + 0.4;
      e.polyModFilterEnv = f(t * t - 0.16);
      break;
    }
    case kParamPMOscB:
      e.polyModOscB = f(3.09 * v);
      break;
    case kParamPMAFrq:
      e.polyModOscAFreq = f(on ? kPolyModOscAFreqOn : 0.0);
      break;
    case kParamPMAPWi:
      e.polyModOscAPw = f(on ? kPolyModOscAPwOn : 0.0);
      break;
    case kParamPMFilt:
      e.polyModFilter = f(on ? kPolyModFilterOn : 0.0);
      break;
    case kParamOcAFrq:  // whole semitones -24..+24
      e.oscACoarse = f(TruncWhole(47.625 * v + 0.4) - 24.0);
      RepitchOscA(z);
      break;
    case kParamOcASaw:
      e.oscASawOn = f(v);
      SetOscALevels(e);
      break;
    case kParamOcAPls:
      e.oscAPulseOn = f(v);
      SetOscALevels(e);
      break;
    case kParamOcAPWi:
      e.oscAPulseWidth = f(v);
      break;
    case kParamOcASyn:
      e.oscASync = TruncToInt(v, 0, 1);
      break;
    case kParamMxOscA:
      e.mixOscA = f(2.0 * v);
      SetOscALevels(e);
      break;
    case kParamMxOscB:
      e.mixOscB = f(2.0 * v);
      break;
    case kParamMxNois:
      e.mixNoise = f(1.75 * v);
      break;
    case kParamExtInp:
      e.mixExtIn = f(25.0 * v);
      break;
    case kParamFltCut:  // whole semitones -39..81
      e.cutoffNote = f(TruncWhole(120.0 * v) - 39.0);
      UpdateCutoffBase(z);
      break;
    case kParamFltRes:
      SetResonance(z, v);
      break;
    case kParamFltEnv:  // semitones
      e.filterEnvAmount = f(192.0 * v);
      break;
    case kParamFltKbd:
      e.filterKeyTrack = f(v);
      UpdateCutoffBase(z);
      break;
    case kParamFltAtt:
      e.filterAttackStep =
          f(static_cast<double>(LevelRate(z, 90.7 * v - 5.0)) * e.secondsPerSample);
      break;
    case kParamFltDec: {
      double c = static_cast<double>(LevelRate(z, 85.0 * v - 3.0)) * e.secondsPerSample;
      e.filterDecayCoef = f(DecayCoefficient(c));
      for (Z8Voice& voice : e.voices) {
        if (voice.filterEnvStage == 1) voice.filterEnvCoef = e.filterDecayCoef;
      }
      break;
    }
    case kParamFltSus:
      e.filterSustain = f(0.98 * v);
      for (Z8Voice& voice : e.voices) {
        if (voice.filterEnvStage != 1) continue;
        voice.filterEnvTarget = f(static_cast<double>(e.filterSustain) * voice.filterEnvPeak);
        voice.filterEnvRemainder =
            f(static_cast<double>(voice.filterEnvLevel) - voice.filterEnvTarget);
      }
      break;
    case kParamFltRel:  // dB
      e.filterReleaseDb = f(92.7 * v - 10.0);
      UpdateFilterRelease(z);
      break;
    case kParamOcBFreq:
      e.oscBCoarse = f(47.625 * v);
      UpdateOscBBase(e);
      RepitchOscB(z);
      break;
    case kParamOcBFine:  // semitones
      e.oscBFine = f(0.935 * v + 0.015);
      RepitchOscB(z);
      break;
    case kParamOcBSaw:
      e.oscBSawLevel = f(v);
      break;
    case kParamOcBTri:
      e.oscBTriLevel = f(v);
      break;
    case kParamOcBPls:
      e.oscBPulseLevel = f(v);
      break;
    case kParamOcBPW:
      e.oscBPulseWidth = f(v);
      break;
    case kParamOcBLow:  // semitones
      e.oscBLow = f(on ? kOscBLowOn : 0.0);
      RepitchOscB(z);
      break;
    case kParamOcBKbd:
      e.oscBKeyTrack = f(v);
      UpdateOscBBase(e);
      RepitchOscB(z);
      break;
    case kParamWMMix:
      e.wheelModMix = f(v);
      break;
    case kParamWMOcAFq:
      e.wheelModOscAFreq = f(on ? kWheelModFreqOn : 0.0);
      break;
    case kParamWMOcBFq:
      e.wheelModOscBFreq = f(on ? kWheelModFreqOn : 0.0);
      break;
    case kParamWMOcAPW:
      e.wheelModOscAPw = f(on ? kWheelModPwOn : 0.0);
      break;
    case kParamWMOcBPW:
      e.wheelModOscBPw = f(on ? kWheelModPwOn : 0.0);
      break;
    case kParamWMFilt:  // semitones
      e.wheelModFilter = f(on ? kWheelModFilterOn : 0.0);
      break;
    case kParamGlide:  // 10^(4 - 3.6 v) semitones per second
      e.glideRate = z.Exp2Lookup(
          static_cast<float>(z8model::kIndexPerDb * (80.0 - 72.0 * v) + z8model::kIndexUnity));
      if (e.unisonOn != 0) UpdateGlideStep(z);
      break;
    case kParamUnisono:
      SetUnison(z, v);
      break;
    case kParamAmpAtt:
      e.ampAttackStep = f(static_cast<double>(LevelRate(z, 90.7 * v - 5.0)) * e.secondsPerSample);
      break;
    case kParamAmpDec: {
      double c = static_cast<double>(LevelRate(z, 85.0 * v - 3.0)) * e.secondsPerSample;
      e.ampDecayCoef = f(DecayCoefficient(c));
      for (Z8Voice& voice : e.voices) {
        if (voice.ampStage == 1) voice.ampCoef = e.ampDecayCoef;
      }
      break;
    }
    case kParamAmpSus:
      e.ampSustain = f(0.95 * v);
      for (Z8Voice& voice : e.voices) {
        if (voice.ampStage != 1) continue;
        voice.ampTarget = f((0.02 + voice.ampPeak) * e.ampSustain - 0.02);
        voice.ampRemainder = f(static_cast<double>(voice.ampLevel) - voice.ampTarget);
      }
      break;
    case kParamAmpRel:  // dB
      e.ampReleaseDb = f(92.0 * v - 10.0);
      UpdateAmpRelease(z);
      break;
    case kParamRelease:
      e.releaseOn = f(v);
      UpdateAmpRelease(z);
      UpdateFilterRelease(z);
      break;
    case kParamVelocty:
      e.velocityAmpAmount = f(on ? kVelocityAmpOn : 0.0);
      e.velocityFilterAmount = f(on ? kVelocityFilterOn : 0.0);
      break;
    case kParamAnalog:
      SetAnalog(z, v);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace z8model
