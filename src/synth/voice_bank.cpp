// Loading the voice bank from the voice records and writing it back, and the choice of the
// instruction set that steps it.
#include "synth/voice_bank.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

void ClearLane(Z8VoiceBank& b, int32_t n) {
  for (float* field : {b.ampLevel,
                       b.ampTarget,
                       b.ampRemainder,
                       b.ampCoef,
                       b.filterEnvLevel,
                       b.filterEnvTarget,
                       b.filterEnvRemainder,
                       b.filterEnvCoef,
                       b.oscBPhase,
                       b.oscBWidth,
                       b.oscAPhase,
                       b.oscAWidth,
                       b.band1,
                       b.low1,
                       b.band2,
                       b.low2,
                       b.resonanceFeedback,
                       b.dcState,
                       b.ampPeak,
                       b.ampAttackStep,
                       b.ampDecayTarget,
                       b.ampDecayRemainder,
                       b.filterEnvPeak,
                       b.filterEnvAttackStep,
                       b.filterDecayTarget,
                       b.filterDecayRemainder,
                       b.analogEnvScale,
                       b.cutoffHz}) {
    field[n] = 0.0f;
  }
  for (int32_t* field : {b.ampStage, b.filterEnvStage, b.oscBHalf, b.oscAHalf}) field[n] = 0;
  for (double* field : {b.oscBFreqMod, b.oscBHz, b.oscAHz}) field[n] = 0.0;
}

}  // namespace

namespace {

// The fields a control tick reads or may change: they go to the records before a tick inside a
// stretch and come back from them after it. cutoffHz and the oscillator frequencies the tick
// only writes.
void StoreTickFields(const Z8VoiceBank& b, int32_t n, Z8Voice& v) {
  v.ampLevel = b.ampLevel[n];
  v.ampTarget = b.ampTarget[n];
  v.ampRemainder = b.ampRemainder[n];
  v.filterEnvLevel = b.filterEnvLevel[n];
  v.filterEnvTarget = b.filterEnvTarget[n];
  v.filterEnvRemainder = b.filterEnvRemainder[n];
  v.dcState = b.dcState[n];
}

void LoadTickFields(Z8VoiceBank& b, int32_t n, const Z8Voice& v, const Z8EngineState& e) {
  b.ampLevel[n] = v.ampLevel;
  b.ampTarget[n] = v.ampTarget;
  b.ampRemainder[n] = v.ampRemainder;
  b.filterEnvLevel[n] = v.filterEnvLevel;
  b.filterEnvTarget[n] = v.filterEnvTarget;
  b.filterEnvRemainder[n] = v.filterEnvRemainder;
  b.dcState[n] = v.dcState;
  b.cutoffHz[n] = v.cutoffHz;
  b.oscBFreqMod[n] = e.wheelModOscBFreq * v.oscBHz;
  b.oscBHz[n] = v.oscBHz;
  b.oscAHz[n] = v.oscAHz;
}

// The rest of the state the step changes.
void StoreOtherFields(const Z8VoiceBank& b, int32_t n, Z8Voice& v) {
  v.ampCoef = b.ampCoef[n];
  v.ampStage = b.ampStage[n];
  v.filterEnvCoef = b.filterEnvCoef[n];
  v.filterEnvStage = b.filterEnvStage[n];
  v.oscBPhase = b.oscBPhase[n];
  v.oscBHalf = b.oscBHalf[n];
  v.oscBWidth = b.oscBWidth[n];
  v.oscAPhase = b.oscAPhase[n];
  v.oscAHalf = b.oscAHalf[n];
  v.oscAWidth = b.oscAWidth[n];
  v.band1 = b.band1[n];
  v.low1 = b.low1[n];
  v.band2 = b.band2[n];
  v.low2 = b.low2[n];
  v.resonanceFeedback = b.resonanceFeedback[n];
}

}  // namespace

void Z8LoadVoiceBank(Z8VoiceBank& b, const Z8EngineState& e, int32_t voices) {
  int32_t n = 0;
  for (int32_t k = 0; k < voices; ++k) {
    const Z8Voice& v = e.voices[k];
    if (v.active == 0) continue;
    b.voice[n] = k;
    LoadTickFields(b, n, v, e);
    b.ampCoef[n] = v.ampCoef;
    b.ampStage[n] = v.ampStage;
    b.filterEnvCoef[n] = v.filterEnvCoef;
    b.filterEnvStage[n] = v.filterEnvStage;
    b.oscBPhase[n] = v.oscBPhase;
    b.oscBHalf[n] = v.oscBHalf;
    b.oscBWidth[n] = v.oscBWidth;
    b.oscAPhase[n] = v.oscAPhase;
    b.oscAHalf[n] = v.oscAHalf;
    b.oscAWidth[n] = v.oscAWidth;
    b.band1[n] = v.band1;
    b.low1[n] = v.low1;
    b.band2[n] = v.band2;
    b.low2[n] = v.low2;
    b.resonanceFeedback[n] = v.resonanceFeedback;

    b.ampPeak[n] = v.ampPeak;
    b.ampAttackStep[n] = v.ampAttackStep;
    b.ampDecayTarget[n] = (0.02f + v.ampPeak) * e.ampSustain - 0.02f;
    b.ampDecayRemainder[n] = v.ampPeak - b.ampDecayTarget[n];
    b.filterEnvPeak[n] = v.filterEnvPeak;
    b.filterEnvAttackStep[n] = v.filterEnvAttackStep;
    b.filterDecayTarget[n] = v.filterEnvPeak * e.filterSustain;
    b.filterDecayRemainder[n] = v.filterEnvPeak - b.filterDecayTarget[n];
    b.analogEnvScale[n] = v.analogEnvScale;
    ++n;
  }
  b.count = n;
  // The lanes after the last voice of a group are stepped too: all zero, their oscillators
  // stand still, so they take no edge branch and never send a group down the rare paths.
  for (; n < kMaxVoices && n % 8 != 0; ++n) ClearLane(b, n);
}

void Z8StoreVoiceBank(const Z8VoiceBank& b, Z8EngineState& e) {
  for (int32_t n = 0; n < b.count; ++n) {
    Z8Voice& v = e.voices[b.voice[n]];
    StoreTickFields(b, n, v);
    StoreOtherFields(b, n, v);
  }
}

void Z8StoreBeforeTick(const Z8VoiceBank& b, Z8EngineState& e) {
  for (int32_t n = 0; n < b.count; ++n) StoreTickFields(b, n, e.voices[b.voice[n]]);
}

bool Z8LoadAfterTick(Z8VoiceBank& b, Z8EngineState& e, int32_t voices) {
  for (int32_t n = 0; n < b.count; ++n) {
    if (e.voices[b.voice[n]].active == 0) {
      for (int32_t m = 0; m < b.count; ++m) StoreOtherFields(b, m, e.voices[b.voice[m]]);
      Z8LoadVoiceBank(b, e, voices);
      return false;
    }
  }
  for (int32_t n = 0; n < b.count; ++n) LoadTickFields(b, n, e.voices[b.voice[n]], e);
  return true;
}

namespace {

bool ProcessorHasAvx2() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool Z8VoicePathSupported(Z8VoicePath path) {
  switch (path) {
    case Z8VoicePath::kScalar:
      return true;
    case Z8VoicePath::kSse2:
      return Z8BankStepSse2() != nullptr;
    case Z8VoicePath::kAvx2:
      return ProcessorHasAvx2() && Z8BankStepAvx2() != nullptr;
  }
  return false;
}

Z8VoicePath Z8DefaultVoicePath() {
  const struct {
    const char* name;
    Z8VoicePath path;
  } names[] = {
      {"scalar", Z8VoicePath::kScalar}, {"sse2", Z8VoicePath::kSse2}, {"avx2", Z8VoicePath::kAvx2}};
  if (const char* forced = std::getenv("ZEL88_SIMD")) {
    for (const auto& n : names) {
      if (std::strcmp(forced, n.name) == 0 && Z8VoicePathSupported(n.path)) return n.path;
    }
  }
  for (Z8VoicePath path : {Z8VoicePath::kAvx2, Z8VoicePath::kSse2}) {
    if (Z8VoicePathSupported(path)) return path;
  }
  return Z8VoicePath::kScalar;
}

const Z8BankStep* Z8BankStepFor(Z8VoicePath path) {
  if (path == Z8VoicePath::kScalar || !Z8VoicePathSupported(path)) return nullptr;
  return path == Z8VoicePath::kAvx2 ? Z8BankStepAvx2() : Z8BankStepSse2();
}
