// The vector voice paths against the scalar step on a bare engine block, at the bounds of the
// step's comparisons, and the choice of path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "synth/synth_fixture.h"
#include "synth/voice_bank.h"
#include "synth/voice_step.h"

namespace {

// Values exactly at the bounds of the step's comparisons: the filter output at the knees of
// the feedback curve (a negative cutoff holds it there), and a latched width equal to the
// increment or to 1 minus it.
TEST(VoiceBank, ValuesAtTheBoundsOfTheComparisonsMatchTheScalarStep) {
  constexpr float kHz = 4410.0f;
  const float inc = static_cast<float>(static_cast<double>(kHz) * (1.0f / 44100.0f));
  const struct {
    const char* what;
    float width;      // the width both oscillators latch
    float cutoff;     // every voice's cutoff
    float filterOut;  // the starting low2 of voice k is this times k % 3 - 1
  } cases[] = {{"feedback knees", 0.5f, -1.0f, 4.0f},
               {"width at the increment", inc, 2000.0f, 0.0f},
               {"width at 1 - increment", 1.0f - inc, 2000.0f, 0.0f}};
  for (const auto& c : cases) {
    auto scalar = synthtest::BareBlock(kMaxVoices, kHz, kHz, 0.5f);
    scalar->oscAPulseWidth = scalar->oscBPulseWidth = c.width;
    for (int32_t k = 0; k < kMaxVoices; ++k) {
      scalar->voices[k].cutoffHz = c.cutoff;
      scalar->voices[k].low2 = c.filterOut * static_cast<float>(k % 3 - 1);
    }
    for (Z8VoicePath path : {Z8VoicePath::kSse2, Z8VoicePath::kAvx2}) {
      const Z8BankStep* step = Z8BankStepFor(path);
      if (step == nullptr) continue;
      auto vector = std::make_unique<Z8EngineState>(*scalar);
      auto reference = std::make_unique<Z8EngineState>(*scalar);
      auto bank = std::make_unique<Z8VoiceBank>();
      Z8LoadVoiceBank(*bank, *vector, kMaxVoices);
      for (int32_t i = 0; i < 64; ++i) {
        reference->voiceSum = 0.0f;
        for (Z8Voice& v : reference->voices) Z8RenderVoice(*reference, v, {0.0, 0.5f, 0.0f});
        const Z8BankInputs in = Z8MakeBankInputs(Z8BankInputTermsOf(*vector), 0.0, 0.5f, 0.0f);
        step->voices(*bank, *vector, &in, 1);
        const float sum = Z8BankVoiceSum(*bank, 0);
        ASSERT_EQ(std::memcmp(&sum, &reference->voiceSum, sizeof sum), 0) << c.what << " " << i;
      }
      Z8StoreVoiceBank(*bank, *vector);
      EXPECT_EQ(std::memcmp(vector->voices, reference->voices, sizeof vector->voices), 0) << c.what;
    }
  }
}

// Every vector step this processor can run is built in, on each kind of build (the Windows
// kinds too): x86 always has SSE2 here, and AVX2 wherever the processor reports it.
TEST(VoicePath, EveryPathOfTheProcessorIsBuiltIn) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  __builtin_cpu_init();
  EXPECT_TRUE(Z8VoicePathSupported(Z8VoicePath::kSse2));
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor has no AVX2";
  EXPECT_NE(Z8BankStepAvx2(), nullptr);
  EXPECT_TRUE(Z8VoicePathSupported(Z8VoicePath::kAvx2));
#else
  GTEST_SKIP() << "not an x86 build";
#endif
}

void SetSimdVariable(const char* value) {
#if defined(_WIN32)
  _putenv_s("ZEL88_SIMD", value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv("ZEL88_SIMD", value, 1);
  } else {
    unsetenv("ZEL88_SIMD");
  }
#endif
}

TEST(VoicePath, TheBestPathUnlessTheEnvironmentForcesOne) {
  const char* before = std::getenv("ZEL88_SIMD");
  const std::string saved = before != nullptr ? before : "";
  SetSimdVariable(nullptr);
  const Z8VoicePath best = Z8VoicePathSupported(Z8VoicePath::kAvx2)   ? Z8VoicePath::kAvx2
                           : Z8VoicePathSupported(Z8VoicePath::kSse2) ? Z8VoicePath::kSse2
                                                                      : Z8VoicePath::kScalar;
  EXPECT_EQ(Z8DefaultVoicePath(), best);
  const struct {
    const char* value;
    Z8VoicePath path;
  } cases[] = {{"scalar", Z8VoicePath::kScalar},
               {"sse2", Z8VoicePath::kSse2},
               {"avx2", Z8VoicePath::kAvx2},
               {"avx512", best},
               {"", best}};
  for (const auto& c : cases) {
    SetSimdVariable(c.value);
    const Z8VoicePath expected = Z8VoicePathSupported(c.path) ? c.path : best;
    EXPECT_EQ(Z8DefaultVoicePath(), expected) << c.value;
  }
  SetSimdVariable(before != nullptr ? saved.c_str() : nullptr);
}

}  // namespace
