// The voice bank: the per-sample state of the sounding voices as structure-of-arrays, so that
// one instruction steps 4 (SSE2) or 8 (AVX2) voices, lane by lane the same IEEE operations in
// the same order as Z8RenderVoice.
//
// The 32 voice records stay the one source of truth. The bank is a working copy that lives
// only inside a stretch of samples in which nothing but the voice step and the control ticks
// touch the voices: it is loaded from the records at the start of the stretch (the active
// voices below the voice count, packed in index order) and written back before anything else
// can look at them (a MIDI event, the end of the block). Around each control tick inside the
// stretch the fields the tick reads or changes go to the records and come back; a voice the
// tick ends makes the bank be written back and packed anew. Nothing else reads or writes the
// records in the stretch.
#pragma once

#include <cstdint>

#include "synth/z8engine_state.h"

// The ways the voices can be stepped. Scalar is the reference: Z8RenderVoice on the records.
enum class Z8VoicePath : int32_t { kScalar = 0, kSse2 = 1, kAvx2 = 2 };

// The global signals of one sample in the forms the bank step reads them: the wheel-mod signal
// M and the terms of the step that depend on M, the noise and the input only, formed with the
// same operations the scalar step uses for each voice.
struct Z8BankInputs {
  double wheelMod;       // M
  double oscAFreqMod;    // wheelModOscAFreq * M
  double oscAWidthBase;  // M * wheelModOscAPw + oscAPulseWidth
  float oscBWidthIn;     // wheelModOscBPw * M + oscBPulseWidth, as a float
  float noiseAndInput;   // N * mixNoise + X
};

// The most samples the bank steps in one go.
constexpr int32_t kMaxBankSpan = 48;

struct Z8VoiceBank {
  int32_t count;              // voices in the bank
  int32_t voice[kMaxVoices];  // record index of each lane, ascending

  // State the step changes, written back to the records.
  float ampLevel[kMaxVoices];
  float ampTarget[kMaxVoices];
  float ampRemainder[kMaxVoices];
  float ampCoef[kMaxVoices];
  int32_t ampStage[kMaxVoices];
  float filterEnvLevel[kMaxVoices];
  float filterEnvTarget[kMaxVoices];
  float filterEnvRemainder[kMaxVoices];
  float filterEnvCoef[kMaxVoices];
  int32_t filterEnvStage[kMaxVoices];
  float oscBPhase[kMaxVoices];
  int32_t oscBHalf[kMaxVoices];
  float oscBWidth[kMaxVoices];
  float oscAPhase[kMaxVoices];
  int32_t oscAHalf[kMaxVoices];
  float oscAWidth[kMaxVoices];
  float band1[kMaxVoices];
  float low1[kMaxVoices];
  float band2[kMaxVoices];
  float low2[kMaxVoices];
  float resonanceFeedback[kMaxVoices];
  float dcState[kMaxVoices];
  float mixPeak[kMaxVoices];

  // What the step only reads, and the terms that stay the same for the whole stretch.
  float ampPeak[kMaxVoices];
  float ampAttackStep[kMaxVoices];
  float ampDecayTarget[kMaxVoices];     // (0.02 + ampPeak) * ampSustain - 0.02
  float ampDecayRemainder[kMaxVoices];  // ampPeak - ampDecayTarget
  float filterEnvPeak[kMaxVoices];
  float filterEnvAttackStep[kMaxVoices];
  float filterDecayTarget[kMaxVoices];     // filterEnvPeak * filterSustain
  float filterDecayRemainder[kMaxVoices];  // filterEnvPeak - filterDecayTarget
  float analogEnvScale[kMaxVoices];
  float cutoffHz[kMaxVoices];
  int32_t filterTamed[kMaxVoices];  // the voice's filter uses the tamed limits
  double oscBFreqMod[kMaxVoices];   // wheelModOscBFreq * oscBHz (a float product)
  double oscBHz[kMaxVoices];
  double oscAHz[kMaxVoices];

  // Each lane's contribution to the voice sum, sample by sample over a stretch.
  float spanOut[kMaxBankSpan][kMaxVoices];
  // The inputs of the samples of a stretch.
  Z8BankInputs spanInputs[kMaxBankSpan];
  // A hint for the step's branches, kept from one stretch to the next: per group of lanes (at
  // its first lane), for how many more stretches oscillator A counts as coming to an edge in
  // most samples.
  int32_t busyEdgesA[kMaxVoices];
};

// The bank's step over a stretch of `frames` samples (at most kMaxBankSpan), with the inputs of
// each: every voice's envelopes, oscillators, mixer and filters, leaving each lane's
// contribution to the voice sum of each sample in spanOut.
struct Z8BankStep {
  void (*voices)(Z8VoiceBank& bank, const Z8EngineState& e, const Z8BankInputs* in, int32_t frames);
};

// The voice sum of sample `s` of a stretch: the voices' contributions added in voice order.
inline float Z8BankVoiceSum(const Z8VoiceBank& bank, int32_t s) {
  const float* out = bank.spanOut[s];
  float sum = 0.0f;
  for (int32_t k = 0; k < bank.count; ++k) sum += out[k];
  return sum;
}

// The engine's levels the bank inputs are formed with, widened to double once for a stretch
// (exactly, as every float is a double) rather than for every sample.
struct Z8BankInputTerms {
  double wheelModOscAFreq;
  double wheelModOscAPw;
  double oscAPulseWidth;
  double wheelModOscBPw;
  double oscBPulseWidth;
  float mixNoise;
};

inline Z8BankInputTerms Z8BankInputTermsOf(const Z8EngineState& e) {
  return {e.wheelModOscAFreq, e.wheelModOscAPw, e.oscAPulseWidth,
          e.wheelModOscBPw,   e.oscBPulseWidth, e.mixNoise};
}

// The bank inputs of one sample from the wheel-mod signal, the noise and the input term.
inline Z8BankInputs Z8MakeBankInputs(const Z8BankInputTerms& t, double wheelMod, float noise,
                                     float extIn) {
  Z8BankInputs b;
  b.wheelMod = wheelMod;
  b.oscAFreqMod = t.wheelModOscAFreq * wheelMod;
  b.oscAWidthBase = wheelMod * t.wheelModOscAPw + t.oscAPulseWidth;
  b.oscBWidthIn = static_cast<float>(t.wheelModOscBPw * wheelMod + t.oscBPulseWidth);
  b.noiseAndInput = noise * t.mixNoise + extIn;
  return b;
}

// Packs the active voices below `voices` into the bank.
void Z8LoadVoiceBank(Z8VoiceBank& bank, const Z8EngineState& e, int32_t voices);
// Writes the bank's state back into the voice records.
void Z8StoreVoiceBank(const Z8VoiceBank& bank, Z8EngineState& e);
// Before a control tick inside a stretch: writes the fields the tick reads or may change back.
void Z8StoreBeforeTick(const Z8VoiceBank& bank, Z8EngineState& e);
// After it: takes those fields back, or, when the tick has ended a voice of the bank, writes the
// rest of the bank back and packs it anew. Answers false in that case.
bool Z8LoadAfterTick(Z8VoiceBank& bank, Z8EngineState& e, int32_t voices);

// True when this build and this processor can run the path.
bool Z8VoicePathSupported(Z8VoicePath path);
// The path a new plug-in uses: ZEL88_SIMD=scalar|sse2|avx2 when set and supported, else the
// best the processor runs.
Z8VoicePath Z8DefaultVoicePath();
// The bank step of a path; null for the scalar path and for a path that cannot run here.
const Z8BankStep* Z8BankStepFor(Z8VoicePath path);

// The steps of the two instruction sets (null when the build has none).
const Z8BankStep* Z8BankStepSse2();
const Z8BankStep* Z8BankStepAvx2();
