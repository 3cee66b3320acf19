// Tests of the exp2 tables and their lookup, the sample-rate constants, sample-rate changes
// and suspend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "synth/param_table.h"
#include "synth/synth_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The synth object alone, as the plug-in builds it.
class EngineStateTest : public ::testing::Test {
 protected:
  Z8EngineState& e() { return *z->engine; }

  synthtest::SynthAt at;
  Z8Synth* z = &at.synth;
};

// --- Tables and lookup ---

TEST_F(EngineStateTest, TablesHoldPowersOfTwoAndTheirSlopes) {
  EXPECT_EQ(z->exp2Table[0], std::ldexp(1.0f, -20));
  EXPECT_EQ(z->exp2Table[1200], 1.0f);
  EXPECT_EQ(z->exp2Table[1260], 2.0f);
  EXPECT_EQ(z->exp2Table[2400], 1048576.0f);
  for (int i = 0; i < kExp2TableSize - 1; ++i)
    ASSERT_EQ(z->exp2Slope[i], z->exp2Table[i + 1] - z->exp2Table[i]) << i;
}

TEST_F(EngineStateTest, LookupIndexForms) {
  struct Case {
    const char* what;
    float x;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {"pitch 69", 69.0f * 5.0f + 1381.88158f, 440.0, 0.01},
      {"pitch 60", 60.0f * 5.0f + 1381.88158f, 261.6256, 0.01},
      {"pitch 0", 0.0f * 5.0f + 1381.88158f, 8.1758, 0.001},
      {"0 dB", -9.96578428466f * 0.0f + 1797.94705708f, 1000.0, 0.05},
      {"20 dB", -9.96578428466f * 20.0f + 1797.94705708f, 100.0, 0.005},
      {"-20 dB", -9.96578428466f * -20.0f + 1797.94705708f, 10000.0, 0.5},
      {"fixed 196 Hz", 1656.881591796875f, 196.0, 0.01},
      {"fixed 146.8 Hz", 1631.881591796875f, 146.83, 0.01},
      {"fixed 0.81 Hz", 1181.881591796875f, 0.8110, 0.0005},
  };
  for (const Case& c : cases) EXPECT_NEAR(z->Exp2Lookup(c.x), c.expected, c.tolerance) << c.what;
}

TEST_F(EngineStateTest, LookupClampsBeforeConverting) {
  const float top = 1048576.0f;
  struct Case {
    float x;
    float expected;
  };
  const Case cases[] = {
      {2400.0f, top},
      {5000.0f, top},
      {1e30f, top},
      {kInf, top},
      {-1.0f, 0.0f},
      {-3.0f, 0.0f},
      {-1e30f, 0.0f},
      {-kInf, 0.0f},
      {kNaN, 0.0f},
      {1200.0f, 1.0f},
      {0.0f, std::ldexp(1.0f, -20)},
  };
  for (const Case& c : cases) EXPECT_EQ(z->Exp2Lookup(c.x), c.expected) << c.x;
  // Between -1 and 0 the first segment is extended slightly below its first entry.
  const float below = z->Exp2Lookup(-0.5f);
  EXPECT_EQ(below, z->exp2Table[0] + -0.5f * z->exp2Slope[0]);
  EXPECT_LT(below, z->exp2Table[0]);
  EXPECT_GT(below, 0.0f);
  // Just under the top the last segment interpolates.
  EXPECT_LT(z->Exp2Lookup(2399.5f), top);
  EXPECT_GT(z->Exp2Lookup(2399.5f), z->exp2Table[2399]);
}

// --- Built state ---

TEST_F(EngineStateTest, InitialisedEngine) {
  EXPECT_EQ(e().noiseRegister, 1u);
  EXPECT_EQ(e().refTonePhase, 0.0f);
  for (float offset : e().noteClassTuning) EXPECT_EQ(offset, 0.0f);
  EXPECT_EQ(z->SampleRate(), 44100.0f);
}

// --- Sample rate ---

TEST_F(EngineStateTest, RateConstantsFollowTheRate) {
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    z->SetSampleRate(rate);
    SCOPED_TRACE(rate);
    EXPECT_EQ(z->SampleRate(), rate);
    EXPECT_EQ(e().secondsPerSample, 1.0f / rate);
    EXPECT_EQ(e().radiansPerSample, 6.283f * e().secondsPerSample);
    EXPECT_EQ(e().refToneStep, 440.0f * e().secondsPerSample);
    EXPECT_NEAR(e().refToneLowPassCoef * rate / 6.283, 196.0, 0.01);
    EXPECT_NEAR(e().noiseSmoothCoef * rate / 6.283, 146.83, 0.01);
    EXPECT_NEAR(e().dcBlockCoef * rate / 6.283, 0.811, 0.001);
    EXPECT_EQ(e().delayDepth, e().delayDepthSeconds * rate);
  }
}

// Every rate-dependent field after a change equals what a direct change to that rate gives,
// whatever rate came before.
TEST_F(EngineStateTest, RateChangeLeavesNothingOfTheOldRate) {
  const int32_t envelope[] = {55, 56, 57, 58, 18, 19, 20, 21};
  for (int32_t index : envelope) z->SetParameter(index, 0.3f);
  z->SetParameter(27, 0.4f);
  z->SetParameter(28, 0.6f);
  auto snapshot = [&] {
    return std::vector<float>{e().ampDecayCoef,      e().ampReleaseCoef,    e().ampAttackStep,
                              e().filterDecayCoef,   e().filterReleaseCoef, e().filterAttackStep,
                              e().delayHighPassCoef, e().delayLowPassCoef};
  };
  z->SetSampleRate(48000.0f);
  const std::vector<float> at48 = snapshot();

  synthtest::SynthAt otherAt;
  Z8Synth* other = &otherAt.synth;
  for (int32_t index : envelope) other->SetParameter(index, 0.3f);
  other->SetParameter(27, 0.4f);
  other->SetParameter(28, 0.6f);
  other->SetSampleRate(96000.0f);
  other->SetSampleRate(48000.0f);
  Z8EngineState& o = *other->engine;
  const std::vector<float> via96 = {o.ampDecayCoef,      o.ampReleaseCoef,    o.ampAttackStep,
                                    o.filterDecayCoef,   o.filterReleaseCoef, o.filterAttackStep,
                                    o.delayHighPassCoef, o.delayLowPassCoef};
  EXPECT_EQ(at48, via96);
}

TEST_F(EngineStateTest, DelayFiltersScaleWithTheRate) {
  z->SetParameter(27, 0.5f);
  z->SetParameter(28, 0.5f);
  z->SetSampleRate(48000.0f);
  const float highPass48 = e().delayHighPassCoef;
  const float lowPass48 = e().delayLowPassCoef;
  ASSERT_GT(highPass48, 0.0f);
  ASSERT_GT(lowPass48, 0.0f);
  z->SetSampleRate(96000.0f);
  EXPECT_FLOAT_EQ(e().delayHighPassCoef, highPass48 / 2.0f);
  EXPECT_FLOAT_EQ(e().delayLowPassCoef, lowPass48 / 2.0f);
}

TEST_F(EngineStateTest, RunningGlideStepFollowsTheRate) {
  z->SetParameter(53, 0.5f);
  e().glidePitch = 48.0f;
  e().glideTarget = 60.0f;
  e().glideStep = 1.0f;  // under way, computed for some other rate
  z->SetSampleRate(96000.0f);
  EXPECT_FLOAT_EQ(e().glideStep, e().glideRate * (1.0f / 96000.0f) * 44.0f);

  // No glide under way: none is started.
  e().glideStep = 0.0f;
  z->SetSampleRate(48000.0f);
  EXPECT_EQ(e().glideStep, 0.0f);
}

TEST_F(EngineStateTest, UnusableRatesAreIgnored) {
  z->SetSampleRate(48000.0f);
  const float seconds = e().secondsPerSample;
  const float attack = e().ampAttackStep;
  // Below 1000 Hz no host runs, and the coefficients leave their stable range.
  for (float rate : {0.0f, -0.0f, -48000.0f, kNaN, kInf, -kInf, 7.4e-39f, 100.0f, 999.0f}) {
    z->SetSampleRate(rate);
    EXPECT_EQ(z->SampleRate(), 48000.0f) << rate;
    EXPECT_EQ(e().secondsPerSample, seconds) << rate;
    EXPECT_EQ(e().ampAttackStep, attack) << rate;
  }
  z->UpdateRateCoefficients(0.0f);
  EXPECT_EQ(e().secondsPerSample, seconds);
}

// --- Suspend ---

TEST_F(EngineStateTest, SuspendSilencesVoicesAndDelay) {
  for (int k = 0; k < kMaxVoices; ++k) {
    Z8Voice& v = e().voices[k];
    v.active = 1;
    v.gate = 0.8f;
    v.note = 60.0f;
    v.ampLevel = 0.5f;
    v.ampRemainder = 0.4f;
    v.ampTarget = 0.3f;
    v.filterEnvLevel = 0.7f;
    v.oscAPhase = 0.25f;
    v.low2 = 0.125f;
  }
  for (int i = 0; i < kDelayLineLength; ++i) z->delayLine[i] = 0.5f;
  e().delayTapSum = 0.75f;
  e().unisonNote = 72.0f;
  z->SetParameter(kParamPitchBend, 0.1f);
  z->midiOutCount = 3;

  z->Suspend();

  for (int k = 0; k < kMaxVoices; ++k) {
    const Z8Voice& v = e().voices[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(v.active, 0);
    EXPECT_EQ(v.gate, 0.0f);
    EXPECT_EQ(v.note, 255.0f);
    EXPECT_EQ(v.ampLevel, 0.0f);
    EXPECT_EQ(v.ampRemainder, 0.0f);
    EXPECT_EQ(v.ampTarget, 0.0f);
    EXPECT_EQ(v.filterEnvLevel, 0.0f);
    // Phases and filter states are kept.
    EXPECT_EQ(v.oscAPhase, 0.25f);
    EXPECT_EQ(v.low2, 0.125f);
  }
  for (int i = 0; i < kDelayLineLength; ++i) ASSERT_EQ(z->delayLine[i], 0.0f) << i;
  EXPECT_EQ(e().delayTapSum, 0.75f);
  EXPECT_EQ(e().unisonNote, 36.0f);
  EXPECT_EQ(z->midiOutCount, 0);
  EXPECT_EQ(z->ShownValue(kParamPitchBend), 0.5f);
}

}  // namespace
