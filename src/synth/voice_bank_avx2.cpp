// The voice bank stepped eight voices at a time with AVX2. This file alone is built for AVX2
// (without FMA); it is only called after the processor has been found to have it.
#include "synth/voice_bank.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "synth/voice_bank_kernel.h"

namespace {

// Supplies the kernel's lane operations in 256-bit registers: an F holds eight floats, and a D
// holds the same eight lanes as doubles, split over two registers. VoicesAvx2 runs the Z8Lanes
// kernel on these operations, and Z8BankStepAvx2 hands out the step that points to it, or null in
// a build without AVX2. The operations keep no state of their own; the kernel loads a group's
// state from the bank, steps it through the samples and stores it back.
struct Avx2 {
  static constexpr int32_t kWidth = 8;
  using F = __m256;
  struct D {
    __m256d lo, hi;
  };

  static F Set(float x) { return _mm256_set1_ps(x); }
  static F SetBits(int32_t x) { return _mm256_castsi256_ps(_mm256_set1_epi32(x)); }
  static F Load(const float* p) { return _mm256_loadu_ps(p); }
  static void Store(float* p, F x) { _mm256_storeu_ps(p, x); }
  // Moves the integers' bits unchanged, with no conversion to float, so a stage of 1 stays the bit
  // pattern 1.
  static F LoadBits(const int32_t* p) {
    return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  static void StoreBits(int32_t* p, F x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_castps_si256(x));
  }
  static F Add(F a, F b) { return _mm256_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm256_div_ps(a, b); }
  // Flips the sign bit, so 0 becomes -0, where subtracting from 0 would give +0.
  static F Neg(F a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  static F Lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static F Le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static F Gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static F Ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  // Compares as integers: the bits of a small int32 form a denormal float, which a float compare
  // may treat as zero.
  static F IsZero(F bits) {
    return _mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_castps_si256(bits), _mm256_setzero_si256()));
  }
  static F And(F a, F b) { return _mm256_and_ps(a, b); }
  static F AndNot(F a, F b) { return _mm256_andnot_ps(b, a); }  // a and not b
  static F Or(F a, F b) { return _mm256_or_ps(a, b); }
  // The blend looks only at each lane's sign bit, so m must be a full-lane mask from a comparison.
  static F Select(F m, F a, F b) { return _mm256_blendv_ps(b, a, m); }
  static bool Any(F m) { return _mm256_movemask_ps(m) != 0; }
  // Goes through int32, so it holds only within that range; BringPhaseIntoCycle discards the
  // result for lanes not below 1e7.
  static F Trunc(F x) { return _mm256_cvtepi32_ps(_mm256_cvttps_epi32(x)); }

  static D SetD(double x) { return {_mm256_set1_pd(x), _mm256_set1_pd(x)}; }
  static D LoadD(const double* p) { return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)}; }
  static D Widen(F x) {
    return {_mm256_cvtps_pd(_mm256_castps256_ps128(x)),
            _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1))};
  }
  static F Narrow(D x) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(x.lo)),
                                _mm256_cvtpd_ps(x.hi), 1);
  }
  static D AddD(D a, D b) { return {_mm256_add_pd(a.lo, b.lo), _mm256_add_pd(a.hi, b.hi)}; }
  static D SubD(D a, D b) { return {_mm256_sub_pd(a.lo, b.lo), _mm256_sub_pd(a.hi, b.hi)}; }
  static D MulD(D a, D b) { return {_mm256_mul_pd(a.lo, b.lo), _mm256_mul_pd(a.hi, b.hi)}; }
  static D DivD(D a, D b) { return {_mm256_div_pd(a.lo, b.lo), _mm256_div_pd(a.hi, b.hi)}; }
  static D NegD(D a) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    return {_mm256_xor_pd(a.lo, sign), _mm256_xor_pd(a.hi, sign)};
  }
};

// Whole groups are loaded and stored: a count of 5 still touches elements 0 to 7 of the bank's
// arrays.
void VoicesAvx2(Z8VoiceBank& bank, const Z8EngineState& e, const Z8BankInputs* in, int32_t frames) {
  Z8Lanes<Avx2>::Voices(bank, e, in, frames);
}

constexpr Z8BankStep kAvx2Step = {&VoicesAvx2};

}  // namespace

const Z8BankStep* Z8BankStepAvx2() {
  return &kAvx2Step;
}

#else

const Z8BankStep* Z8BankStepAvx2() {
  return nullptr;
}

#endif
