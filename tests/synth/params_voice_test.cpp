// The parameter entry point and the voice-path conversions, checked against values worked out
// from the conversion formulas with exact exponentials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "synth/synth_fixture.h"

namespace {

using synthtest::Near;
using synthtest::NoteHz;
using synthtest::RatePerSecond;

class VoiceParams : public ::testing::Test {
 protected:
  // Counts the values taken, after each of which the plug-in refreshes its editor.
  void Set(int32_t index, double v) {
    if (z->SetParameter(index, static_cast<float>(v))) ++updates;
  }

  synthtest::SynthAt at;
  Z8Synth* z = &at.synth;
  Z8EngineState* e = at.synth.engine;
  int updates = 0;
};
TEST_F(VoiceParams, SwitchesAreQuantisedAndEveryValueIsStored) {
  struct Case {
    int32_t index;
    float value, stored;
  } cases[] = {
      {2, 0.49f, 0.0f}, {2, 0.5f, 1.0f}, {54, 0.7f, 1.0f},
      {67, 0.2f, 0.0f}, {8, 0.3f, 0.3f}, {30, 0.7f, 0.7f},  // "Dly On" keeps its raw value
      {15, 5.0f, 5.0f},  // the resonance clamp acts on the engine only
      {26, 3.0f, 3.0f},  // so does the feedback clamp
  };
  for (const Case& c : cases) {
    Set(c.index, c.value);
    EXPECT_EQ(z->paramValues[c.index], c.stored) << "index " << c.index << " value " << c.value;
  }
  EXPECT_EQ(e->polyModOscAFreq, 0.4f);
  EXPECT_EQ(e->delayOn, 1);
  EXPECT_EQ(updates, static_cast<int>(std::size(cases)));
}

TEST_F(VoiceParams, SpareValueIsStoredWithoutRefresh) {
  Set(66, 0.25);
  EXPECT_EQ(z->paramValues[66], 0.25f);
  EXPECT_EQ(updates, 0);
}

TEST_F(VoiceParams, NonFiniteValuesAndUnknownIndicesChangeNothing) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  std::vector<unsigned char> before(sizeof(Z8EngineState));
  std::memcpy(before.data(), e, sizeof(Z8EngineState));
  std::vector<float> values(z->paramValues, z->paramValues + kNumParamValues);
  const int32_t numVoices = z->numVoices;
  for (int32_t index = 0; index <= 68; ++index) {
    for (float v : bad) Set(index, v);
  }
  Set(-1, 0.5f);
  Set(69, 0.5f);
  Set(1000, 0.5f);
  EXPECT_EQ(std::memcmp(before.data(), e, sizeof(Z8EngineState)), 0);
  EXPECT_EQ(std::vector<float>(z->paramValues, z->paramValues + kNumParamValues), values);
  EXPECT_EQ(z->numVoices, numVoices);
  EXPECT_EQ(updates, 0);
}

TEST_F(VoiceParams, OscillatorACoarseIsWholeSemitones) {
  struct Case {
    double v, semitones;
  } cases[] = {{0.0, -24}, {0.5, 0}, {1.0, 24}, {0.25, -12}, {0.75, 12}, {0.01, -24}};
  e->voices[3].pitch = 60.0f;
  for (const Case& c : cases) {
    Set(5, c.v);
    EXPECT_EQ(e->oscACoarse, c.semitones) << c.v;
    const Z8Voice& voice = e->voices[3];
    EXPECT_FLOAT_EQ(voice.oscAOffset, c.semitones + e->tuneOffset + voice.analogOscA);
    EXPECT_TRUE(Near(voice.oscAHz, NoteHz(voice.pitch + voice.oscAOffset))) << c.v;
  }
  // Far outside 0..1 the truncation stays defined and the frequency stays finite.
  for (double v : {1.0e30, -1.0e30}) {
    Set(5, v);
    EXPECT_TRUE(std::isfinite(e->oscACoarse));
    EXPECT_TRUE(std::isfinite(e->voices[0].oscAHz));
  }
}

TEST_F(VoiceParams, CutoffIsWholeSemitonesAndFeedsTheCutoffBase) {
  Set(15, 0.0);
  Set(17, 1.0);
  Set(61, 0.0);
  struct Case {
    double v, note;
  } cases[] = {{0.0, -39}, {1.0, 81}, {0.5, 21}, {0.25, -9}, {0.004, -39}};
  for (const Case& c : cases) {
    Set(14, c.v);
    EXPECT_EQ(e->cutoffNote, c.note) << c.v;
    EXPECT_FLOAT_EQ(e->voices[31].cutoffBase, c.note);
  }
  for (double v : {1.0e30, -1.0e30}) {  // far outside 0..1: defined and finite
    Set(14, v);
    EXPECT_TRUE(std::isfinite(e->voices[0].cutoffBase));
    Set(39, v);
    EXPECT_TRUE(std::isfinite(e->oscBBase));
  }
  Set(14, 0.5);
  Set(17, 0.0);  // no keyboard tracking adds 35 semitones
  Set(15, 0.5);  // resonance adds 4.5 per unit
  EXPECT_FLOAT_EQ(e->voices[0].cutoffBase, 2.25f + 35.0f + e->cutoffNote);
}

TEST_F(VoiceParams, ResonanceCurveAndFilterCoefficients) {
  struct Case {
    double v, resonance, r;
  } cases[] = {
      {0.0, 0.0, 0.0},
      {0.2499, 0.2499, 2.32 * 0.2499},
      {0.25, 0.25, 0.58},
      {0.4999, 0.4999, 0.52 * 0.4999 + 0.45},
      {0.5, 0.5, 0.71},
      {0.7499, 0.7499, 0.92 * 0.7499 + 0.25},
      {0.75, 0.75, 0.94},
      {1.0, 1.0, 0.949},
      // Outside the range a program byte can carry, the value is clamped for the filter.
      {5.0, 255.0 / 127.0, 0.036 * (255.0 / 127.0) + 0.913},
      {-2.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    Set(15, c.v);
    EXPECT_NEAR(e->resonance, c.resonance, 1e-6) << c.v;
    EXPECT_NEAR(e->filterDamping, 2.0 - 2.0 * c.r, 1e-5) << c.v;
    EXPECT_NEAR(e->filterGain2, 2.0 - 1.6 * c.r, 1e-5) << c.v;
  }
}

// The coefficient limits are the resonance's own whatever the poly-mod. The tamed limits, for a
// voice whose filter ran away, are no higher, and up to them no coefficient lets a stage's step
// matrix [[1 - cq, -c], [c(1 - cq), 1 - c^2]] (q its damping) gain energy, so that no sequence
// of coefficients pumps it up.
TEST_F(VoiceParams, TamedFilterLimitsKeepTheFilterFromGainingEnergy) {
  auto limit = [](double r) { return (1.3075 + r) * 0.293 * r + 0.7352; };
  auto norm = [](double c, double q) {
    const double a = 1.0 - c * q, b = -c, d = c * (1.0 - c * q), f = 1.0 - c * c;
    const double s = a * a + b * b + d * d + f * f, det = a * f - b * d;
    return std::sqrt((s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))) / 2.0);
  };
  for (double v : {0.1, 0.3, 0.6, 0.9, 1.0, 2.0}) {
    Set(15, v);
    const double r = v < 0.25   ? 2.32 * v
                     : v < 0.5  ? 0.52 * v + 0.45
                     : v < 0.75 ? 0.92 * v + 0.25
                                : 0.036 * std::min(v, 255.0 / 127.0) + 0.913;
    for (const auto& [oscB, filt] : {std::pair{0.0, 0.0}, {0.5, 1.0}}) {
      Set(1, oscB);
      Set(4, filt);
      EXPECT_NEAR(e->filterCoefLimit1, limit(r), 1e-5) << v;
      EXPECT_NEAR(e->filterCoefLimit2, limit(0.8 * r), 1e-5) << v;
      const double tamed1 = e->filterTamedLimit1, tamed2 = e->filterTamedLimit2;
      EXPECT_LE(tamed1, e->filterCoefLimit1) << v;
      EXPECT_LE(tamed2, e->filterCoefLimit2) << v;
      EXPECT_GT(tamed1, 0.5 * e->filterDamping) << v;  // the filter still opens
      for (int32_t i = 1; i <= 400; ++i) {
        ASSERT_LE(norm(tamed1 * i / 400.0, e->filterDamping), 1.0 + 1e-9) << v << " " << i;
        ASSERT_LE(norm(tamed2 * i / 400.0, e->filterGain2), 1.0 + 1e-9) << v << " " << i;
      }
    }
  }
}

TEST_F(VoiceParams, EnvelopeRatesFollowTheSampleRate) {
  Set(59, 1.0);  // release switch on
  for (float rate : {44100.0f, 48000.0f}) {
    z->SetSampleRate(rate);
    for (double v : {0.0, 0.3, 0.5, 1.0}) {
      Set(18, v);
      Set(19, v);
      Set(21, v);
      Set(55, v);
      Set(56, v);
      Set(58, v);
      const double attack = RatePerSecond(90.7 * v - 5.0) / rate;
      const double decay = 1.0 - RatePerSecond(85.0 * v - 3.0) / rate;
      EXPECT_TRUE(Near(e->filterAttackStep, attack)) << rate << " " << v;
      EXPECT_TRUE(Near(e->ampAttackStep, attack)) << rate << " " << v;
      EXPECT_NEAR(e->filterDecayCoef, decay, 1e-5) << rate << " " << v;
      EXPECT_NEAR(e->ampDecayCoef, decay, 1e-5) << rate << " " << v;
      EXPECT_NEAR(e->ampReleaseCoef, 1.0 - RatePerSecond(92.0 * v - 10.0) / rate, 1e-5);
      EXPECT_NEAR(e->filterReleaseCoef, 1.0 - RatePerSecond(92.7 * v - 10.0) / rate, 1e-5);
    }
  }
  // A rate of more than one step per sample stops at 0 rather than going negative.
  Set(56, -1.0);
  EXPECT_EQ(e->ampDecayCoef, 0.0f);
}

TEST_F(VoiceParams, ReleaseSwitchOffUsesTheShortRelease) {
  Set(59, 0.0);
  Set(58, 0.2);
  const float coef = e->ampReleaseCoef;
  Set(58, 0.9);
  EXPECT_FLOAT_EQ(e->ampReleaseDb, 92.0f * 0.9f - 10.0f);
  EXPECT_EQ(e->ampReleaseCoef, coef);
  EXPECT_NEAR(coef, 1.0 - 1000.0 / z->SampleRate(), 1e-5);
  Set(59, 1.0);
  EXPECT_NEAR(e->ampReleaseCoef, 1.0 - RatePerSecond(92.0 * 0.9 - 10.0) / z->SampleRate(), 1e-5);
}

TEST_F(VoiceParams, DecaySustainAndReleaseReachVoicesInThoseStages) {
  Z8Voice& decaying = e->voices[1];
  Z8Voice& releasing = e->voices[2];
  decaying.ampStage = 1;
  decaying.filterEnvStage = 1;
  decaying.ampPeak = 0.6f;
  decaying.ampLevel = 0.5f;
  decaying.filterEnvPeak = 0.7f;
  decaying.filterEnvLevel = 0.4f;
  releasing.ampStage = 2;
  releasing.filterEnvStage = 2;
  Set(56, 0.4);
  Set(19, 0.4);
  Set(57, 0.5);
  Set(20, 0.5);
  Set(58, 0.6);
  Set(21, 0.6);
  EXPECT_EQ(decaying.ampCoef, e->ampDecayCoef);
  EXPECT_EQ(decaying.filterEnvCoef, e->filterDecayCoef);
  EXPECT_NEAR(decaying.ampTarget, (0.02 + 0.6) * 0.475 - 0.02, 1e-6);
  EXPECT_NEAR(decaying.ampRemainder, 0.5 - decaying.ampTarget, 1e-6);
  EXPECT_NEAR(decaying.filterEnvTarget, 0.49 * 0.7, 1e-6);
  EXPECT_NEAR(decaying.filterEnvRemainder, 0.4 - 0.49 * 0.7, 1e-6);
  EXPECT_EQ(releasing.ampCoef, e->ampReleaseCoef);
  EXPECT_EQ(releasing.filterEnvCoef, e->filterReleaseCoef);
}

TEST_F(VoiceParams, OscillatorBBaseWithAndWithoutKeyboardTracking) {
  struct Case {
    double tracking, v, base;
  } cases[] = {
      {1, 0.0, -24}, {1, 0.5, 0},  {1, 1.0, 24},  {1, 0.26, -12},  // trunc(12.7825) - 24
      {0, 0.0, 11},  {0, 0.5, 59}, {0, 1.0, 107}, {0, 0.26, 36},   // trunc(25.565) + 11
  };
  e->voices[7].pitch = 60.0f;
  Set(45, 0.0);
  for (const Case& c : cases) {
    // Either order of the two settings gives the same base.
    Set(46, c.tracking);
    Set(39, c.v);
    EXPECT_EQ(e->oscBBase, c.base) << c.tracking << " " << c.v;
    Set(39, c.v);
    Set(46, 1.0 - c.tracking);
    Set(46, c.tracking);
    EXPECT_EQ(e->oscBBase, c.base) << c.tracking << " " << c.v;
    const Z8Voice& voice = e->voices[7];
    EXPECT_FLOAT_EQ(voice.oscBOffset,
                    e->oscBLow + c.base + e->oscBFine + e->tuneOffset + voice.analogOscB);
    EXPECT_TRUE(Near(voice.oscBHz, NoteHz(c.tracking * voice.pitch + voice.oscBOffset)));
  }
  Set(45, 1.0);
  EXPECT_EQ(e->oscBLow, -91.3f);
}

TEST_F(VoiceParams, GlideRate) {
  struct Case {
    double v, rate;
  } cases[] = {{0.0, 10000.0}, {0.5, std::pow(10.0, 2.2)}, {1.0, std::pow(10.0, 0.4)}};
  for (const Case& c : cases) {
    Set(53, c.v);
    EXPECT_TRUE(Near(e->glideRate, c.rate)) << c.v;
  }
}

TEST_F(VoiceParams, UnisonOnMovesEveryPitchToTheGlideTarget) {
  Set(54, 0.0);
  z->NoteOn(61, 100);  // makes 61 the unison note
  z->SetNoteClassTuning(1, 0.25f);
  e->glidePitch = 61.25f;
  Set(54, 1.0);
  EXPECT_FLOAT_EQ(e->glideTarget, 61.25f);
  EXPECT_EQ(e->glideStep, 0.0f);
  // A later re-pitch plays the unison note, not what each record held before.
  Set(65, 1.0);  // +2 semitones
  for (const Z8Voice& voice : e->voices) {
    ASSERT_EQ(voice.pitch, 61.25f);
    EXPECT_TRUE(Near(voice.oscAHz, NoteHz(61.25 + voice.oscAOffset)));
  }
  EXPECT_TRUE(Near(e->voices[0].oscAHz,
                   NoteHz(63.25 + e->oscACoarse + e->masterTune + e->voices[0].analogOscA)));
}

TEST_F(VoiceParams, UnisonOffReleasesEveryRecordWhoseKeyIsUp) {
  Set(54, 1.0);
  z->NoteOn(60, 100);
  const int32_t held = 0;  // the first voice after the reset takes the note
  ASSERT_GT(e->voices[held].gate, 0.0f);
  Set(54, 0.0);
  for (int32_t k = 0; k < kMaxVoices; ++k) {
    if (k == held) {
      EXPECT_NE(e->voices[k].ampStage, 2);
      EXPECT_EQ(e->voices[k].pitch, 60.0f);
    } else {
      EXPECT_EQ(e->voices[k].ampStage, 2) << k;
      EXPECT_EQ(e->voices[k].filterEnvStage, 2) << k;
    }
  }
}

TEST_F(VoiceParams, AnalogZeroGivesTheFixedUnisonFan) {
  Set(68, 4.0);
  Set(61, 0.0);
  EXPECT_EQ(e->analogAmount, 0.0f);
  const double fan[] = {0, 1, -1, 2, -2, 3};
  for (int32_t k = 0; k < 6; ++k) {
    const Z8Voice& voice = e->voices[k];
    EXPECT_NEAR(voice.voiceDetune, fan[k] * 0.07 / 4.0, 1e-7) << k;
    EXPECT_EQ(voice.analogOscA, 0.0f);
    EXPECT_EQ(voice.analogOscB, 0.0f);
    EXPECT_EQ(voice.analogCutoff, 0.0f);
    EXPECT_EQ(voice.analogEnvScale, 1.0f);
  }
}

TEST_F(VoiceParams, AnalogOffsetsComeFromTheFixedRegister) {
  // The register, one step and one sample as the drift takes them, five per voice record.
  uint32_t s = 1234567890u;
  auto next = [&s] {
    s = (s >> 1) | (((s ^ (s >> 5) ^ (s >> 13)) & 1u) << 31);
    return (s & 0xFFFF) * 3.0518e-05 - 1.0;
  };
  for (double v : {0.3, 1.0}) {
    Set(61, v);
    const double amount = 0.19205 * std::exp(5.0 * v);
    EXPECT_TRUE(Near(e->analogAmount, amount)) << v;
    const double amt = e->analogAmount;
    s = 1234567890u;
    for (int32_t k = 0; k < kMaxVoices; ++k) {
      const Z8Voice& voice = e->voices[k];
      const double a = next(), b = next(), c = next(), d = next(), f = next();
      EXPECT_NEAR(voice.analogOscA, a * 0.01 * amt, 1e-6) << k;
      EXPECT_NEAR(voice.analogOscB, b * 0.01 * amt, 1e-6) << k;
      EXPECT_NEAR(voice.analogCutoff, c * 0.5 * amt, 1e-5) << k;
      EXPECT_NEAR(voice.analogEnvScale, d * 0.1 * amt + 1.0, 1e-6) << k;
      EXPECT_NEAR(voice.voiceDetune, f * amt * 0.035, 1e-6) << k;
    }
  }
}

// Settings that depend on each other give the same engine state in any order.
TEST(ParameterOrder, DependentGroupsGiveTheSameStateInAnyOrder) {
  struct Setting {
    int32_t index;
    float value;
  };
  const std::vector<std::vector<Setting>> groups = {
      {{6, 1}, {7, 1}, {10, 0.6f}},                      // oscillator A levels
      {{39, 0.3f}, {46, 0}, {45, 1}, {40, 0.2f}},        // oscillator B base and offset
      {{14, 0.7f}, {15, 0.6f}, {17, 0.3f}, {61, 0.4f}},  // cutoff base
      {{1, 0.5f}, {4, 1}, {15, 0.9f}},                   // filter coefficient limits
      {{21, 0.4f}, {58, 0.7f}, {59, 1}},                 // release coefficients
      {{62, 0.8f}, {65, 0.1f}, {5, 0.7f}},               // tune offset and re-pitch
      {{26, 0.6f}, {29, 1}},                             // feedback target
      {{29, 1}, {31, 0.3f}, {30, 1}},                    // wet and dry targets
      {{53, 0.2f}, {54, 1}},                             // glide step
      {{25, 0.4f}, {32, 0}},                             // tap modulation rates
      {{22, 0.7f}, {23, 0.5f}, {24, 0.3f}, {32, 1}},     // tap geometry
  };
  auto byIndex = [](const Setting& a, const Setting& b) { return a.index < b.index; };
  for (size_t g = 0; g < groups.size(); ++g) {
    std::vector<Setting> order = groups[g];
    std::sort(order.begin(), order.end(), byIndex);
    auto reference = std::make_unique<synthtest::SynthAt>();
    for (const Setting& s : order) reference->synth.SetParameter(s.index, s.value);
    while (std::next_permutation(order.begin(), order.end(), byIndex)) {
      auto other = std::make_unique<synthtest::SynthAt>();
      for (const Setting& s : order) other->synth.SetParameter(s.index, s.value);
      EXPECT_EQ(std::memcmp(reference->synth.engine, other->synth.engine, sizeof(Z8EngineState)), 0)
          << "group " << g;
    }
  }
}

}  // namespace
