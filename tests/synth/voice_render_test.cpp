// The per-voice step on a bare engine block: oscillators far above and at zero frequency, the
// edge averaging, a negative filter coefficient, and the tick ending a voice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "synth/synth_fixture.h"
#include "synth/voice_step.h"

namespace {

// One sounding voice on a bare block.
struct Bare {
  std::unique_ptr<Z8EngineState> e = synthtest::BareBlock(1);
  Z8Voice& v = e->voices[0];

  float Step(double wheelMod = 0.0) {
    e->voiceSum = 0.0f;
    Z8RenderVoice(*e, v, Z8SampleInputs{wheelMod, 0.5f, 0.0f});
    return e->voiceSum;
  }
};

TEST(VoiceStep, IncrementsAboveOneCycleKeepThePhasesInTheirCycle) {
  // Widths of 1 put both oscillators on the branch where the edge is the cycle's end.
  for (float width : {1.0f, 0.5f, 0.0f}) {
    for (int32_t sync : {0, 1}) {
      Bare b;
      b.e->oscAPulseWidth = width;
      b.e->oscBPulseWidth = width;
      b.e->oscASync = sync;
      b.v.oscAWidth = width;
      b.v.oscBWidth = width;
      b.v.oscAHz = 3.3f * 44100.0f;
      b.v.oscBHz = 2.7f * 44100.0f;
      for (int i = 0; i < 5000; ++i) {
        const float out = b.Step();
        ASSERT_TRUE(std::isfinite(out));
        ASSERT_LE(std::fabs(b.v.oscAPhase), 4.0f) << "width " << width << " sync " << sync;
        ASSERT_LE(std::fabs(b.v.oscBPhase), 4.0f) << "width " << width << " sync " << sync;
      }
    }
  }
}

TEST(VoiceStep, ZeroIncrementAtAnEdgeTakesNoEdge) {
  for (int32_t half : {0, 1}) {
    Bare b;
    b.v.oscAHz = 0.0f;
    b.v.oscBHz = 0.0f;
    b.v.oscAHalf = b.v.oscBHalf = half;
    b.v.oscAWidth = b.v.oscBWidth = 0.5f;
    b.v.oscAPhase = b.v.oscBPhase = half == 0 ? 0.5f : 1.0f;  // exactly at the edge
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(std::isfinite(b.Step())) << half;
    EXPECT_EQ(b.v.oscAHalf, half);
    EXPECT_EQ(b.v.oscBHalf, half);
  }
}

TEST(VoiceStep, AboveHalfTheSampleRateOscillatorBRestartsWithoutSync) {
  Bare b;
  b.e->oscASync = 1;
  b.v.oscBHz = 0.6f * 44100.0f;
  b.v.oscBHalf = 1;
  b.v.oscBPhase = 0.9f;
  b.v.oscAHz = 440.0f;
  b.v.oscAPhase = 0.3f;
  b.Step();
  EXPECT_EQ(b.v.oscBPhase, 0.0f);
  EXPECT_GT(b.v.oscAPhase, 0.3f) << "no sync reset of oscillator A";
}

TEST(VoiceStep, SyncResetsOscillatorAToMinusTheEdgeTimesItsIncrement) {
  Bare b;
  b.e->oscASync = 1;
  b.v.oscBHz = 441.0f;
  b.v.oscBHalf = 1;
  b.v.oscBWidth = 0.5f;
  const float dB = 441.0f * b.e->secondsPerSample;
  b.v.oscBPhase = 1.0f - 1.2f * dB;  // wraps in this sample, 0.2 of it before the end
  b.v.oscAHz = 1000.0f;
  b.v.oscAPhase = 0.7f;
  b.Step();
  const float p = b.v.oscBPhase + 1.0f;  // before the wrap
  const double E = static_cast<double>(1.0f - p) / dB;
  const float dA = 1000.0f * b.e->secondsPerSample;
  EXPECT_FLOAT_EQ(b.v.oscAPhase, static_cast<float>(-E * dA));
  EXPECT_LT(b.v.oscAPhase, 0.0f);
}

TEST(VoiceStep, NegativeFilterCoefficientHoldsTheFilter) {
  Bare b;
  b.e->polyModFilter = 3.8f;
  b.e->polyModFilterEnv = -10.0f;  // Q far below -1: cutoff below 0
  b.v.analogEnvScale = 1.0f;
  b.v.filterEnvLevel = 1.0f;
  b.v.filterEnvTarget = 1.0f;
  b.v.band1 = 0.1f;
  b.v.band2 = 0.2f;
  b.v.low1 = 0.3f;
  b.v.low2 = 0.4f;
  b.Step();
  EXPECT_EQ(b.v.band1, 0.1f);
  EXPECT_EQ(b.v.band2, 0.2f);
  EXPECT_EQ(b.v.low2, 0.4f);
  EXPECT_EQ(b.v.low1, 0.3f + 0.0000001f);
}

TEST(VoiceStep, OutputIsTheInvertedDcBlockedFilterOutput) {
  Bare b;
  b.e->dcBlockCoef = 0.001f;
  b.e->oscASawLevel = b.e->oscAPulseLevel = b.e->oscBSawLevel = b.e->oscBPulseLevel =
      b.e->oscBTriLevel = 0.0f;
  b.v.low2 = 1.0f;  // a positive constant filter output (coefficients 0 hold it)
  b.v.cutoffHz = 0.0f;
  const float first = b.Step();
  EXPECT_FLOAT_EQ(first, -0.5f * 1.0f);
  const float later = b.Step();
  EXPECT_LT(first, later);
  EXPECT_LT(later, 0.0f);
}

}  // namespace
