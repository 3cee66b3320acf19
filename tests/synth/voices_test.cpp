// Voice allocation: which voice takes a note, the ring order, the pedals in both orders,
// unison legato and its fall-back, voice counts and all notes off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/synth_fixture.h"

namespace {

enum class Op { kOn, kOff, kSustain, kSostenuto };

struct Step {
  Op op;
  int32_t value;   // note or pedal value
  int32_t expect;  // for kOn: the voice that takes the note (-1: not checked)
};

class Voices : public ::testing::Test {
 protected:
  void SetUp() override {
    e = z->engine;
    z->SetParameter(54, 0.0f);  // unison off
    z->SetParameter(60, 0.0f);  // velocity off
    z->SetParameter(kParamVoices, 5.0f);
    z->Suspend();
    at.listener.keys.clear();
    at.listener.keysCleared = 0;
  }

  int32_t VoiceOf(int32_t note) const {
    for (int32_t k = 0; k < z->numVoices; ++k) {
      if (z->voiceNote[k] == note) return k;
    }
    return -1;
  }

  // The ring holds every voice once; the free segment (head .. freeTail) holds only voices
  // without a note, the rest only voices with one.
  void ExpectRingInvariant(const std::string& where) const {
    std::vector<int32_t> order = synthtest::RingOrder(*z);
    ASSERT_EQ(order.size(), static_cast<size_t>(z->numVoices)) << where;
    bool inFree = z->freeTail != -1;
    for (int32_t k : order) {
      if (inFree) {
        EXPECT_LE(z->voiceNote[k], -300) << where << " voice " << k;
      } else {
        EXPECT_GE(z->voiceNote[k], 0) << where << " voice " << k;
      }
      if (k == z->freeTail) inFree = false;
    }
  }

  void Run(const std::vector<Step>& steps, const std::string& name) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      const std::string where = name + " step " + std::to_string(i);
      switch (s.op) {
        case Op::kOn:
          z->NoteOn(s.value, 100);
          if (s.expect >= 0) {
            EXPECT_EQ(VoiceOf(s.value), s.expect) << where;
          }
          break;
        case Op::kOff:
          z->NoteOff(s.value, 0);
          break;
        case Op::kSustain:
          z->SustainPedal(s.value);
          break;
        case Op::kSostenuto:
          z->SostenutoPedal(s.value);
          break;
      }
      ExpectRingInvariant(where);
    }
  }

  bool Sounding(int32_t k) const { return e->voices[k].ampStage != 2 && z->voiceNote[k] >= 0; }
  bool Released(int32_t k) const {
    return e->voices[k].ampStage == 2 && e->voices[k].gate == 0.0f && z->voiceNote[k] <= -300;
  }

  synthtest::SynthAt at;
  Z8Synth* z = &at.synth;
  synthtest::RecordingListener& link = at.listener;
  Z8EngineState* e = nullptr;
};

TEST_F(Voices, AllocationSequences) {
  struct Sequence {
    std::string name;
    std::vector<Step> steps;
  } sequences[] = {
      {"released longest ago first",
       {{Op::kOn, 60, 0},
        {Op::kOn, 62, 1},
        {Op::kOn, 64, 2},
        {Op::kOff, 62, -1},
        {Op::kOn, 65, 3},
        {Op::kOn, 62, 1}}},
      {"steal the oldest",
       {{Op::kOn, 60, 0},
        {Op::kOn, 61, 1},
        {Op::kOn, 62, 2},
        {Op::kOn, 63, 3},
        {Op::kOn, 64, 4},
        {Op::kOn, 70, 0},
        {Op::kOn, 71, 1},
        {Op::kOff, 63, -1},
        {Op::kOn, 72, 3}}},
      {"the same note takes its voice again",
       {{Op::kOn, 60, 0},
        {Op::kOff, 60, -1},
        {Op::kOn, 62, 1},
        {Op::kOn, 60, 0},
        {Op::kOn, 62, 1},  // again while held
        {Op::kOff, 62, -1},
        {Op::kOff, 60, -1},
        {Op::kOn, 64, 2},
        {Op::kOn, 65, 3},
        {Op::kOn, 66, 4},
        {Op::kOn, 67, 1},  // free longest: 62's voice, let go before 60's
        {Op::kOn, 68, 0}}},
  };
  for (const Sequence& s : sequences) {
    z->AllNotesOff();
    Run(s.steps, s.name);
  }
}

TEST_F(Voices, StealingTurnsTheOldKeyOff) {
  for (int32_t n = 60; n < 65; ++n) z->NoteOn(n, 100);
  link.keys.clear();
  z->NoteOn(70, 100);
  EXPECT_EQ(link.keys, (std::vector<std::string>{"-60", "+70"}));
  EXPECT_EQ(VoiceOf(60), -1);
}

TEST_F(Voices, PedalsInBothOrders) {
  constexpr int32_t kDown = 127, kUp = 0;
  // After each step: does note 60's voice still sound?
  struct PedalStep {
    Op op;
    int32_t value;
    bool sounding;
  };
  struct Sequence {
    std::string name;
    std::vector<PedalStep> steps;
  } sequences[] = {
      {"sustain",
       {{Op::kOn, 60, true},
        {Op::kSustain, kDown, true},
        {Op::kOff, 60, true},
        {Op::kSustain, kUp, false}}},
      {"played again while sustained",
       {{Op::kOn, 60, true},
        {Op::kSustain, kDown, true},
        {Op::kOff, 60, true},
        {Op::kOn, 60, true},
        {Op::kOff, 60, true},
        {Op::kSustain, kUp, false}}},
      {"both, sustain up first",
       {{Op::kOn, 60, true},
        {Op::kSostenuto, kDown, true},
        {Op::kSustain, kDown, true},
        {Op::kOff, 60, true},
        {Op::kSustain, kUp, true},
        {Op::kSostenuto, kUp, false}}},
      {"both, sostenuto up first",
       {{Op::kOn, 60, true},
        {Op::kSostenuto, kDown, true},
        {Op::kSustain, kDown, true},
        {Op::kOff, 60, true},
        {Op::kSostenuto, kUp, true},
        {Op::kSustain, kUp, false}}},
      {"sostenuto up leaves a pressed key alone",
       {{Op::kOn, 60, true},
        {Op::kSostenuto, kDown, true},
        {Op::kSostenuto, kUp, true},
        {Op::kOff, 60, false}}},
      {"key held through both pedals",
       {{Op::kOn, 60, true},
        {Op::kSustain, kDown, true},
        {Op::kSostenuto, kDown, true},
        {Op::kSustain, kUp, true},
        {Op::kSostenuto, kUp, true},
        {Op::kOff, 60, false}}},
      {"sostenuto catches only keys down when pressed",
       {{Op::kSostenuto, kDown, false},
        {Op::kOn, 60, true},
        {Op::kOff, 60, false},
        {Op::kSostenuto, kUp, false}}},
      {"pedals first, then the key",
       {{Op::kSustain, kDown, false},
        {Op::kOn, 60, true},
        {Op::kSostenuto, kDown, true},
        {Op::kOff, 60, true},
        {Op::kSustain, kUp, true},
        {Op::kSostenuto, kUp, false}}},
  };
  for (const Sequence& s : sequences) {
    z->AllNotesOff();
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const PedalStep& st = s.steps[i];
      Run({{st.op, st.value, -1}}, s.name);
      const std::string where = s.name + " step " + std::to_string(i);
      if (st.sounding) {
        EXPECT_TRUE(Sounding(0)) << where;
      } else if (z->voiceNote[0] != -300) {  // -300: the voice never played
        EXPECT_TRUE(Released(0)) << where;
      }
    }
    EXPECT_EQ(z->sustainPedal, 0) << s.name;
  }
}

TEST_F(Voices, VelocityScalesThePeaks) {
  z->SetParameter(60, 1.0f);
  z->SetParameter(55, 0.3f);
  z->SetParameter(18, 0.3f);
  z->NoteOn(60, 100);
  const Z8Voice& v = e->voices[0];
  const double x = 100.0 / 128.0 - 0.5;
  EXPECT_FLOAT_EQ(v.ampPeak, static_cast<float>(0.8 * x + 0.5));
  EXPECT_FLOAT_EQ(v.filterEnvPeak, static_cast<float>(0.55 * x + 0.5));
  EXPECT_FLOAT_EQ(v.ampAttackStep, e->ampAttackStep * v.ampPeak);
  EXPECT_FLOAT_EQ(v.filterEnvAttackStep, e->filterAttackStep * v.filterEnvPeak);
  EXPECT_EQ(v.ampStage, 0);
  EXPECT_EQ(v.gate, 100.0f);
  EXPECT_EQ(v.active, 1);
  EXPECT_FLOAT_EQ(v.pitch, 60.0f);
  EXPECT_TRUE(synthtest::Near(v.oscAHz, synthtest::NoteHz(60.0 + v.oscAOffset)));
}

TEST_F(Voices, AVoiceLouderThanTheNewPeakDecaysFromWhereItIs) {
  z->SetParameter(57, 0.5f);
  z->NoteOn(60, 100);
  z->NoteOff(60, 0);
  Z8Voice& v = e->voices[0];
  v.ampLevel = 0.9f;
  v.filterEnvLevel = 0.8f;
  z->NoteOn(60, 100);
  EXPECT_EQ(v.ampStage, 1);
  EXPECT_EQ(v.ampPeak, 0.9f);
  EXPECT_NEAR(v.ampTarget, (0.02 + 0.9) * 0.475 - 0.02, 1e-6);
  EXPECT_NEAR(v.ampRemainder, 0.9 - v.ampTarget, 1e-6);
  EXPECT_EQ(v.filterEnvStage, 1);
  EXPECT_EQ(v.filterEnvPeak, 0.8f);
}

TEST_F(Voices, UnisonLegatoFallsBackAndReleasesLast) {
  z->SetParameter(54, 1.0f);
  z->NoteOn(60, 100);
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(e->voices[k].active, 1) << k;
  z->NoteOn(64, 100);
  EXPECT_EQ(e->unisonNote, 64.0f);
  EXPECT_EQ(e->glideTarget, 64.0f);
  link.keys.clear();
  z->NoteOff(64, 0);
  EXPECT_EQ(e->unisonNote, 60.0f);
  EXPECT_EQ(e->glideTarget, 60.0f);
  EXPECT_EQ(z->lastUnisonNote, 60);
  EXPECT_EQ(link.keys, (std::vector<std::string>{"-64", "+60"}));
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(e->voices[k].pitch, 60.0f) << k;
    EXPECT_NE(e->voices[k].ampStage, 2) << k;
  }
  z->NoteOff(60, 0);
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(e->voices[k].ampStage, 2) << k;
}

TEST_F(Voices, UnisonFallBackPrefersTheNearestNoteAndTheLowerVoiceOnATie) {
  struct Case {
    std::vector<int32_t> held;  // in playing order; the last one sounds
    float fallBack;
  } cases[] = {
      {{60, 68, 64}, 60.0f},  // tie: 60 is on the lower voice
      {{68, 60, 64}, 68.0f},  // tie: 68 is on the lower voice
      {{60, 70, 62}, 60.0f}, {{70, 60, 62}, 60.0f}, {{50, 57, 51, 52}, 51.0f},
  };
  for (const Case& c : cases) {
    z->AllNotesOff();
    z->SetParameter(54, 1.0f);
    for (int32_t n : c.held) z->NoteOn(n, 100);
    z->NoteOff(c.held.back(), 0);
    EXPECT_EQ(e->unisonNote, c.fallBack) << c.held.back();
    EXPECT_EQ(e->glideTarget, c.fallBack);
  }
  // Letting go of a key that is not sounding changes nothing.
  z->AllNotesOff();
  z->NoteOn(60, 100);
  z->NoteOn(64, 100);
  z->NoteOff(60, 0);
  EXPECT_EQ(e->unisonNote, 64.0f);
  EXPECT_NE(e->voices[0].ampStage, 2);
}

TEST_F(Voices, VoiceCounts) {
  struct Case {
    int32_t count, voices;
  } cases[] = {{0, 1}, {1, 1}, {32, 32}, {40, 32}, {5, 5}};
  for (const Case& c : cases) {
    z->AllNotesOff();
    z->SetNumVoices(c.count);
    ASSERT_EQ(z->numVoices, c.voices) << c.count;
    ExpectRingInvariant("count " + std::to_string(c.count));
    // Every voice takes one note, then the next note steals the first.
    for (int32_t k = 0; k < c.voices; ++k) {
      z->NoteOn(40 + k, 100);
      EXPECT_EQ(VoiceOf(40 + k), k) << c.count;
    }
    z->NoteOn(100, 100);
    EXPECT_EQ(VoiceOf(100), 0) << c.count;
    ExpectRingInvariant("count " + std::to_string(c.count));
  }
  // A negative count is ignored; the same count keeps the notes sounding.
  z->SetNumVoices(-3);
  EXPECT_EQ(z->numVoices, 5);
  z->SetNumVoices(5);
  EXPECT_EQ(VoiceOf(100), 0);
  EXPECT_TRUE(Sounding(0));
}

TEST_F(Voices, AllNotesOffRebuildsTheRing) {
  Run({{Op::kOn, 60, 0},
       {Op::kOn, 62, 1},
       {Op::kOn, 64, 2},
       {Op::kOff, 62, -1},
       {Op::kOn, 65, 3},
       {Op::kSustain, 127, -1}},
      "before");
  z->AllNotesOff();
  EXPECT_EQ(synthtest::RingOrder(*z), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(z->ringHead, 0);
  EXPECT_EQ(z->freeTail, 4);
  EXPECT_EQ(z->sustainPedal, 0);
  EXPECT_EQ(link.keysCleared, 1);
  for (int32_t k = 0; k < kMaxVoices; ++k) {
    EXPECT_EQ(z->voiceNote[k], -300);
    EXPECT_EQ(e->voices[k].gate, 0.0f);
  }
  Run({{Op::kOn, 70, 0}, {Op::kOn, 71, 1}, {Op::kOn, 72, 2}}, "after");
}

}  // namespace
