// The render call: the frame loop with MIDI events at their frames, the global signals of each
// sample (LFO, noise, wheel modulation, control tick), the voices, and the bus after them:
// pre-emphasis, gain ramps, the four-tap modulated delay and the reference tone.
#include <emmintrin.h>

#include <cmath>
#include <limits>

#include "synth/engine_access.h"
#include "synth/render_scope.h"
#include "synth/synth.h"
#include "synth/voice_step.h"

namespace {

constexpr int32_t kDelayMask = kDelayLineLength - 1;
constexpr int32_t kSamplesPerTick = 44;
constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;

// The four interpolated taps side by side, each lane with the operations of one tap alone. A
// delay that is not a finite number inside the line reads at 0 and unweighted, so no conversion
// of a bad value reaches the index (the mask keeps every index inside the line) and a runaway
// delay cannot scale the line's samples up. The two samples of a tap lie side by side in the
// line unless the tap's newer one is the line's first, so each tap reads both in one load.
inline __m128 ReadTaps(const float* line, int32_t write, __m128 delay) {
  const __m128 inLine =
      _mm_and_ps(_mm_cmpgt_ps(delay, _mm_set1_ps(-static_cast<float>(kDelayLineLength))),
                 _mm_cmplt_ps(delay, _mm_set1_ps(static_cast<float>(kDelayLineLength))));
  const __m128i n = _mm_and_si128(_mm_cvttps_epi32(delay), _mm_castps_si128(inLine));
  const __m128 weight = _mm_and_ps(_mm_sub_ps(delay, _mm_cvtepi32_ps(n)), inLine);
  const __m128i mask = _mm_set1_epi32(kDelayMask);
  // The older sample of each tap; the newer one follows it.
  const __m128i older = _mm_and_si128(_mm_sub_epi32(_mm_set1_epi32(write - 1), n), mask);
  __m128 A;
  __m128 B;
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(older, mask)) == 0) {
    // The indices out of their register, two at a time where general registers hold 64 bits.
#if defined(__x86_64__) || defined(_M_X64)
    const uint64_t lo = static_cast<uint64_t>(_mm_cvtsi128_si64(older));
    const uint64_t hi = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(older, older)));
    const uint32_t at[4] = {static_cast<uint32_t>(lo), static_cast<uint32_t>(lo >> 32),
                            static_cast<uint32_t>(hi), static_cast<uint32_t>(hi >> 32)};
#else
    const uint32_t at[4] = {static_cast<uint32_t>(_mm_cvtsi128_si32(older)),
                            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(older, 4))),
                            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(older, 8))),
                            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(older, 12)))};
#endif
    const auto pair = [line](uint32_t index) {
      return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + index)));
    };
    const __m128 p01 = _mm_movelh_ps(pair(at[0]), pair(at[1]));
    const __m128 p23 = _mm_movelh_ps(pair(at[2]), pair(at[3]));
    B = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
    A = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
  } else {
    alignas(16) int32_t a[4];
    alignas(16) int32_t b[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(b), older);
    _mm_store_si128(reinterpret_cast<__m128i*>(a),
                    _mm_and_si128(_mm_add_epi32(older, _mm_set1_epi32(1)), mask));
    A = _mm_setr_ps(line[a[0]], line[a[1]], line[a[2]], line[a[3]]);
    B = _mm_setr_ps(line[b[0]], line[b[1]], line[b[2]], line[b[3]]);
  }
  return _mm_add_ps(A, _mm_mul_ps(_mm_sub_ps(B, A), weight));
}

// Advances and folds one tap's modulation phase; answers the triangle value m in -1..1.
inline float AdvanceTapPhase(float& phase, float rate, float secondsPerSample) {
  phase += rate * 176 * secondsPerSample;
  const float q = phase;
  if (q > 3.0f) {
    phase = q - 4.0f;
    // A rate of more than a cycle per sample (a value far beyond the knob's range) would
    // leave the phase outside its cycle: fold it back into -1..3.
    if (!(phase <= 3.0f)) {
      phase = q - 4.0f * std::floor((q + 1.0f) * 0.25f);
      if (!(phase >= -1.0f && phase <= 3.0f)) phase = 0.0f;  // too large to fold exactly
    }
    return phase > 1.0f ? 2.0f - phase : phase;
  }
  if (q > 1.0f) return 2.0f - q;
  return q;
}

// Host tempo and position for the synced LFO and delay, read once per block.
void SyncToHostTempo(Z8Synth& z) {
  Z8EngineState& e = *z.engine;
  if (e.lfoTempoSync == 0.0f && e.delayTempoSync == 0) return;
  Z8HostTime t;
  if (!z.listener.HostTime(t)) return;
  // A tempo that is not a finite number above 0 counts as no answer: the LFO and the delay
  // keep their last rate and time.
  const double tempo = t.tempo;
  if (!(std::isfinite(tempo) && tempo > 0.0)) return;
  if (e.lfoTempoSync != 0.0f) {
    if (t.playing) {
      const double x = t.ppqPos * e.lfoBeatRate + 1000;
      if (std::isfinite(x)) {
        e.lfoPhase = static_cast<float>(x - std::trunc(x));
        // The half follows the new phase, so the next edge test sees where the phase really is.
        e.lfoHalf = e.lfoPhase >= 0.5f ? 1 : 0;
      }
    }
    const float rate = static_cast<float>(tempo * (1.0 / 60.0) * e.lfoBeatRate);
    if (std::isfinite(rate)) e.lfoRate = rate;
  }
  if (e.delayTempoSync != 0) {
    const double change = tempo - z.lastTempo;
    if (change * change >= 1.0) {
      const float time = static_cast<float>(e.delayBeats / tempo);
      if (std::isfinite(time)) {
        z.lastTempo = static_cast<float>(tempo);
        e.delayTime = time;
        z.UpdateDelayTaps();
      }
    }
  }
}

// The LFO, noise and control-counter state, which every sample changes: worked on in locals over
// a stretch of samples, where the stores to the voices and the delay line cannot alias it and
// it can stay in registers, and written back after the stretch.
struct SignalState {
  float lfoPhase;
  int32_t lfoHalf;
  float lfoSampleHold;
  uint32_t noiseRegister;
  float noiseSmooth;
  int32_t controlCounter;

  explicit SignalState(const Z8EngineState& e)
      : lfoPhase(e.lfoPhase),
        lfoHalf(e.lfoHalf),
        lfoSampleHold(e.lfoSampleHold),
        noiseRegister(e.noiseRegister),
        noiseSmooth(e.noiseSmooth),
        controlCounter(e.controlCounter) {}

  void StoreTo(Z8EngineState& e) const {
    e.lfoPhase = lfoPhase;
    e.lfoHalf = lfoHalf;
    e.lfoSampleHold = lfoSampleHold;
    e.noiseRegister = noiseRegister;
    e.noiseSmooth = noiseSmooth;
    e.controlCounter = controlCounter;
  }
};

// The engine's levels the global signals are formed with. No control tick changes them, so a
// stretch reads them once into locals, which no store of the stretch can alias; the float
// levels that the step widens to double are widened here, exactly.
struct SignalLevels {
  float lfoInc;  // lfoRate * secondsPerSample
  float lfoSawLevel;
  float lfoTriLevel;
  float lfoPulseLevel;
  float lfoSampleHoldLevel;
  float lfoOffset;
  float noiseSmoothCoef;
  float mixExtIn;
  double wheelModMix;
  double modWheel;

  explicit SignalLevels(const Z8EngineState& e)
      : lfoInc(e.lfoRate * e.secondsPerSample),
        lfoSawLevel(e.lfoSawLevel),
        lfoTriLevel(e.lfoTriLevel),
        lfoPulseLevel(e.lfoPulseLevel),
        lfoSampleHoldLevel(e.lfoSampleHoldLevel),
        lfoOffset(e.lfoOffset),
        noiseSmoothCoef(e.noiseSmoothCoef),
        mixExtIn(e.mixExtIn),
        wheelModMix(e.wheelModMix),
        modWheel(e.modWheel) {}
};

// The LFO of one sample: saw, triangle and pulse with averaged edges, and the sample-and-hold
// taken at every wrap. Answers the LFO sum.
[[gnu::always_inline]] inline float StepLfo(const SignalLevels& l, SignalState& st) {
  const float inc = l.lfoInc;
  st.lfoPhase += inc;
  const float p = st.lfoPhase;
  const bool moves = inc > 0.0f;  // a zero increment never takes an edge branch
  float Ls;
  float Lt;
  float Lp;
  if (st.lfoHalf == 0) {
    const float d = 0.5f - p;
    if (0.5f * inc < d || !moves) {
      Lt = (-2.0f * p + 0.5f) * l.lfoTriLevel;
      Lp = 0.0f;
      Ls = p * l.lfoSawLevel;
    } else {
      Lt = (inc - 0.5f) * l.lfoTriLevel;
      Lp = (0.5f - d / inc) * l.lfoPulseLevel;
      Ls = p * l.lfoSawLevel;
      st.lfoHalf = 1;
    }
  } else {
    const float d = 1.0f - p;
    if (0.5f * inc < d || !moves) {
      Lt = (2.0f * p - 1.5f) * l.lfoTriLevel;
      Lp = l.lfoPulseLevel;
      Ls = p * l.lfoSawLevel;
    } else {
      st.lfoPhase = z8voice::BringPhaseIntoCycle(p - 1.0f);
      Lt = (0.5f - inc) * l.lfoTriLevel;
      Lp = (d / inc + 0.5f) * l.lfoPulseLevel;
      Ls = (d / inc + 0.5f - d) * l.lfoSawLevel;
      st.lfoHalf = 0;
      st.lfoSampleHold = l.lfoSampleHoldLevel * st.noiseSmooth;
    }
  }
  return Ls + Lt + Lp + st.lfoSampleHold + l.lfoOffset;
}

// Noise from the 32-bit shift register; answers the raw sample N and updates the smoothed one.
inline float StepNoise(const SignalLevels& l, SignalState& st) {
  const uint32_t r = st.noiseRegister;
  const uint32_t next = (r >> 1) | ((((r >> 5) ^ r ^ (r >> 13)) & 1u) << 31);
  st.noiseRegister = next;
  const float N = static_cast<float>(next & 1u) - 0.5f;
  st.noiseSmooth = st.noiseSmooth + (N - st.noiseSmooth) * l.noiseSmoothCoef;
  return N;
}

// The control tick's delay part: each tap is re-aimed at its modulated target.
inline void AimDelayTaps(Z8EngineState& e) {
  const float m0 = AdvanceTapPhase(e.tapModPhase[0], e.tapModRate[0], e.secondsPerSample);
  e.tapDelayStep[0] = (m0 * e.delayDepth + e.tapBase[0] - e.tapDelay[0]) * e.secondsPerSample * 25;
  for (int k = 1; k < 4; ++k) {
    const float m = e.delayModSync != 0
                        ? m0
                        : AdvanceTapPhase(e.tapModPhase[k], e.tapModRate[k], e.secondsPerSample);
    e.tapDelayStep[k] = (e.delayDepth * m + e.tapBase[k] - e.tapDelay[k]) * e.secondsPerSample * 25;
  }
}

// The control tick (every 44 samples): the voices' part and the delay taps. Out of line, so that
// the loops over the samples between ticks hold their state in registers.
[[gnu::noinline]] void ControlTick(Z8Synth& z, Z8EngineState& e, double wheelMod) {
  Z8TickVoices(z, wheelMod);
  if (e.delayOn != 0) AimDelayTaps(e);
}

// The global signals of one sample: the LFO, the noise, the wheel modulation and the input
// term. A non-finite input sample counts as 0.
[[gnu::always_inline]] inline Z8SampleInputs StepSignals(const SignalLevels& l, SignalState& st,
                                                         float input) {
  const float L = StepLfo(l, st);
  Z8SampleInputs in;
  in.noise = StepNoise(l, st);
  in.wheelMod = ((static_cast<double>(st.noiseSmooth) - L) * l.wheelModMix + L) * l.modWheel;
  if (!std::isfinite(input)) input = 0.0f;
  in.extIn = input * l.mixExtIn;
  return in;
}

// True when the control tick falls in the current sample.
inline bool TickNow(const Z8EngineState& e) {
  return e.controlCounter - 1 <= 0;
}

// The samples from the current one up to the next control tick (the current sample may hold
// one), at most `most`.
inline int32_t SamplesBeforeNextTick(const Z8EngineState& e, int32_t most) {
  const int32_t untilTick = TickNow(e) ? kSamplesPerTick : e.controlCounter - 1;
  return untilTick < most ? untilTick : most;
}

// The global signals and the control tick of `frames` samples, in which a tick can fall only in
// the first
// (SamplesBeforeNextTick long at most), with the input samples `in` (or none): hands each sample's
// signals to `sample(s, inputs)`, s counted from 0, after the tick of its sample. The tick is the
// only call, made before the loop over the other samples.
template <typename Sample>
[[gnu::always_inline]] inline void StepSignalsOfSpan(Z8Synth& z, Z8EngineState& e, const float* in,
                                                     int32_t frames, Sample&& sample) {
  const SignalLevels levels(e);
  SignalState st(e);
  if (frames <= 0) return;
  Z8SampleInputs g = StepSignals(levels, st, in ? in[0] : 0.0f);
  if (TickNow(e)) {
    st.controlCounter = kSamplesPerTick;
    ControlTick(z, e, g.wheelMod);
  } else {
    st.controlCounter -= 1;
  }
  st.controlCounter -= frames - 1;
  for (int32_t s = 0;;) {
    sample(s, g);
    if (++s == frames) break;
    g = StepSignals(levels, st, in ? in[s] : 0.0f);
  }
  st.StoreTo(e);
}

// The bus state that every sample changes and the levels it reads: worked on in locals over the
// bus loop of a span, where the stores to the outputs and the delay line cannot alias them, and
// written back after it. The span's control tick comes before the loop.
struct BusState {
  int32_t rampCount;
  float outputGain;
  float dryGain;
  float wetGain;
  float feedbackGain;
  float outputGainStep;
  float dryGainStep;
  float wetGainStep;
  float feedbackGainStep;
  bool delayOn;
  bool refToneOn;
  float highPassState;
  float lowPassState;
  float highPassCoef;
  float lowPassCoef;
  float tapSum;
  __m128 tapDelay;
  __m128 tapDelayStep;
  int32_t writeIndex;

  explicit BusState(const Z8EngineState& e)
      : rampCount(e.rampCount),
        outputGain(e.outputGain),
        dryGain(e.dryGain),
        wetGain(e.wetGain),
        feedbackGain(e.feedbackGain),
        outputGainStep(e.outputGainStep),
        dryGainStep(e.dryGainStep),
        wetGainStep(e.wetGainStep),
        feedbackGainStep(e.feedbackGainStep),
        delayOn(e.delayOn != 0),
        refToneOn(e.refToneOn != 0),
        highPassState(e.delayHighPassState),
        lowPassState(e.delayLowPassState),
        highPassCoef(e.delayHighPassCoef),
        lowPassCoef(e.delayLowPassCoef),
        tapSum(e.delayTapSum),
        tapDelay(_mm_loadu_ps(e.tapDelay)),
        tapDelayStep(_mm_loadu_ps(e.tapDelayStep)),
        writeIndex(e.delayWriteIndex) {}

  void StoreTo(Z8EngineState& e) const {
    e.rampCount = rampCount;
    e.outputGain = outputGain;
    e.dryGain = dryGain;
    e.wetGain = wetGain;
    e.feedbackGain = feedbackGain;
    e.delayHighPassState = highPassState;
    e.delayLowPassState = lowPassState;
    e.delayTapSum = tapSum;
    _mm_storeu_ps(e.tapDelay, tapDelay);
    e.delayWriteIndex = writeIndex;
  }
};

// The delay of one sample: input filters, the write, four interpolated taps. Answers the wet
// signal of both channels.
[[gnu::always_inline]] inline void StepDelay(BusState& b, float* line, float s, float& wetL,
                                             float& wetR) {
  const float a = s + b.tapSum * b.feedbackGain - b.highPassState;
  b.highPassState = (b.highPassState + 0.000000000001f) + b.highPassCoef * a;
  const float low = b.lowPassState + (a - b.lowPassState) * b.lowPassCoef;
  b.lowPassState = low;
  const __m128 delay = _mm_add_ps(b.tapDelay, b.tapDelayStep);
  b.tapDelay = delay;
  const int32_t write = b.writeIndex & kDelayMask;
  b.writeIndex = (write + 1) & kDelayMask;
  line[write] = low;
  alignas(16) float tap[4];
  _mm_store_ps(tap, ReadTaps(line, write, delay));
  const float t0 = tap[0];
  const float t1 = tap[1];
  const float t2 = tap[2];
  const float t3 = tap[3];
  b.tapSum = t0 + t1 + t2 + t3;
  wetL = (0.75f * t0 + 0.25f * t1 + t2) * b.wetGain;
  wetR = (0.25f * t0 + 0.75f * t1 + t3) * b.wetGain;
}

// The 440 Hz reference tone: a square wave of +-0.83 with averaged edges, low-passed.
inline float StepRefTone(Z8EngineState& e) {
  e.refTonePhase += e.refToneStep;
  const float inc = e.refToneStep;
  const float p = e.refTonePhase;
  const bool moves = inc > 0.0f;
  float v;
  if (e.refToneHalf == 0) {
    const float d = 0.5f - p;
    if (0.5f * inc < d || !moves) {
      v = 0.0f;
    } else {
      v = (0.5f - d / inc) * 1.66f;
      e.refToneHalf = 1;
    }
  } else {
    const float d = 1.0f - p;
    if (0.5f * inc < d || !moves) {
      v = 1.66f;
    } else {
      e.refTonePhase = z8voice::BringPhaseIntoCycle(p - 1.0f);
      e.refToneHalf = 0;
      v = (d / inc + 0.5f) * 1.66f;
    }
  }
  e.refToneState += ((v - 0.83f) - e.refToneState) * e.refToneLowPassCoef;
  return e.refToneState;
}

// The bus of the samples of a span, from the voice sum of each (`sum(s)`): pre-emphasis with the
// previous sum, gain ramps, delay, reference tone, output.
template <bool kAccumulate, typename Sum>
[[gnu::always_inline]] inline void StepBusOfSpan(Z8Synth& z, Z8EngineState& e, float* outL,
                                                 float* outR, int32_t frames, Sum&& sum) {
  BusState b(e);
  float* const line = z.delayLine;
  float prev = e.voiceSum;
  for (int32_t i = 0; i < frames; ++i) {
    float voiceSum = sum(i);
    // A voice whose filter broke sounds no number until the next control tick clears it; that
    // sample must not reach the delay, whose states would keep it for good.
    if (!std::isfinite(voiceSum)) voiceSum = 0.0f;
    const float s = voiceSum + prev * -0.09f;
    prev = voiceSum;
    if (b.rampCount > 0) {
      b.rampCount -= 1;
      b.outputGain += b.outputGainStep;
      b.wetGain += b.wetGainStep;
      b.dryGain += b.dryGainStep;
      b.feedbackGain += b.feedbackGainStep;
    }
    float dry = b.dryGain * s;

    float wetL = 0.0f;
    float wetR = 0.0f;
    if (b.delayOn) StepDelay(b, line, s, wetL, wetR);
    if (b.refToneOn) dry += StepRefTone(e);

    const float left = (dry + wetL) * b.outputGain;
    const float right = (wetR + dry) * b.outputGain;
    if (kAccumulate) {
      if (outL) outL[i] = left + outL[i];
      if (outR) outR[i] = right + outR[i];
    } else {
      if (outL) outL[i] = left;
      if (outR) outR[i] = right;
    }
  }
  e.voiceSum = prev;
  b.StoreTo(e);
}

// Samples `from` to `to` (no event falls between them) with the scalar step on each active
// voice record, in index order, in spans in which no control tick falls except in the first
// sample: the global signals of the span first, then each voice over all its samples, each
// sample's sum taking the voices in index order, then the bus. Apart, each loop is small enough
// for the processor to overlap its samples.
template <bool kAccumulate>
void RenderSamples(Z8Synth& z, Z8EngineState& e, int32_t voices, const float* in, float* outL,
                   float* outR, int32_t from, int32_t to) {
  constexpr int32_t kSpan = kSamplesPerTick;
  Z8SampleInputs signals[kSpan];
  float sums[kSpan];
  for (int32_t i = from; i < to;) {
    const int32_t frames = SamplesBeforeNextTick(e, to - i < kSpan ? to - i : kSpan);
    StepSignalsOfSpan(z, e, in ? in + i : nullptr, frames, [&](int32_t s, const Z8SampleInputs& g) {
      signals[s] = g;
      sums[s] = 0.0f;
    });
    for (int32_t k = 0; k < voices; ++k) {
      Z8Voice& v = e.voices[k];
      if (v.active == 0) continue;
      for (int32_t s = 0; s < frames; ++s) Z8StepVoice(e, v, signals[s], sums[s]);
    }
    StepBusOfSpan<kAccumulate>(z, e, outL ? outL + i : nullptr, outR ? outR + i : nullptr, frames,
                               [&](int32_t s) { return sums[s]; });
    i += frames;
  }
}

// True when so few voices sound that the scalar step, which does one voice's work where the
// bank does a whole group's, is the faster of the two.
inline bool FewVoicesSound(const Z8EngineState& e, int32_t voices) {
  constexpr int32_t kFewVoices = 2;
  int32_t active = 0;
  for (int32_t k = 0; k < voices; ++k) active += e.voices[k].active != 0 ? 1 : 0;
  return active <= kFewVoices;
}

// Samples `from` to `to`, in which no event falls, on the voice bank, in spans in which no
// control tick falls except in the first sample. For each span the global signals of every
// sample come first (a tick works on the voice records, which hold its fields then), then the
// voices of the bank for all samples, then sample by sample the voice sum and the bus. No pass
// reads what a later pass writes, so every value is the one the sample-by-sample order gives.
// Answers the samples rendered: fewer than asked when a tick has ended a voice, so that the caller
// chooses the path anew.
template <bool kAccumulate>
int32_t RenderOnBank(Z8Synth& z, Z8EngineState& e, const Z8BankStep& step, int32_t voices,
                     const float* in, float* outL, float* outR, int32_t from, int32_t to) {
  Z8VoiceBank& bank = *z.voiceBank;
  const Z8BankInputTerms terms = Z8BankInputTermsOf(e);  // a tick changes none of them
  bool loaded = false;
  bool sameVoices = true;
  int32_t i = from;
  while (i < to && sameVoices) {
    const int32_t frames = SamplesBeforeNextTick(e, to - i < kMaxBankSpan ? to - i : kMaxBankSpan);
    const bool tick = TickNow(e);
    if (loaded && tick) Z8StoreBeforeTick(bank, e);
    StepSignalsOfSpan(z, e, in ? in + i : nullptr, frames, [&](int32_t s, const Z8SampleInputs& g) {
      bank.spanInputs[s] = Z8MakeBankInputs(terms, g.wheelMod, g.noise, g.extIn);
    });
    if (!loaded) {
      Z8LoadVoiceBank(bank, e, voices);
      loaded = true;
    } else if (tick) {
      sameVoices = Z8LoadAfterTick(bank, e, voices);
    }
    step.voices(bank, e, bank.spanInputs, frames);
    StepBusOfSpan<kAccumulate>(z, e, outL ? outL + i : nullptr, outR ? outR + i : nullptr, frames,
                               [&](int32_t s) { return Z8BankVoiceSum(bank, s); });
    i += frames;
  }
  Z8StoreVoiceBank(bank, e);
  return i - from;
}

// The host's event list is valid for one block only, also when the block ends in an error.
void ForgetEventList(Z8Synth& z) {
  z.nextEventFrame = kNoEventFrame;
  z.midiInEvents = nullptr;
  z.eventIndex = 0;
}

bool MidiPending(const Z8Synth& z) {
  return z.midiInEvents != nullptr && z.eventIndex < z.midiInEvents->numEvents;
}

template <bool kAccumulate>
void RenderBlock(Z8Synth& z, float** inputs, float** outputs, int32_t sampleFrames) {
  const int32_t frames = sampleFrames > 0 ? sampleFrames : 0;
  const float* in = inputs != nullptr ? inputs[0] : nullptr;
  float* outL = outputs != nullptr ? outputs[0] : nullptr;
  float* outR = outputs != nullptr ? outputs[1] : nullptr;
  const Z8RenderHold hold(z);
  if (!hold.Held() || z.engine == nullptr || z.delayLine == nullptr) {
    ForgetEventList(z);
    if (!kAccumulate) {
      for (int32_t i = 0; i < frames; ++i) {
        if (outL) outL[i] = 0.0f;
        if (outR) outR[i] = 0.0f;
      }
    }
    return;
  }
  Z8EngineState& e = *z.engine;
  const Z8BankStep* step = z.voiceBank != nullptr ? z.bankStep : nullptr;

  Z8DrainUiQueues(z);
  SyncToHostTempo(z);

  // Frame loop: every event is handled before the sample of its frame; events at or beyond the
  // block's end are handled before its last sample, so none is lost.
  int32_t i = 0;
  if (frames == 0) {
    if (MidiPending(z)) z.ProcessMidiUntil(std::numeric_limits<int32_t>::max());
  } else {
    for (;;) {
      int32_t stop = frames;
      if (MidiPending(z)) stop = z.nextEventFrame < frames - 1 ? z.nextEventFrame : frames - 1;
      const int32_t voices =
          z.numVoices < 0 ? 0 : (z.numVoices > kMaxVoices ? kMaxVoices : z.numVoices);
      while (step && i < stop) {
        if (FewVoicesSound(e, voices)) {
          const int32_t n =
              SamplesBeforeNextTick(e, stop - i < kMaxBankSpan ? stop - i : kMaxBankSpan);
          RenderSamples<kAccumulate>(z, e, voices, in, outL, outR, i, i + n);
          i += n;
        } else {
          i += RenderOnBank<kAccumulate>(z, e, *step, voices, in, outL, outR, i, stop);
        }
      }
      if (i < stop) {
        RenderSamples<kAccumulate>(z, e, voices, in, outL, outR, i, stop);
        i = stop;
      }
      if (i >= frames) break;
      z.ProcessMidiUntil(i == frames - 1 ? std::numeric_limits<int32_t>::max() : i);
    }
  }

  // No filter state that is no number passes into the next block.
  for (Z8Voice& v : e.voices) {
    if (v.active != 0) z8voice::ClearBrokenFilter(v);
  }

  // MIDI indicator, also when another thread lit it.
  if (z.midiLightAsked.load(std::memory_order_relaxed) && z.midiLightAsked.exchange(false)) {
    z.StartMidiLight();
  }
  if (z.midiLedCountdown > 0) {
    z.midiLedCountdown -= frames;
    if (z.midiLedCountdown <= 0) z.listener.MidiLight(false);
  }

  // Outgoing MIDI of this block.
  if (z.midiOutCount != 0) {
    z.listener.SendMidiToHost(reinterpret_cast<VstEvents*>(&z.midiOutEvents));
    z.midiOutCount = 0;
  }

  ForgetEventList(z);
}

}  // namespace

Z8RenderScope::Z8RenderScope() : savedCsr_(_mm_getcsr()) {
  _mm_setcsr(savedCsr_ | kFlushToZero | kDenormalsAreZero);
}

Z8RenderScope::~Z8RenderScope() {
  _mm_setcsr(savedCsr_);
}

// The accumulating variant adds every frame of the rendering to what the outputs hold.
void Z8Synth::Render(float** inputs, float** outputs, int32_t frames, bool accumulate) {
  try {
    Z8RenderScope scope;
    if (accumulate) {
      RenderBlock<true>(*this, inputs, outputs, frames);
    } else {
      RenderBlock<false>(*this, inputs, outputs, frames);
    }
  } catch (...) {
    ForgetEventList(*this);
  }
}

void Z8Synth::StartMidiLight() {
  if (!Z8OnAudioThread()) {
    // The countdown is the audio thread's: it starts it at its next block.
    midiLightAsked.store(true);
    return;
  }
  if (engine != nullptr && engine->secondsPerSample > 0.0f) {
    const double frames = 0.15 * sampleRate;
    midiLedCountdown = frames > 0.0 && frames < 2.0e9 ? static_cast<int32_t>(frames) : 0;
  }
}
