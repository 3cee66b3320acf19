// The global-path conversions (delay, LFO, master section, voice count), the delay taps, the
// gain ramps and the per-pitch-class tuning, checked against values worked out from the
// formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "z8_fixture.h"

namespace {

using z8test::Near;
using z8test::NoteHz;

class GlobalParams : public ::testing::Test {
 protected:
  void SetUp() override {
    z = z8test::MakeZ8();
    ASSERT_NE(z->engine, nullptr);
    e = z->engine;
    z->setSampleRate(44100.0f);
  }
  void Set(int32_t index, double v) { z->setParameter(index, static_cast<float>(v)); }

  std::unique_ptr<Z8> z;
  Z8EngineState* e = nullptr;
};

TEST_F(GlobalParams, DelayBeatLengthsEitherSideOfTheDottedThreshold) {
  Set(33, 0.0);
  struct Case {
    double v, beats;
  } cases[] = {
      {0.0, 60.0 / 512},  // d = -8.97: n = -9
      {0.5, 3.75},        // d = -3.985: a sixteenth
      {0.556, 3.75},      // fraction 0.573: plain
      {0.5575, 5.625},    // fraction 0.588: dotted
      {0.9, 60.0},        // d = 0.003: one beat
      {0.9599, 90.0},     // fraction 0.600 past n = 0: dotted
      {1.0, 120.0},       // d = 1: two beats
  };
  for (const Case& c : cases) {
    z->lastTempo = 0.0f;
    Set(22, c.v);
    EXPECT_FLOAT_EQ(e->delayBeats, c.beats) << c.v;
    EXPECT_EQ(z->lastTempo, 1000.0f);
    EXPECT_TRUE(Near(e->delayTime, std::pow(10.0, 3.0 * c.v - 3.0))) << c.v;
  }
  // Far outside 0..1 the power stays within the table of lengths.
  for (double v : {-50.0, 50.0, 1.0e30, -1.0e30}) {
    Set(22, v);
    EXPECT_GE(e->delayBeats, 60.0f / 512) << v;
    EXPECT_LE(e->delayBeats, 180.0f) << v;
  }
}

TEST_F(GlobalParams, LfoBeatRatesEitherSideOfTheDottedThreshold) {
  Set(34, 0.0);
  struct Case {
    double v, perBeat;
  } cases[] = {
      {0.0, 1.0 / 64}, {1.0, 16.0},      {0.62, 1.0},  // fraction 0.530
      {0.63, 1.5},                                     // fraction 0.627: dotted
      {0.3, 0.125},                                    // d = -2.5825: n = -3
      {0.35, 0.1875},                                  // d = -2.09625: fraction 0.904
      {3.0, 16.0},     {-2.0, 1.0 / 64},               // clamped powers
  };
  for (const Case& c : cases) {
    Set(35, c.v);
    EXPECT_FLOAT_EQ(e->lfoBeatRate, c.perBeat) << c.v;
    if (std::fabs(c.v) <= 1.0) {
      EXPECT_TRUE(Near(e->lfoRate, NoteHz(116.7 * c.v - 92.7))) << c.v;
    }
  }
}

TEST_F(GlobalParams, LettingGoOfTempoSyncUsesTheSyncedLengthAt120Bpm) {
  Set(22, 0.5);  // free 31.6 ms, synced 3.75
  Set(33, 1.0);
  Set(22, 1.0);  // synced 120; the free time stays
  EXPECT_TRUE(Near(e->delayTime, std::pow(10.0, -1.5)));
  Set(33, 0.0);
  EXPECT_FLOAT_EQ(e->delayTime, 1.0f);
  Set(33, 0.0);  // already off: the time stays
  EXPECT_FLOAT_EQ(e->delayTime, 1.0f);

  Set(35, 0.5);  // free rate; synced half a cycle per beat
  const float freeRate = e->lfoRate;
  Set(34, 1.0);
  Set(35, 1.0);  // synced 16; the free rate stays
  EXPECT_EQ(e->lfoRate, freeRate);
  Set(34, 0.0);
  EXPECT_FLOAT_EQ(e->lfoRate, 32.0f);
}

TEST_F(GlobalParams, LfoShapeSequences) {
  struct Step {
    int32_t index;
    float v;
    float saw, tri, pulse, sampleHold, offset;
  };
  const std::vector<std::vector<Step>> sequences = {
      {
          {36, 0, 0, 0, 0, 0, 0.4f},  // none on: a constant
          {37, 0, 0, 0, 0, 0, 0.4f},
          {38, 0, 0, 0, 0, 0, 0.4f},
          {36, 1, 0.4f, 0, 0, 0, 0},
          {37, 1, 0.4f, 0.4f, 0, 0, 0},
          {38, 1, 0, 0, 0, 1, 0},        // all three: sample-and-hold
          {37, 0, 0.4f, 0, 0.4f, 0, 0},  // one off: the other two again
          {36, 0, 0, 0, 0.4f, 0, 0},
          {38, 0, 0, 0, 0, 0, 0.4f},
      },
      {
          {36, 1, 0.4f, 0, 0, 0, 0},
          {37, 1, 0.4f, 0.4f, 0, 0, 0},
          {38, 1, 0, 0, 0, 1, 0},
          {38, 1, 0, 0, 0, 1, 0},  // on again while sample-and-hold: nothing more
          {38, 0, 0.4f, 0.4f, 0, 0, 0},
      },
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    e->lfoSawLevel = e->lfoTriLevel = e->lfoPulseLevel = 0.0f;
    e->lfoSampleHoldLevel = e->lfoOffset = 0.0f;
    for (size_t i = 0; i < sequences[s].size(); ++i) {
      const Step& st = sequences[s][i];
      Set(st.index, st.v);
      EXPECT_EQ(e->lfoSawLevel, st.saw) << s << ":" << i;
      EXPECT_EQ(e->lfoTriLevel, st.tri) << s << ":" << i;
      EXPECT_EQ(e->lfoPulseLevel, st.pulse) << s << ":" << i;
      EXPECT_EQ(e->lfoSampleHoldLevel, st.sampleHold) << s << ":" << i;
      EXPECT_EQ(e->lfoOffset, st.offset) << s << ":" << i;
    }
  }
}

TEST_F(GlobalParams, WetLaw) {
  struct Case {
    double w, invert, wet, dry;
  } cases[] = {
      {0.0, 0, 0.0, 1.0},
      {1.0, 0, 0.5, 0.0},
      {1.0, 1, -0.5, 0.0},
      {0.5, 0, 1.414 * 0.25, 1.414 * 0.5},
      {0.5, 1, -1.414 * 0.25, 1.414 * 0.5},
      {0.25, 0, (1.828 - 0.207) * 0.125, (1.828 - 0.621) * 0.75},
  };
  Set(30, 1.0);
  for (const Case& c : cases) {
    Set(29, c.invert);
    Set(31, c.w);
    EXPECT_NEAR(e->targetWetGain, c.wet, 1e-6) << c.w << " " << c.invert;
    EXPECT_NEAR(e->targetDryGain, c.dry, 1e-6) << c.w << " " << c.invert;
  }
  Set(30, 0.4);  // off: dry only
  EXPECT_EQ(e->targetWetGain, 0.0f);
  EXPECT_EQ(e->targetDryGain, 1.0f);
  Set(31, 0.7);  // the setting is kept, the gains wait for the delay to come on
  EXPECT_EQ(e->targetDryGain, 1.0f);
  Set(30, 0.6);
  EXPECT_NEAR(e->targetDryGain, (1.828 - 0.828 * 0.3) * 0.3, 1e-6);
}

TEST_F(GlobalParams, DelayOnClearsTheLineOnlyWhenItComesOn) {
  Set(30, 0.0);
  z->delayLine[5] = 1.0f;
  e->delayTapSum = 0.3f;
  e->tapModPhase[2] = 0.4f;
  Set(30, 1.0);
  EXPECT_EQ(z->delayLine[5], 0.0f);
  EXPECT_EQ(e->delayTapSum, 0.0f);
  EXPECT_EQ(e->tapModPhase[2], 0.0f);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(e->tapDelay[t], e->tapBase[t]);
  z->delayLine[5] = 1.0f;
  Set(30, 1.0);
  EXPECT_EQ(z->delayLine[5], 1.0f);
}

TEST_F(GlobalParams, DelayTapGeometryAndClamps) {
  struct Case {
    float rate;
    double time, spread, depth;
    int sync;
    double factors[4];
  } cases[] = {
      {44100, 0.5, 0.5, 0.0, 0, {0.5, 0.8, 1.25, 1.45}},
      {44100, 0.5, 0.5, 0.0, 1, {0.5, 0.75, 1.25, 1.5}},
      {44100, 0.9, 1.0, 0.5, 0, {0.0, 0.6, 1.5, 1.9}},    // the first tap meets the depth
      {48000, 1.0, 3.0, 0.2, 1, {-2.0, -0.5, 2.5, 4.0}},  // the outer taps meet both ends
      {96000, 1.0, 1.0, 1.0, 1, {0.0, 0.5, 1.5, 2.0}},
      {44100, 5.0, 0.5, 0.0, 0, {0.5, 0.8, 1.25, 1.45}},  // 2^20 s: every tap at the end
  };
  for (const Case& c : cases) {
    z->setSampleRate(c.rate);
    Set(33, 0.0);
    Set(32, c.sync);
    Set(24, c.depth);
    Set(23, c.spread);
    Set(22, c.time);
    const double depth = c.depth <= 0.0 ? 0.0 : 0.000185 * std::exp(5.0 * c.depth) * c.rate;
    EXPECT_TRUE(Near(e->delayDepth, depth)) << c.time << " " << c.spread;
    const double length = std::trunc(static_cast<double>(e->delayTime) * c.rate + 0.5);
    for (int t = 0; t < 4; ++t) {
      double expected = length * c.factors[t];
      expected = std::max(expected, static_cast<double>(e->delayDepth));
      expected = std::min(expected, 131071.0 - e->delayDepth);
      EXPECT_NEAR(e->tapBase[t], expected, 0.02) << c.time << " " << c.spread << " tap " << t;
      EXPECT_GE(e->tapBase[t], e->delayDepth);
      EXPECT_LE(e->tapBase[t] + e->delayDepth, 131071.0f);
    }
  }
}

TEST_F(GlobalParams, DelayRateFiltersAndFeedback) {
  Set(32, 0.0);
  Set(25, 0.0);
  EXPECT_TRUE(Near(e->delayModRate, NoteHz(-60.0)));
  Set(25, 1.0);
  EXPECT_TRUE(Near(e->delayModRate, NoteHz(20.0)));  // about 26 Hz
  const double factors[4] = {1.029, 0.917, 0.972, 1.091};
  for (int t = 0; t < 4; ++t) EXPECT_NEAR(e->tapModRate[t], e->delayModRate * factors[t], 1e-5);
  Set(32, 1.0);
  Set(25, 0.5);
  EXPECT_EQ(e->tapModRate[0], e->delayModRate);
  EXPECT_NEAR(e->tapModRate[1], NoteHz(20.0) * factors[1], 1e-2);  // left as it was

  const double rps = 6.283 / 44100.0;
  Set(27, 0.0);
  EXPECT_TRUE(Near(e->delayHighPassCoef, NoteHz(0.0) * rps));
  Set(27, 1.0);
  EXPECT_FLOAT_EQ(e->delayHighPassCoef, 0.99f);
  Set(28, 0.0);
  EXPECT_TRUE(Near(e->delayLowPassCoef, NoteHz(40.0) * rps));
  Set(28, 1.0);
  EXPECT_FLOAT_EQ(e->delayLowPassCoef, 0.99f);

  // Filters that pass no more than they take in leave the feedback as set (see BlockRender for
  // the bright ones).
  Set(27, 0.0);
  Set(28, 0.5);
  struct Case {
    double v, invert, target;
  } cases[] = {{0.6, 0, 0.15}, {0.6, 1, -0.15}, {3.0, 0, 0.25}, {-3.0, 0, -0.25}, {1e30, 1, -0.25}};
  for (const Case& c : cases) {
    Set(29, c.invert);
    Set(26, c.v);
    EXPECT_EQ(z->paramValues[26], static_cast<float>(c.v));
    EXPECT_NEAR(e->targetFeedbackGain, c.target, 1e-7) << c.v;
  }
}

TEST_F(GlobalParams, MasterSectionAndGlobalValuesInEveryProgram) {
  e->voices[9].pitch = 60.0f;
  Set(63, 0.3);
  Set(62, 0.75);
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    ASSERT_EQ(z->programs[p].values[63], 0.3f) << p;
    ASSERT_EQ(z->programs[p].values[62], 0.75f) << p;
  }
  EXPECT_NEAR(e->targetOutputGain, 0.224 * 0.3, 1e-7);
  EXPECT_EQ(e->rampCount, 882);
  EXPECT_FLOAT_EQ(e->outputGainStep, (e->targetOutputGain - e->outputGain) / 882.0f);
  EXPECT_NEAR(e->masterTune, 0.35, 1e-6);
  Set(65, 0.0);
  EXPECT_FLOAT_EQ(e->pitchBend, -2.0f);
  EXPECT_NEAR(e->tuneOffset, -1.65, 1e-6);
  const Z8Voice& voice = e->voices[9];
  EXPECT_TRUE(Near(voice.oscAHz, NoteHz(voice.pitch + e->oscACoarse - 1.65 + voice.analogOscA)));
  Set(64, 0.5);
  EXPECT_FLOAT_EQ(e->modWheel, 2.5f);
  Set(67, 0.7);
  EXPECT_EQ(e->refToneOn, 1);
}

TEST_F(GlobalParams, RampLengthIsAtLeastOneSample) {
  // A rate so low that a ramp would last less than a sample is refused, so the ramp keeps the
  // length of the rate in force and its step stays finite.
  z->setSampleRate(48000.0f);
  z->setSampleRate(10.0f);
  Set(63, 0.8);
  EXPECT_EQ(e->rampCount, 960);
  EXPECT_TRUE(std::isfinite(e->outputGainStep));
  EXPECT_FLOAT_EQ(e->outputGainStep, (e->targetOutputGain - e->outputGain) / 960.0f);
  z->setSampleRate(1000.0f);  // the lowest rate taken: 20 samples
  Set(63, 0.5);
  EXPECT_EQ(e->rampCount, 20);
}

TEST_F(GlobalParams, VoiceCountClamps) {
  struct Case {
    double value;
    int32_t voices;
  } cases[] = {{0.3, 1},   {40.0, 32}, {5.9, 5},   {1.0, 1},
               {32.0, 32}, {-7.0, 1},  {1e30, 32}, {2.0, 2}};
  for (const Case& c : cases) {
    Set(68, c.value);
    EXPECT_EQ(z->numVoices, c.voices) << c.value;
  }
}

TEST_F(GlobalParams, NoteClassTuningRetunesTheVoicesOfThatClass) {
  Set(68, 5.0);
  Set(54, 0.0);
  z->NoteOn(61, 100);
  z->NoteOn(73, 100);
  z->NoteOn(62, 100);
  z->SetNoteClassTuning(1, -0.3f);
  for (const Z8Voice& voice : e->voices) {
    if (voice.note == 61.0f || voice.note == 73.0f) {
      EXPECT_FLOAT_EQ(voice.pitch, voice.note - 0.3f);
      EXPECT_TRUE(Near(voice.oscAHz, NoteHz(voice.oscAOffset + voice.note - 0.3)));
    }
    if (voice.note == 62.0f) {
      EXPECT_EQ(voice.pitch, 62.0f);
    }
  }
  // Non-finite offsets and classes outside 0..11 are refused.
  z->SetNoteClassTuning(1, std::numeric_limits<float>::quiet_NaN());
  z->SetNoteClassTuning(12, 1.0f);
  z->SetNoteClassTuning(-1, 1.0f);
  EXPECT_EQ(e->noteClassTuning[1], -0.3f);

  // In unison the glide target follows when the unison note is of that class.
  Set(54, 1.0);
  z->SetNoteClassTuning(2, 0.5f);
  EXPECT_FLOAT_EQ(e->glideTarget, 62.5f);
}

TEST_F(GlobalParams, ReleasedNotesBelowZeroHaveAPitchClassToo) {
  Set(68, 5.0);
  Set(54, 0.0);
  z->AllNotesOff();
  z->NoteOn(61, 100);
  z->NoteOff(61, 0);
  z->AllNotesOff();  // the record now carries the released note, -361
  const Z8Voice& voice = e->voices[0];
  ASSERT_EQ(voice.note, -361.0f);
  z->SetNoteClassTuning(11, 0.5f);  // -361 is a B, like 11
  EXPECT_FLOAT_EQ(voice.pitch, -360.5f);
}

}  // namespace
