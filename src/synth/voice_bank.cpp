// Loading the voice bank from the voice records and writing it back, and the choice of the
// instruction set that steps it.
#include "synth/voice_bank.h"

#include <emmintrin.h>

#include <cstddef>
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
                       b.mixPeak,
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
  for (int32_t* field : {b.ampStage, b.filterEnvStage, b.oscBHalf, b.oscAHalf, b.filterTamed})
    field[n] = 0;
  for (double* field : {b.oscBFreqMod, b.oscBHz, b.oscAHz}) field[n] = 0.0;
}

// The fields a control tick reads or may change (the filter states it clears when they are no
// numbers or tames when they run away): they go to the records before a tick inside a stretch and
// come back from them after it. cutoffHz and the oscillator frequencies the tick only writes.
void StoreTickFields(const Z8VoiceBank& b, int32_t n, Z8Voice& v) {
  v.ampLevel = b.ampLevel[n];
  v.ampTarget = b.ampTarget[n];
  v.ampRemainder = b.ampRemainder[n];
  v.filterEnvLevel = b.filterEnvLevel[n];
  v.filterEnvTarget = b.filterEnvTarget[n];
  v.filterEnvRemainder = b.filterEnvRemainder[n];
  v.band1 = b.band1[n];
  v.low1 = b.low1[n];
  v.band2 = b.band2[n];
  v.low2 = b.low2[n];
  v.resonanceFeedback = b.resonanceFeedback[n];
  v.dcState = b.dcState[n];
  v.mixPeak = b.mixPeak[n];
}

void LoadTickFields(Z8VoiceBank& b, int32_t n, const Z8Voice& v, const Z8EngineState& e) {
  b.ampLevel[n] = v.ampLevel;
  b.ampTarget[n] = v.ampTarget;
  b.ampRemainder[n] = v.ampRemainder;
  b.filterEnvLevel[n] = v.filterEnvLevel;
  b.filterEnvTarget[n] = v.filterEnvTarget;
  b.filterEnvRemainder[n] = v.filterEnvRemainder;
  b.band1[n] = v.band1;
  b.low1[n] = v.low1;
  b.band2[n] = v.band2;
  b.low2[n] = v.low2;
  b.resonanceFeedback[n] = v.resonanceFeedback;
  b.dcState[n] = v.dcState;
  b.mixPeak[n] = v.mixPeak;
  b.cutoffHz[n] = v.cutoffHz;
  b.filterTamed[n] = v.filterTamed;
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
}

void LoadLane(Z8VoiceBank& b, int32_t n, const Z8Voice& v, const Z8EngineState& e) {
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

  b.ampPeak[n] = v.ampPeak;
  b.ampAttackStep[n] = v.ampAttackStep;
  b.ampDecayTarget[n] = (0.02f + v.ampPeak) * e.ampSustain - 0.02f;
  b.ampDecayRemainder[n] = v.ampPeak - b.ampDecayTarget[n];
  b.filterEnvPeak[n] = v.filterEnvPeak;
  b.filterEnvAttackStep[n] = v.filterEnvAttackStep;
  b.filterDecayTarget[n] = v.filterEnvPeak * e.filterSustain;
  b.filterDecayRemainder[n] = v.filterEnvPeak - b.filterDecayTarget[n];
  b.analogEnvScale[n] = v.analogEnvScale;
}

// Four lanes from n on at once: the 32 fields of each record from ampLevel to dcState, read four
// by four from the four records and turned into rows of one field each (every field bit for bit,
// the integer ones too), then the derived terms with the same operations as LoadLane.
void LoadFourLanes(Z8VoiceBank& b, int32_t n, const Z8Voice* const v[4], const Z8EngineState& e) {
  constexpr int32_t kFields = 32;
  __m128 rows[kFields];
#pragma GCC unroll 8
  for (int32_t f = 0; f < kFields; f += 4) {
    const auto fields = [f](const Z8Voice* record) {
      const char* at = reinterpret_cast<const char*>(record) + offsetof(Z8Voice, ampLevel);
      return _mm_loadu_ps(reinterpret_cast<const float*>(at) + f);
    };
    __m128 r0 = fields(v[0]);
    __m128 r1 = fields(v[1]);
    __m128 r2 = fields(v[2]);
    __m128 r3 = fields(v[3]);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    rows[f] = r0;
    rows[f + 1] = r1;
    rows[f + 2] = r2;
    rows[f + 3] = r3;
  }
  // Where each row goes; the integer lanes take the bits of theirs.
  const auto bits = [](int32_t* lanes) { return reinterpret_cast<float*>(lanes); };
  float* const to[kFields] = {b.ampLevel,
                              b.ampTarget,
                              b.ampPeak,
                              b.ampAttackStep,
                              b.ampRemainder,
                              b.ampCoef,
                              bits(b.ampStage),
                              b.filterEnvLevel,
                              b.filterEnvTarget,
                              b.filterEnvPeak,
                              b.filterEnvAttackStep,
                              b.filterEnvRemainder,
                              b.filterEnvCoef,
                              bits(b.filterEnvStage),
                              nullptr /* oscBHz */,
                              b.oscBPhase,
                              bits(b.oscBHalf),
                              b.oscBWidth,
                              b.analogEnvScale,
                              nullptr /* oscAHz */,
                              b.oscAWidth,
                              b.oscAPhase,
                              bits(b.oscAHalf),
                              nullptr /* cutoffBase */,
                              b.band1,
                              b.low1,
                              b.cutoffHz,
                              nullptr /* analogCutoff */,
                              b.band2,
                              b.low2,
                              b.resonanceFeedback,
                              b.dcState};
#pragma GCC unroll 32
  for (int32_t f = 0; f < kFields; ++f) {
    if (to[f] != nullptr) _mm_storeu_ps(to[f] + n, rows[f]);
  }
  const auto wide = [](double* lanes, __m128 row) {
    _mm_storeu_pd(lanes, _mm_cvtps_pd(row));
    _mm_storeu_pd(lanes + 2, _mm_cvtps_pd(_mm_movehl_ps(row, row)));
  };
  const __m128 ampPeak = rows[2];
  const __m128 filterEnvPeak = rows[9];
  const __m128 oscBHz = rows[14];
  const __m128 ampTarget =
      _mm_sub_ps(_mm_mul_ps(_mm_add_ps(_mm_set1_ps(0.02f), ampPeak), _mm_set1_ps(e.ampSustain)),
                 _mm_set1_ps(0.02f));
  _mm_storeu_ps(b.ampDecayTarget + n, ampTarget);
  _mm_storeu_ps(b.ampDecayRemainder + n, _mm_sub_ps(ampPeak, ampTarget));
  const __m128 filterTarget = _mm_mul_ps(filterEnvPeak, _mm_set1_ps(e.filterSustain));
  _mm_storeu_ps(b.filterDecayTarget + n, filterTarget);
  _mm_storeu_ps(b.filterDecayRemainder + n, _mm_sub_ps(filterEnvPeak, filterTarget));
  wide(b.oscBFreqMod + n, _mm_mul_ps(_mm_set1_ps(e.wheelModOscBFreq), oscBHz));
  wide(b.oscBHz + n, oscBHz);
  wide(b.oscAHz + n, rows[19]);
  for (int32_t k = 0; k < 4; ++k) {
    b.mixPeak[n + k] = v[k]->mixPeak;
    b.filterTamed[n + k] = v[k]->filterTamed;
  }
}

// The field order the blocks of LoadFourLanes read: the k-th field after ampLevel.
constexpr bool FieldAfterAmpLevel(size_t offset, size_t k) {
  return offset == offsetof(Z8Voice, ampLevel) + k * sizeof(float);
}
static_assert(FieldAfterAmpLevel(offsetof(Z8Voice, ampTarget), 1) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, ampPeak), 2) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, ampAttackStep), 3) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, ampRemainder), 4) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, ampCoef), 5) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, ampStage), 6) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvLevel), 7) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvTarget), 8) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvPeak), 9) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvAttackStep), 10) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvRemainder), 11) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvCoef), 12) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, filterEnvStage), 13) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscBHz), 14) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscBPhase), 15) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscBHalf), 16) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscBWidth), 17) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, analogEnvScale), 18) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscAHz), 19) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscAWidth), 20) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscAPhase), 21) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, oscAHalf), 22) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, band1), 24) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, low1), 25) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, cutoffHz), 26) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, band2), 28) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, low2), 29) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, resonanceFeedback), 30) &&
              FieldAfterAmpLevel(offsetof(Z8Voice, dcState), 31));

}  // namespace

void Z8LoadVoiceBank(Z8VoiceBank& b, const Z8EngineState& e, int32_t voices) {
  int32_t n = 0;
  const Z8Voice* four[4];
  for (int32_t k = 0; k < voices; ++k) {
    const Z8Voice& v = e.voices[k];
    if (v.active == 0) continue;
    b.voice[n] = k;
    four[n % 4] = &v;
    ++n;
    if (n % 4 == 0) LoadFourLanes(b, n - 4, four, e);
  }
  // The last voices that fill no four lanes one by one.
  for (int32_t m = n - n % 4; m < n; ++m) LoadLane(b, m, *four[m % 4], e);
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
