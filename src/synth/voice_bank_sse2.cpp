// The voice bank stepped four voices at a time with SSE2.
#include "synth/voice_bank.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "synth/voice_bank_kernel.h"

namespace {

// Supplies the kernel's lane operations in 128-bit registers: four floats in an F, and the same
// four lanes as two pairs of doubles in a D. VoicesSse2 instantiates Z8Lanes with them, and
// callers reach it through the step returned by Z8BankStepSse2, which is null where SSE2 is not
// compiled in.
struct Sse2 {
  static constexpr int32_t kWidth = 4;
  using F = __m128;
  struct D {
    __m128d lo, hi;
  };

  static F Set(float x) { return _mm_set1_ps(x); }
  static F SetBits(int32_t x) { return _mm_castsi128_ps(_mm_set1_epi32(x)); }
  static F Load(const float* p) { return _mm_loadu_ps(p); }
  static void Store(float* p, F x) { _mm_storeu_ps(p, x); }
  static F LoadBits(const int32_t* p) {
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static void StoreBits(int32_t* p, F x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(x));
  }
  static F Add(F a, F b) { return _mm_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm_div_ps(a, b); }
  static F Neg(F a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
  static F Lt(F a, F b) { return _mm_cmplt_ps(a, b); }
  static F Le(F a, F b) { return _mm_cmple_ps(a, b); }
  // Swapping the operands keeps the comparison ordered, so a NaN in either one gives false.
  static F Gt(F a, F b) { return _mm_cmplt_ps(b, a); }
  static F Ge(F a, F b) { return _mm_cmple_ps(b, a); }
  static F IsZero(F bits) {
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(bits), _mm_setzero_si128()));
  }
  static F And(F a, F b) { return _mm_and_ps(a, b); }
  // The intrinsic inverts its first operand, hence b comes first.
  static F AndNot(F a, F b) { return _mm_andnot_ps(b, a); }  // a and not b
  static F Or(F a, F b) { return _mm_or_ps(a, b); }
  // SSE2 has no blend, so the bits are merged; a mask lane must be all ones or all zeros, or a and
  // b would mix within it.
  static F Select(F m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
  static bool Any(F m) { return _mm_movemask_ps(m) != 0; }
  static F Trunc(F x) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(x)); }

  static D SetD(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
  static D LoadD(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
  // The conversion reads only the two low floats, so movehl first brings lanes 2 and 3 down for
  // hi.
  static D Widen(F x) { return {_mm_cvtps_pd(x), _mm_cvtps_pd(_mm_movehl_ps(x, x))}; }
  // Each conversion leaves its two floats in the low half; movelh joins them in the lane order
  // Widen and LoadD use.
  static F Narrow(D x) { return _mm_movelh_ps(_mm_cvtpd_ps(x.lo), _mm_cvtpd_ps(x.hi)); }
  static D AddD(D a, D b) { return {_mm_add_pd(a.lo, b.lo), _mm_add_pd(a.hi, b.hi)}; }
  static D SubD(D a, D b) { return {_mm_sub_pd(a.lo, b.lo), _mm_sub_pd(a.hi, b.hi)}; }
  static D MulD(D a, D b) { return {_mm_mul_pd(a.lo, b.lo), _mm_mul_pd(a.hi, b.hi)}; }
  static D DivD(D a, D b) { return {_mm_div_pd(a.lo, b.lo), _mm_div_pd(a.hi, b.hi)}; }
  static D NegD(D a) {
    const __m128d sign = _mm_set1_pd(-0.0);
    return {_mm_xor_pd(a.lo, sign), _mm_xor_pd(a.hi, sign)};
  }
};

// Groups start at multiples of 4: a count of 5 runs groups 0 and 4, so elements 5 to 7 are stepped
// too.
void VoicesSse2(Z8VoiceBank& bank, const Z8EngineState& e, const Z8BankInputs* in, int32_t frames) {
  Z8Lanes<Sse2>::Voices(bank, e, in, frames);
}

constexpr Z8BankStep kSse2Step = {&VoicesSse2};

}  // namespace

const Z8BankStep* Z8BankStepSse2() {
  return &kSse2Step;
}

#else

const Z8BankStep* Z8BankStepSse2() {
  return nullptr;
}

#endif
