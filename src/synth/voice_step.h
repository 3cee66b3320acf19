// What one voice computes for one output sample: envelopes, the two oscillators with averaged
// edges, sync and poly-mod, the mixer, the two-stage filter with soft-clipped feedback, the DC
// blocker and the inverted output added to the voice sum. Inline, as it is the innermost loop;
// it touches only the engine block and the voice record, so a vectorised variant can be checked
// against it sample by sample.
#pragma once

#include <cmath>
#include <cstdint>

#include "synth/z8engine_state.h"

class Z8Synth;

// The global signals of one sample that every voice reads.
struct Z8SampleInputs {
  double wheelMod;  // M: LFO and noise mix scaled by the modulation wheel
  float noise;      // N: +0.5 or -0.5
  float extIn;      // X: input sample times the external input level
};

namespace z8voice {

// After a wrap a phase of 1 or more (an increment above one cycle per sample) is brought back
// into 0..1; a phase that is not finite restarts at 0.
inline float BringPhaseIntoCycle(float phase) {
  if (phase < 1.0f) return phase;
  if (!(phase < 1.0e7f)) return 0.0f;  // also catches NaN and infinity
  return phase - std::floor(phase);
}

// A new pulse width is latched at the start of a cycle; it stays clear of the increment so an
// edge never falls into the sample of the wrap.
inline float LatchWidth(float width, float inc) {
  if (width > 1.0f - inc) return 1.0f;
  if (width < inc) return 0.0f;
  return width;
}

// A filter or DC-blocker state that is not a finite number would stay so for good (every later
// sample and note of the voice inherits it): such a voice's filter starts again from rest. One
// test of the sum covers all six states; a sum that overflows counts as broken too.
inline void ClearBrokenFilter(Z8Voice& v) {
  if (std::isfinite(v.band1 + v.low1 + v.band2 + v.low2 + v.resonanceFeedback + v.dcState)) return;
  v.band1 = 0.0f;
  v.low1 = 0.0f;
  v.band2 = 0.0f;
  v.low2 = 0.0f;
  v.resonanceFeedback = 0.0f;
  v.dcState = 0.0f;
}

// A filter that stays within its limits keeps the sum of its stage states' magnitudes below a
// small multiple of its input's recent peak (the peak decays by kMixPeakDecay at every control
// tick, so that a loud passage long ago does not hide a runaway), and below an absolute floor
// for the ringing of a state a voice takes over from its last note. Beyond both, a sequence of
// coefficients that swings fast (the cutoff moved at audio rate) has pumped a resonant stage up.
constexpr float kRunawayFilterGain = 32.0f;
constexpr float kRunawayFilterFloor = 16.0f;
constexpr float kMixPeakDecay = 0.995f;

// At the control tick: a voice whose filter runs away takes the tamed coefficient limits, under
// which no stage can gain energy, for the rest of its note, and its filter restarts from rest.
inline void TameRunawayFilter(Z8Voice& v) {
  const float states =
      std::fabs(v.band1) + std::fabs(v.low1) + std::fabs(v.band2) + std::fabs(v.low2);
  const float bound = kRunawayFilterGain * v.mixPeak + kRunawayFilterFloor;
  v.mixPeak = v.mixPeak < 1.0e30f ? v.mixPeak * kMixPeakDecay : 0.0f;  // also no number
  if (!(states > bound)) return;
  v.filterTamed = 1;
  v.band1 = 0.0f;
  v.low1 = 0.0f;
  v.band2 = 0.0f;
  v.low2 = 0.0f;
  v.resonanceFeedback = 0.0f;
}

}  // namespace z8voice

// One sample of the voice, its output added to `sum`.
[[gnu::always_inline]] inline void Z8StepVoice(const Z8EngineState& e, Z8Voice& v,
                                               const Z8SampleInputs& in, float& sum) {
  const double M = in.wheelMod;

  // 1. Amplifier envelope.
  if (v.ampStage == 0) {
    v.ampLevel += v.ampAttackStep;
    if (v.ampLevel > v.ampPeak) {
      v.ampStage = 1;
      v.ampLevel = v.ampPeak;
      v.ampCoef = e.ampDecayCoef;
      v.ampTarget = (0.02f + v.ampPeak) * e.ampSustain - 0.02f;
      v.ampRemainder = v.ampPeak - v.ampTarget;
    }
  } else {
    v.ampRemainder = v.ampRemainder * v.ampCoef;
    v.ampLevel = v.ampTarget + v.ampRemainder;
  }

  // 2. Filter envelope.
  if (v.filterEnvStage == 0) {
    v.filterEnvLevel += v.filterEnvAttackStep;
    if (v.filterEnvLevel > v.filterEnvPeak) {
      v.filterEnvStage = 1;
      v.filterEnvLevel = v.filterEnvPeak;
      v.filterEnvCoef = e.filterDecayCoef;
      v.filterEnvTarget = v.filterEnvPeak * e.filterSustain;
      v.filterEnvRemainder = v.filterEnvPeak - v.filterEnvTarget;
    }
  } else {
    v.filterEnvRemainder *= v.filterEnvCoef;
    v.filterEnvLevel = v.filterEnvTarget + v.filterEnvRemainder;
  }
  const float F = v.filterEnvLevel;

  // 3. Oscillator B. Its wrap sets the sync flag and the edge fraction E for oscillator A. A
  // zero or negative increment never takes an edge branch, so no edge fraction divides by it.
  bool sync = false;
  double E = 0.0;
  const float dB =
      static_cast<float>((e.wheelModOscBFreq * v.oscBHz * M + v.oscBHz) * e.secondsPerSample);
  const bool movesB = dB > 0.0f;
  // After its pulse edge a phase is below 1 unless an increment of more than half a cycle
  // carried it past the cycle's end in the edge's sample; once the increment is small again
  // the wrap's edge fraction would be far outside the sample, so the oscillator restarts at 0
  // as a fast one does.
  const bool pastEndB = v.oscBHalf != 0 && v.oscBPhase >= 1.0f;
  if (movesB) v.oscBPhase += dB;
  const float p = v.oscBPhase;
  float T = p < 0.5f ? (2.0f * p - 0.5f) * e.oscBTriLevel : (-2.0f * p + 1.5f) * e.oscBTriLevel;
  float S;
  float P;
  if (v.oscBHalf == 0) {
    const float d = v.oscBWidth - p;
    if (d > 0.5f * dB || !movesB) {
      P = e.oscBPulseLevel;
      S = p * e.oscBSawLevel;
    } else if (dB > 0.5f) {
      // Above half the sample rate the edge formulas give values that grow with the increment:
      // at an edge in either half the oscillator restarts at 0 without sync, its triangle
      // at its value there.
      v.oscBPhase = 0.0f;
      T = -0.5f * e.oscBTriLevel;
      S = 0.0f;
      P = e.oscBPulseLevel;
    } else if (v.oscBWidth < 1.0f) {
      P = (d / dB + 0.5f) * e.oscBPulseLevel;
      S = p * e.oscBSawLevel;
      v.oscBHalf = 1;
    } else {
      E = static_cast<double>(d) / dB;
      S = static_cast<float>((0.5f - d + E) * e.oscBSawLevel);
      P = e.oscBPulseLevel;
      v.oscBWidth =
          z8voice::LatchWidth(static_cast<float>(e.wheelModOscBPw * M + e.oscBPulseWidth), dB);
      v.oscBPhase = z8voice::BringPhaseIntoCycle(v.oscBPhase - 1.0f);
      sync = e.oscASync != 0;
    }
  } else {
    const float d = 1.0f - p;
    if (pastEndB || (dB > 0.5f && !(d > 0.5f * dB))) {
      v.oscBPhase = 0.0f;
      T = -0.5f * e.oscBTriLevel;
      S = 0.0f;
      P = e.oscBPulseLevel;
    } else if (d > 0.5f * dB || !movesB) {
      P = 0.0f;
      S = p * e.oscBSawLevel;
    } else {
      T = (dB - 0.5f) * e.oscBTriLevel;
      E = static_cast<double>(d) / dB;
      S = static_cast<float>((0.5f - d + E) * e.oscBSawLevel);
      v.oscBWidth =
          z8voice::LatchWidth(static_cast<float>(e.wheelModOscBPw * M + e.oscBPulseWidth), dB);
      if (v.oscBWidth > 0.0f) {
        P = static_cast<float>((0.5 - E) * e.oscBPulseLevel);
        v.oscBHalf = 0;
      } else {
        P = 0.0f;
      }
      v.oscBPhase = z8voice::BringPhaseIntoCycle(v.oscBPhase - 1.0f);
      sync = e.oscASync != 0;
    }
  }

  // 4. Poly-mod signal.
  const float Q = F * v.analogEnvScale * e.polyModFilterEnv + (S + T + P) * e.polyModOscB;

  // 5. Oscillator A: its pulse is low before its edge and high after it.
  const float dA =
      static_cast<float>(((e.wheelModOscAFreq * M + e.polyModOscAFreq * Q) * v.oscAHz + v.oscAHz) *
                         e.secondsPerSample);
  const auto newWidthA = [&]() {
    return z8voice::LatchWidth(
        static_cast<float>(M * e.wheelModOscAPw + e.oscAPulseWidth + e.polyModOscAPw * Q), dA);
  };
  float SA;
  float PA;
  if (!(v.oscAPhase >= -1.0f && v.oscAPhase < 1.0f) || (sync && dA > 0.5f)) {
    // A phase outside the cycle (left past its end by an edge above half the sample rate, or
    // not a number) would give every edge formula a fraction far outside the sample; and above
    // half the sample rate a sync sets the phase and the sawtooth to values that grow with the
    // increment. The oscillator restarts at 0 then, as a fast one does.
    v.oscAPhase = 0.0f;
    SA = 0.0f;
    PA = 0.0f;
  } else if (sync) {
    const float q = v.oscAPhase;
    SA = static_cast<float>((q * (E + 0.5) - E * dA) * e.oscASawLevel);
    v.oscAPhase = static_cast<float>(-E * dA);
    v.oscAWidth = newWidthA();
    if (v.oscAHalf == 0) {
      PA = 0.0f;
    } else if (v.oscAWidth <= 0.0f) {
      PA = e.oscAPulseLevel;
    } else {
      PA = static_cast<float>((E + 0.5) * e.oscAPulseLevel);
      v.oscAHalf = 0;
    }
  } else {
    const bool movesA = dA > 0.0f;
    if (movesA) v.oscAPhase += dA;
    const float q = v.oscAPhase;
    if (v.oscAHalf == 0) {
      const float d = v.oscAWidth - q;
      if (d > 0.5f * dA || !movesA) {
        PA = 0.0f;
        SA = q * e.oscASawLevel;
      } else if (dA > 0.5f) {  // an edge above half the sample rate, as for oscillator B
        v.oscAPhase = 0.0f;
        SA = 0.0f;
        PA = 0.0f;
      } else if (v.oscAWidth < 1.0f) {
        PA = (0.5f - d / dA) * e.oscAPulseLevel;
        SA = q * e.oscASawLevel;
        v.oscAHalf = 1;
      } else {
        SA = (d / dA + 0.5f - d) * e.oscASawLevel;
        PA = 0.0f;
        v.oscAWidth = newWidthA();
        v.oscAPhase = z8voice::BringPhaseIntoCycle(v.oscAPhase - 1.0f);
      }
    } else {
      const float d = 1.0f - q;
      if (d > 0.5f * dA || !movesA) {
        PA = e.oscAPulseLevel;
        SA = q * e.oscASawLevel;
      } else if (dA > 0.5f) {
        v.oscAPhase = 0.0f;
        SA = 0.0f;
        PA = 0.0f;
      } else {
        v.oscAWidth = newWidthA();
        SA = (d / dA + 0.5f - d) * e.oscASawLevel;
        if (v.oscAWidth > 0.0f) {
          PA = (d / dA + 0.5f) * e.oscAPulseLevel;
          v.oscAHalf = 0;
        } else {
          PA = e.oscAPulseLevel;
        }
        v.oscAPhase = z8voice::BringPhaseIntoCycle(v.oscAPhase - 1.0f);
      }
    }
  }

  // 6. Mixer: oscillator B's triangle and pulse enter with the opposite sign of its sawtooth.
  const float x = PA + SA + (in.noise * e.mixNoise + in.extIn) + (S - (T + P)) * e.mixOscB;

  // The filter input's recent peak: a filter that runs away is told by its states against it.
  const float mixMagnitude = std::fabs(x);
  v.mixPeak = mixMagnitude > v.mixPeak ? mixMagnitude : v.mixPeak;

  // 7. Filter coefficients, each stage's kept below its own limit (the tamed one once the
  // voice's filter ran away).
  const float w = (Q * e.polyModFilter * v.cutoffHz + v.cutoffHz) * e.radiansPerSample;
  const float limit1 = v.filterTamed == 0 ? e.filterCoefLimit1 : e.filterTamedLimit1;
  const float limit2 = v.filterTamed == 0 ? e.filterCoefLimit2 : e.filterTamedLimit2;
  float c1;
  float c2;
  if (w < 0.0f) {
    c1 = c2 = 0.0f;
  } else {
    c2 = w <= limit2 ? w : limit2;
    c1 = w > limit1 ? limit1 : w;
  }

  // 8. Filter stage 1.
  const float h = (x - v.resonanceFeedback) - (v.band1 * e.filterDamping + v.low1);
  v.band1 = v.band1 + c1 * h;
  v.low1 = (v.low1 + 0.0000001f) + c1 * v.band1;

  // 9. Filter stage 2.
  const float h2 = (v.low1 - v.band2) * e.filterGain2 - v.low2;
  v.band2 = v.band2 + c2 * h2;
  v.low2 = v.low2 + c2 * v.band2;
  const float y = v.low2;

  // 10. Soft-clipped feedback for the next sample.
  if (y >= 4.0f) {
    v.resonanceFeedback = 0.2667f;
  } else if (y > 0.0f) {
    v.resonanceFeedback = y * (0.13335f - 0.01666875f * y);
  } else if (y > -4.0f) {
    v.resonanceFeedback = y * (0.13335f + 0.01666875f * y);
  } else {
    v.resonanceFeedback = -0.2667f;
  }

  // 11. DC blocker.
  const float dc = y - v.dcState;
  v.dcState = v.dcState + e.dcBlockCoef * dc;

  // 12. Inverted output.
  sum += -v.ampLevel * dc;
}

// One sample of the voice, its output added to the engine's voice sum.
[[gnu::always_inline]] inline void Z8RenderVoice(Z8EngineState& e, Z8Voice& v,
                                                 const Z8SampleInputs& in) {
  Z8StepVoice(e, v, in, e.voiceSum);
}

// The voice part of the control tick (every 44 samples): glide, oscillator frequencies while
// gliding, the cutoff of each active voice and the end of voices that have died away.
// M is the wheel-mod signal of the sample in which the tick falls.
void Z8TickVoices(Z8Synth& z, double wheelMod);
