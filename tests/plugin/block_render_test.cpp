// The block renderer: block-size independence, event timing, the control tick's first sample,
// ramp lengths, delay taps and weights, the MIDI indicator, the accumulating call, bad input
// samples and host tempos, the floating-point state, and a golden render.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "plugin/render_fixture.h"

namespace {

using z8render::Stereo;
using z8render::TimedMessage;

const std::vector<TimedMessage> kPhrase = {
    {0, 0x90, 60, 100},    {0, 0x90, 64, 90},      {7, 0x90, 67, 80},     {63, 0xB0, 1, 90},
    {64, 0xE0, 0, 80},     {1023, 0x90, 72, 127},  {1024, 0xB0, 71, 30},  {2000, 0x80, 64, 0},
    {3001, 0xB0, 116, 90}, {5000, 0x90, 60, 0},    {6143, 0xE0, 0, 64},   {9000, 0x80, 67, 0},
    {9000, 0x80, 72, 0},   {12000, 0xB0, 64, 127}, {12001, 0x90, 48, 70}, {15000, 0x80, 48, 0},
    {18000, 0xB0, 64, 0},
};

TEST(BlockRender, SameOutputWhateverTheBlockSize) {
  Stereo reference;
  for (int32_t block : {1024, 1, 7, 64}) {
    auto z = z8render::MakeAt(44100.0f);
    z8render::ApplyWorstCase(*z);
    const Stereo out = z8render::Render(*z, 20000, block, kPhrase);
    if (block == 1024) {
      reference = out;
      continue;
    }
    ASSERT_EQ(0, std::memcmp(out.left.data(), reference.left.data(), 20000 * sizeof(float)))
        << "block " << block;
    ASSERT_EQ(0, std::memcmp(out.right.data(), reference.right.data(), 20000 * sizeof(float)))
        << "block " << block;
  }
}

// Index of the first sample that is not exactly 0, or -1.
int32_t FirstSound(const std::vector<float>& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != 0.0f) return static_cast<int32_t>(i);
  }
  return -1;
}

TEST(BlockRender, EventsActAtTheirFrameAndNoneIsLost) {
  // The event switches the reference tone on; it sounds from the sample of the event's frame.
  const struct {
    int32_t deltaFrames;
    int32_t firstSound;  // in a block of 64
  } cases[] = {{0, 0}, {5, 5}, {63, 63}, {64, 63}, {1000, 63}, {-3, 0}};
  for (const auto& c : cases) {
    auto z = z8render::MakeAt(44100.0f);
    z8render::ApplyPlainSaw(*z);
    z8render::Render(*z, 2000, 500, {});  // gain ramps done, silence
    VstMidiEvent cc{};
    cc.type = kVstMidiType;
    cc.byteSize = kVstMidiEventByteSize;
    cc.deltaFrames = c.deltaFrames;
    cc.midiData[0] = static_cast<char>(0xB0);
    cc.midiData[1] = 89;
    cc.midiData[2] = 127;
    struct {
      int32_t numEvents;
      intptr_t reserved;
      VstEvent* events[1];
    } list = {1, 0, {reinterpret_cast<VstEvent*>(&cc)}};
    z->processEvents(reinterpret_cast<VstEvents*>(&list));
    std::vector<float> left(64), right(64), in(64, 0.0f);
    float* inputs[1] = {in.data()};
    float* outputs[2] = {left.data(), right.data()};
    z->processReplacing(inputs, outputs, 64);
    EXPECT_EQ(FirstSound(left), c.firstSound) << "frame " << c.deltaFrames;
  }
}

TEST(BlockRender, NoteOffBeyondTheBlockStillReleases) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  // The note-off says frame 100 in a block of 64: it is handled before the block's last sample.
  VstMidiEvent on{}, off{};
  for (VstMidiEvent* e : {&on, &off}) {
    e->type = kVstMidiType;
    e->byteSize = kVstMidiEventByteSize;
  }
  on.midiData[0] = static_cast<char>(0x90);
  on.midiData[1] = 60;
  on.midiData[2] = 100;
  off.deltaFrames = 100;
  off.midiData[0] = static_cast<char>(0x80);
  off.midiData[1] = 60;
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
  } list = {2, 0, {reinterpret_cast<VstEvent*>(&on), reinterpret_cast<VstEvent*>(&off)}};
  z->processEvents(reinterpret_cast<VstEvents*>(&list));
  std::vector<float> left(64), right(64);
  float* outputs[2] = {left.data(), right.data()};
  z->processReplacing(nullptr, outputs, 64);
  int32_t releasing = 0;
  for (int32_t k = 0; k < z->numVoices; ++k) {
    const Z8Voice& v = z->engine->voices[k];
    releasing += v.active != 0 && v.ampStage == 2;
  }
  EXPECT_EQ(releasing, 1);
}

// An event list holding one note-on of note 60, as a host hands it over.
struct NoteOnList {
  NoteOnList() {
    on.type = kVstMidiType;
    on.byteSize = kVstMidiEventByteSize;
    on.midiData[0] = static_cast<char>(0x90);
    on.midiData[1] = 60;
    on.midiData[2] = 100;
  }
  VstMidiEvent on{};
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[1];
  } list = {1, 0, {reinterpret_cast<VstEvent*>(&on)}};
};

TEST(BlockRender, BlockOfNoFramesStillHandlesItsEvents) {
  auto z = z8render::MakeScripted();
  z8render::ApplyPlainSaw(*z);
  NoteOnList note;
  auto& list = note.list;
  z->processEvents(reinterpret_cast<VstEvents*>(&list));
  z->SendMidiOut(0xB0, 20, 5);
  z->processReplacing(nullptr, nullptr, 0);
  int32_t holding = 0;
  for (int32_t k = 0; k < z->numVoices; ++k) holding += z->voiceNote[k] == 60;
  EXPECT_EQ(holding, 1);
  EXPECT_EQ(z8render::gHost.sent.size(), 1u) << "the outgoing queue is flushed too";
  EXPECT_EQ(z->midiInEvents, nullptr);
}

// The same through the host's entries: a block of no frames reaches the plug-in and ends the
// life of the host's event list, so a host that reuses the list's memory afterwards plays
// nothing from it.
TEST(BlockRender, BlockOfNoFramesFromTheHostEndsItsEventList) {
  auto z = z8render::MakeScripted();
  z8render::ApplyPlainSaw(*z);
  AEffect* effect = z->getAeffect();
  NoteOnList note;
  auto& list = note.list;
  float in[64] = {}, left[64], right[64];
  float* inputs[1] = {in};
  float* outputs[2] = {left, right};
  effect->dispatcher(effect, effProcessEvents, 0, 0, &list, 0.0f);
  z->SendMidiOut(0xB0, 20, 5);
  effect->processReplacing(effect, inputs, outputs, 0);
  EXPECT_EQ(z8render::gHost.sent.size(), 1u) << "the outgoing queue is flushed";
  note.on.midiData[1] = 72;  // the host has reused its list
  effect->processReplacing(effect, inputs, outputs, 64);
  int32_t held60 = 0, held72 = 0;
  for (int32_t k = 0; k < z->numVoices; ++k) {
    held60 += z->voiceNote[k] == 60;
    held72 += z->voiceNote[k] == 72;
  }
  EXPECT_EQ(held60, 1);
  EXPECT_EQ(held72, 0);
}

// A block whose input buffers are missing renders through both entries as one with a silent
// input: its note plays, its outgoing MIDI is sent and its event list ends with the block.
TEST(BlockRender, BlockWithoutInputBuffersRendersAsSilentInput) {
  float* noChannel[1] = {nullptr};
  const struct {
    const char* name;
    float** inputs;
    bool replacing;
  } cases[] = {{"no inputs", nullptr, true},
               {"no input 0", noChannel, true},
               {"adding, no inputs", nullptr, false},
               {"adding, no input 0", noChannel, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> rendered[2];  // with a silent input, then without input buffers
    for (int32_t missing = 0; missing < 2; ++missing) {
      auto z = z8render::MakeScripted();
      z8render::ApplyPlainSaw(*z);
      AEffect* effect = z->getAeffect();
      NoteOnList note;
      float in[64] = {}, left[64] = {}, right[64] = {};
      float* inputs[1] = {in};
      float* outputs[2] = {left, right};
      float** given = missing ? c.inputs : inputs;
      for (int32_t block = 0; block < 2; ++block) {
        if (block == 0) effect->dispatcher(effect, effProcessEvents, 0, 0, &note.list, 0.0f);
        if (block == 0) z->SendMidiOut(0xB0, 20, 5);
        if (c.replacing)
          effect->processReplacing(effect, given, outputs, 64);
        else
          effect->process(effect, given, outputs, 64);
        EXPECT_EQ(z->midiInEvents, nullptr);
        rendered[missing].insert(rendered[missing].end(), left, left + 64);
        rendered[missing].insert(rendered[missing].end(), right, right + 64);
      }
      EXPECT_EQ(z8render::gHost.sent.size(), 1u) << "the outgoing MIDI is sent";
    }
    float peak = 0.0f;
    for (float v : rendered[0]) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f) << "the note plays";
    EXPECT_EQ(rendered[1], rendered[0]);
  }
}

TEST(BlockRender, FirstTickAtSample100ThenEvery44) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  Z8Voice& v = z->engine->voices[0];
  z8render::Render(*z, 1, 1, {TimedMessage{0, 0x90, 69, 100}});
  v.cutoffHz = 0.0f;  // only the tick writes it
  z8render::Render(*z, 98, 7, {});
  EXPECT_EQ(v.cutoffHz, 0.0f) << "no tick in the first 99 samples";
  z8render::Render(*z, 1, 1, {});
  EXPECT_GT(v.cutoffHz, 0.0f) << "tick at the 100th sample";
  v.cutoffHz = 0.0f;
  z8render::Render(*z, 43, 5, {});
  EXPECT_EQ(v.cutoffHz, 0.0f);
  z8render::Render(*z, 1, 1, {});
  EXPECT_GT(v.cutoffHz, 0.0f) << "44 samples later";
}

TEST(BlockRender, GainRampsLastTwentyMilliseconds) {
  for (float rate : {44100.0f, 48000.0f}) {
    auto z = z8render::MakeAt(rate);
    z8render::ApplyPlainSaw(*z);
    z8render::Render(*z, 4000, 256, {});
    z->setParameter(63, 1.0f);
    const int32_t length = static_cast<int32_t>(0.02f * rate);
    EXPECT_EQ(z->engine->rampCount, length);
    z8render::Render(*z, length - 1, 100, {});
    EXPECT_EQ(z->engine->rampCount, 1);
    // A linear ramp from the volume 0.5 (0.112) to 1.0 (0.224): one step to go.
    EXPECT_NEAR(z->engine->outputGain, 0.224f - 0.112f / length, 2e-5f);
    z8render::Render(*z, 1, 1, {});
    EXPECT_EQ(z->engine->rampCount, 0);
    EXPECT_NEAR(z->engine->outputGain, 0.224f, 1e-5f);
    const float settled = z->engine->outputGain;
    z8render::Render(*z, 100, 100, {});
    EXPECT_EQ(z->engine->outputGain, settled);
  }
}

// A plug-in whose bus is the delay alone (no dry signal, no feedback, no filtering, no tick
// re-aiming the taps), its taps at `delays` and its line holding each position's index, with
// the write at 1000.
std::unique_ptr<Z8> MakeDelayProbe(const float (&delays)[4]) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  z8render::Render(*z, 2000, 500, {});  // ramps settled, no voice sounds
  Z8EngineState& e = *z->engine;
  e.delayOn = 1;
  e.dryGain = 0.0f;
  e.wetGain = 1.0f;
  e.outputGain = 1.0f;
  e.feedbackGain = 0.0f;
  e.rampCount = 0;
  e.delayHighPassCoef = 0.0f;
  e.delayHighPassState = 0.0f;
  e.delayLowPassCoef = 1.0f;
  e.controlCounter = 1000;
  for (int k = 0; k < 4; ++k) {
    e.tapDelay[k] = delays[k];
    e.tapDelayStep[k] = 0.0f;
  }
  for (int32_t i = 0; i < kDelayLineLength; ++i) z->delayLine[i] = static_cast<float>(i);
  e.delayWriteIndex = 1000;
  return z;
}

TEST(BlockRender, DelayTapsReadTheirPositionsAndMixIntoTheChannels) {
  auto z = MakeDelayProbe({0.5f, 20.5f, 30.25f, 40.0f});
  const Stereo out = z8render::Render(*z, 1, 1, {});
  // The sample just written is the filtered bus, about 0; older samples hold their index.
  const float t0 = 0.0f + (999.0f - 0.0f) * 0.5f;  // below one sample: the new sample and 999
  const float t1 = 1000.0f - 20.5f;
  const float t2 = 1000.0f - 30.25f;
  const float t3 = 1000.0f - 40.0f;
  EXPECT_NEAR(out.left[0], 0.75f * t0 + 0.25f * t1 + t2, 1e-3f);
  EXPECT_NEAR(out.right[0], 0.25f * t0 + 0.75f * t1 + t3, 1e-3f);
  EXPECT_NEAR(z->engine->delayTapSum, t0 + t1 + t2 + t3, 1e-3f);
  EXPECT_EQ(z->engine->delayWriteIndex, 1001);
}

// A delay that is no finite number inside the line reads the sample just written, unweighted;
// one inside it, also below 0 or just short of the line's length, reads where it points.
TEST(BlockRender, DelayTapsOutsideTheLineReadTheNewSample) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float length = static_cast<float>(kDelayLineLength);
  const struct {
    float delays[4];
    float taps[4];  // 0 stands for the sample just written
  } cases[] = {
      {{nan, inf, -inf, length}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {{-length, 1.0e9f, -1.0e9f, 2.0f}, {0.0f, 0.0f, 0.0f, 998.0f}},
      {{-2.5f, length - 0.5f, -length + 1.0f, 1.0f},
       {1002.0f + 0.5f, 1001.0f + (0.0f - 1001.0f) * 0.5f, 999.0f, 999.0f}},
  };
  for (const auto& c : cases) {
    auto z = MakeDelayProbe(c.delays);
    z8render::Render(*z, 1, 1, {});
    const float* t = c.taps;
    EXPECT_NEAR(z->engine->delayTapSum, t[0] + t[1] + t[2] + t[3], 1e-3f) << c.delays[0];
    EXPECT_TRUE(std::isfinite(z->engine->delayTapSum));
  }
}

TEST(BlockRender, TickAimsEachTapAtItsTriangleModulatedTarget) {
  const struct {
    float phase, advance;
    float newPhase, m;
  } cases[] = {{0.5f, 0.2f, 0.7f, 0.7f},
               {0.9f, 0.2f, 1.1f, 0.9f},
               {2.9f, 0.2f, 3.1f, -0.9f},
               {2.95f, 0.1f, 3.05f, -0.95f},
               {-0.5f, 0.2f, -0.3f, -0.3f}};
  for (int32_t sync : {0, 1}) {
    for (const auto& c : cases) {
      auto z = z8render::MakeAt(44100.0f);
      z8render::Render(*z, 100, 100, {});  // the first tick has passed
      Z8EngineState& e = *z->engine;
      e.delayOn = 1;
      e.delayModSync = sync;
      e.delayDepth = 10.0f;
      e.controlCounter = 1;  // the next sample ticks
      for (int k = 0; k < 4; ++k) {
        e.tapModPhase[k] = c.phase;
        e.tapModRate[k] = c.advance / (176 * e.secondsPerSample) * (sync ? (k == 0 ? 1 : 0) : 1);
        e.tapBase[k] = 100.0f * (k + 1);
        e.tapDelay[k] = 100.0f * (k + 1) - 2.0f;
      }
      z8render::Render(*z, 1, 1, {});
      // The fold keeps the phase in -1..3: a phase above 3 comes back as phase - 4.
      const float folded = c.newPhase > 3.0f ? c.newPhase - 4.0f : c.newPhase;
      const float m = c.m;
      EXPECT_NEAR(e.tapModPhase[0], folded, 1e-5f) << c.phase;
      for (int k = 0; k < 4; ++k) {
        const float expected = (m * 10.0f + 2.0f) * e.secondsPerSample * 25;
        EXPECT_NEAR(e.tapDelayStep[k], expected, 1e-7f) << c.phase << " tap " << k;
      }
      if (sync) {
        EXPECT_EQ(e.tapModPhase[1], c.phase) << "synced taps keep their own phase";
      }
    }
  }
}

TEST(BlockRender, DelayOffGivesTheSameDryOutputOnBothChannels) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  const Stereo out = z8render::Render(*z, 4000, 256, {TimedMessage{0, 0x90, 60, 100}});
  EXPECT_EQ(out.left, out.right);
  EXPECT_NE(FirstSound(out.left), -1);
}

class CountingLink : public Z8EditorLink {
 public:
  void ParameterChanged(int32_t, float) override {}
  void PostUpdate() override {}
  void KeyDisplay(int32_t, bool) override {}
  void SetMidiLed(bool on) override { (on ? ledOn : ledOff) += 1; }
  void ReleaseAllKeys() override {}
  void ShowAbout(bool) override {}
  void Enlarge() override {}
  int ledOn = 0;
  int ledOff = 0;
};

TEST(BlockRender, MidiLightGoesOffAfterAFifthOfASecondOfBlocks) {
  auto z = z8render::MakeAt(44100.0f);
  CountingLink link;
  z->SetEditorLink(&link);
  z8render::Render(*z, 512, 512, {TimedMessage{3, 0xB0, 121, 0}});
  EXPECT_EQ(link.ledOn, 1);
  EXPECT_EQ(z->midiLedCountdown, 6615 - 512);  // trunc(0.15 * 44100), less one block
  // 6615 samples run out in the 13th block of 512.
  for (int block = 2; block <= 12; ++block) z8render::Render(*z, 512, 512, {});
  EXPECT_EQ(link.ledOff, 0);
  z8render::Render(*z, 512, 512, {});
  EXPECT_EQ(link.ledOff, 1);
  z8render::Render(*z, 512, 512, {});
  EXPECT_EQ(link.ledOff, 1);
  z->SetEditorLink(nullptr);
}

TEST(BlockRender, AccumulatingCallAddsEveryFrame) {
  const int32_t frames = 20000;
  auto a = z8render::MakeAt(44100.0f);
  auto b = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*a);
  z8render::ApplyPlainSaw(*b);
  for (Z8* z : {a.get(), b.get()}) z->PostUiMidi(0x90, 57, 100);
  std::vector<float> in(frames, 0.0f), l1(frames), r1(frames), l2(frames, 1.0f), r2(frames, -1.0f);
  float* inputs[1] = {in.data()};
  float* replaced[2] = {l1.data(), r1.data()};
  float* added[2] = {l2.data(), r2.data()};
  a->processReplacing(inputs, replaced, frames);
  b->process(inputs, added, frames);
  for (int32_t j = 0; j < frames; ++j) {
    ASSERT_EQ(l2[j], l1[j] + 1.0f) << j;
    ASSERT_EQ(r2[j], r1[j] + -1.0f) << j;
  }
  EXPECT_NE(FirstSound(l1), -1);
}

TEST(BlockRender, NonFiniteInputSamplesCountAsSilence) {
  const int32_t frames = 3000;
  std::vector<float> bad(frames, 0.0f);
  for (int32_t i = 0; i < frames; i += 3) bad[i] = std::nanf("");
  for (int32_t i = 1; i < frames; i += 3) bad[i] = INFINITY;
  for (float extIn : {0.0f, 0.5f}) {
    auto a = z8render::MakeAt(44100.0f);
    auto b = z8render::MakeAt(44100.0f);
    for (Z8* z : {a.get(), b.get()}) {
      z8render::ApplyPlainSaw(*z);
      z->setParameter(13, extIn);
    }
    const std::vector<TimedMessage> note = {{0, 0x90, 60, 100}};
    const Stereo clean = z8render::Render(*a, frames, 128, note);
    const Stereo dirty = z8render::Render(*b, frames, 128, note, bad);
    EXPECT_EQ(clean.left, dirty.left) << "Ext Inp " << extIn;
    for (float s : dirty.left) ASSERT_TRUE(std::isfinite(s));
  }
}

TEST(BlockRender, SetsFlushToZeroAndRestoresTheCallersState) {
  auto z = z8render::MakeScripted();
  z->setParameter(34, 1.0f);  // LFO sync: the render call asks the host for the time
  const unsigned before = _mm_getcsr();
  _mm_setcsr(before & ~0x8040u);
  const unsigned callers = _mm_getcsr();
  z8render::Render(*z, 64, 64, {});
  EXPECT_EQ(_mm_getcsr(), callers);
  ASSERT_FALSE(z8render::gHost.csrSeen.empty());
  EXPECT_EQ(z8render::gHost.csrSeen.back() & 0x8040u, 0x8040u);
  _mm_setcsr(before);
}

TEST(BlockRender, SyncedLfoTakesItsPhaseAndRateFromTheHost) {
  auto z = z8render::MakeScripted();
  z->setParameter(35, 0.6f);  // LfoFreq: one cycle per beat
  z->setParameter(34, 1.0f);
  ASSERT_EQ(z->engine->lfoBeatRate, 1.0f);
  auto& t = z8render::gHost.time;
  z8render::gHost.giveTime = true;
  t.flags = kVstTransportPlaying;
  t.ppqPos = 2.25;
  t.tempo = 120.0;
  z->engine->lfoHalf = 1;  // stale
  z->processReplacing(nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(z->engine->lfoPhase, 0.25f);
  EXPECT_EQ(z->engine->lfoHalf, 0) << "the half follows the new phase";
  EXPECT_FLOAT_EQ(z->engine->lfoRate, 2.0f);
  t.ppqPos = 2.75;
  z->processReplacing(nullptr, nullptr, 0);
  EXPECT_EQ(z->engine->lfoHalf, 1);
}

TEST(BlockRender, AHostTempoThatIsNoNumberAboveZeroIsNoAnswer) {
  for (double tempo : {0.0, -10.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
    auto z = z8render::MakeScripted();
    z8render::ApplyWorstCase(*z);
    z->setParameter(35, 0.6f);
    z->setParameter(34, 1.0f);  // LFO sync
    z->setParameter(33, 1.0f);  // delay sync
    const float rate = z->engine->lfoRate;
    const float time = z->engine->delayTime;
    auto& t = z8render::gHost.time;
    z8render::gHost.giveTime = true;
    t.flags = kVstTransportPlaying;
    t.ppqPos = 1.5;
    t.tempo = tempo;
    const Stereo out = z8render::Render(*z, 4096, 512, {TimedMessage{0, 0x90, 60, 100}});
    EXPECT_EQ(z->engine->lfoRate, rate) << tempo;
    EXPECT_EQ(z->engine->delayTime, time) << tempo;
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s)) << tempo;
  }
}

TEST(BlockRender, ExtremeHostTemposKeepTheDelayInsideItsLine) {
  for (double tempo : {1e-30, 0.001, 1e6, 1e30, 1e300}) {
    auto z = z8render::MakeScripted();
    z8render::ApplyWorstCase(*z);
    z->setParameter(34, 1.0f);
    z->setParameter(33, 1.0f);
    z8render::gHost.giveTime = true;
    z8render::gHost.time.flags = kVstTransportPlaying;
    z8render::gHost.time.ppqPos = 3.0;
    z8render::gHost.time.tempo = tempo;
    const Stereo out = z8render::Render(*z, 4096, 512, {TimedMessage{0, 0x90, 60, 100}});
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(z->engine->tapBase[k], 0.0f) << tempo;
      EXPECT_LE(z->engine->tapBase[k], 131071.0f) << tempo;
    }
    EXPECT_TRUE(std::isfinite(z->engine->lfoRate)) << tempo;
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s)) << tempo;
  }
}

TEST(BlockRender, ZeroLfoIncrementAtItsEdgeStaysFinite) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyWorstCase(*z);
  z8render::Render(*z, 100, 100, {TimedMessage{0, 0x90, 60, 100}});
  Z8EngineState& e = *z->engine;
  e.lfoRate = 0.0f;
  for (int32_t half : {0, 1}) {
    e.lfoHalf = half;
    e.lfoPhase = half == 0 ? 0.5f : 1.0f;  // exactly at the edge
    const Stereo out = z8render::Render(*z, 200, 64, {});
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s)) << half;
  }
}

// Full feedback through the delay with both of its filters at the top: the high-pass lifts the
// top of the band, and the loop must still die away rather than grow, in either polarity.
TEST(BlockRender, FullFeedbackThroughABrightDelayDiesAway) {
  for (float invert : {0.0f, 1.0f}) {
    auto z = z8render::MakeAt(48000.0f);
    z8render::ApplyPlainSaw(*z);
    for (const auto& [index, value] :
         {std::pair{30, 1.0f}, {31, 1.0f}, {26, 1.0f}, {27, 1.0f}, {28, 1.0f}, {29, invert}})
      z->setParameter(index, value);
    const Stereo out =
        z8render::Render(*z, 48000 * 4, 512, {{0, 0x90, 84, 127}, {4800, 0x80, 84, 0}});
    double first = 0.0, last = 0.0;
    for (size_t i = 0; i < out.left.size(); ++i) {
      ASSERT_TRUE(std::isfinite(out.left[i])) << invert << " " << i;
      (i < 48000 ? first : last) =
          std::max(i < 48000 ? first : last, static_cast<double>(std::fabs(out.left[i])));
      if (i == 48000) last = 0.0;
    }
    EXPECT_LT(last, first) << invert;
  }
}

// A fixed phrase through the fixed worst-case patch, on every voice path this processor runs.
// The expected hash is the recorded sound of the instrument: a deliberate change of the sound
// changes it, in the same commit.
TEST(BlockRender, GoldenRender) {
  for (Z8VoicePath path : {Z8VoicePath::kScalar, Z8VoicePath::kSse2, Z8VoicePath::kAvx2}) {
    auto z = z8render::MakeAt(44100.0f);
    if (!z->SelectVoicePath(path)) continue;
    z8render::ApplyWorstCase(*z);
    const Stereo out = z8render::Render(*z, 22050, 256, kPhrase);
    EXPECT_EQ(z8render::HashStereo(out), 0xc4eff062b410dafaull) << static_cast<int>(path);
  }
}

// The bus and the global signals in their less common settings: the reference tone, the external
// input, the accumulating call into a single channel, the delay off, glide; one voice (the scalar
// step) and chords (the bank). Each render is the recorded sound on every voice path.
TEST(BlockRender, GoldenRenderOfTheBusSettings) {
  const std::vector<TimedMessage> phrase = {
      {0, 0x90, 60, 100},   {1500, 0x90, 67, 80}, {1501, 0x90, 72, 90}, {1502, 0x90, 76, 70},
      {4000, 0x80, 67, 0},  {4000, 0x80, 72, 0},  {4001, 0x80, 76, 0},  {4100, 0x90, 48, 110},
      {5200, 0xB0, 1, 100}, {6000, 0x80, 60, 0},  {6000, 0x80, 48, 0},  {6001, 0x90, 84, 100}};
  std::vector<float> input(8000);
  // A sawtooth made without the C library, so that every platform's input is the same.
  for (size_t i = 0; i < input.size(); ++i)
    input[i] = static_cast<float>(static_cast<int32_t>(i % 200) - 100) * 0.01f;
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, float>> settings;
    bool accumulate;
    uint64_t hash;
  } cases[] = {
      {"tone, input, delay", {{67, 1.0f}, {13, 0.6f}}, false, 0x97c1f37d1bf06aa0ull},
      {"tone, no delay, glide", {{67, 1.0f}, {30, 0.0f}, {53, 0.7f}}, false, 0x6791c28f7e35dfebull},
      {"accumulating, left only", {{13, 0.3f}}, true, 0x27a1651ac9ca6cd8ull},
      {"accumulating, tone, no delay", {{67, 1.0f}, {30, 0.0f}}, true, 0xbda2d8aa20b5f560ull},
  };
  for (const auto& c : cases) {
    for (Z8VoicePath path : {Z8VoicePath::kScalar, Z8VoicePath::kSse2, Z8VoicePath::kAvx2}) {
      auto z = z8render::MakeAt(48000.0f);
      if (!z->SelectVoicePath(path)) continue;
      z8render::ApplyWorstCase(*z);
      for (const auto& [index, value] : c.settings) z->setParameter(index, value);
      const int32_t frames = static_cast<int32_t>(input.size());
      Stereo out;
      if (c.accumulate) {
        // Blocks of changing length into the left channel alone, onto what it holds.
        out.left.assign(frames, 0.25f);
        int32_t start = 0;
        for (int32_t block = 1; start < frames; block = block * 3 % 997 + 1) {
          const int32_t n = std::min(block, frames - start);
          for (const TimedMessage& m : phrase) {
            if (m.frame >= start && m.frame < start + n) z->PostUiMidi(m.status, m.data1, m.data2);
          }
          float* inputs[1] = {input.data() + start};
          float* outputs[2] = {out.left.data() + start, nullptr};
          z->process(inputs, outputs, n);
          start += n;
        }
      } else {
        out = z8render::Render(*z, frames, 200, phrase, input);
      }
      EXPECT_EQ(z8render::HashStereo(out), c.hash) << c.name << ", path " << static_cast<int>(path);
    }
  }
}

}  // namespace
