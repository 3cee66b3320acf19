// The synth object without a plug-in: it renders what the host's event list plays, and what it
// must tell the outside (keys, the MIDI light, program changes, bank selects, its own parameter
// changes, all sound off, outgoing MIDI) reaches its listener.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/synth_fixture.h"

namespace {

// A host event list of short messages at frame 0.
struct EventList {
  std::vector<VstMidiEvent> records;
  std::vector<VstEvent*> pointers;
  std::vector<unsigned char> storage;

  explicit EventList(const std::vector<std::vector<uint8_t>>& messages) : records(messages.size()) {
    for (size_t i = 0; i < messages.size(); ++i) {
      records[i].type = kVstMidiType;
      records[i].byteSize = kVstMidiEventByteSize;
      for (size_t b = 0; b < 3; ++b) records[i].midiData[b] = static_cast<char>(messages[i][b]);
    }
    storage.resize(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
      list->events[i] = reinterpret_cast<VstEvent*>(&records[i]);
  }
  VstEvents* Get() { return reinterpret_cast<VstEvents*>(storage.data()); }
};

// Renders one block of `frames` after handing the synth the messages.
std::vector<float> Play(Z8Synth& synth, const std::vector<std::vector<uint8_t>>& messages,
                        int32_t frames) {
  EventList list(messages);
  synth.ReceiveEvents(list.Get());
  std::vector<float> left(frames), right(frames);
  float* outputs[2] = {left.data(), right.data()};
  synth.Render(nullptr, outputs, frames, false);
  return left;
}

TEST(SynthObject, PlaysANoteAndShowsItsKeyWithoutAPlugin) {
  synthtest::SynthAt at;
  for (int32_t i = 0; i < kNumStoredParams; ++i) {
    // Every knob half way, every switch off (no unison, no sync).
    if (i != kParamModWheel && i != kParamPitchBend)
      at.synth.SetParameter(i, ParamIsSwitch(i) ? 0.0f : 0.5f);
  }
  const std::vector<float> out = Play(at.synth, {{0x90, 60, 100}}, 4096);
  double energy = 0.0;
  for (float s : out) {
    ASSERT_TRUE(std::isfinite(s));
    energy += static_cast<double>(s) * s;
  }
  EXPECT_GT(energy, 0.0);
  EXPECT_EQ(at.listener.keys, std::vector<std::string>{"+60"});
  ASSERT_FALSE(at.listener.lights.empty());
  EXPECT_TRUE(at.listener.lights.front());

  Play(at.synth, {{0x80, 60, 0}}, 64);
  EXPECT_EQ(at.listener.keys, (std::vector<std::string>{"+60", "-60"}));
}

TEST(SynthObject, TellsItsListenerWhatActsThroughThePlugIn) {
  synthtest::SynthAt at;
  Play(at.synth,
       {{0xC0, 7, 0},     // program change
        {0xB0, 0, 1},     // bank lock: controller function 0
        {0xB0, 32, 2},    // bank select: controller function 32
        {0xE0, 0, 0x40},  // pitch bend, centred
        {0xB0, 120, 0}},  // all sound off
       64);
  const auto& l = at.listener;
  EXPECT_EQ(l.programChanges, std::vector<int32_t>{7});
  EXPECT_EQ(l.bankSelects, (std::vector<std::pair<bool, int32_t>>{{true, 1}, {false, 2}}));
  ASSERT_FALSE(l.engineSets.empty());
  EXPECT_EQ(l.engineSets.front(), (std::pair<int32_t, float>{kParamPitchBend, 0.5f}));
  EXPECT_EQ(l.stops, 1);
  // The suspend that all sound off makes centres the pitch wheel through the same route.
  EXPECT_EQ(l.engineSets.back(), (std::pair<int32_t, float>{kParamPitchBend, 0.5f}));
  EXPECT_EQ(l.keysCleared, 1);
}

TEST(SynthObject, OutgoingMidiReachesTheListenerAtTheEndOfTheBlock) {
  synthtest::SynthAt at;
  at.synth.SendMidiOut(0xB0, 7, 99);  // from outside the render: waits for the next block
  at.synth.SendMidiOut(0x90, 64, 80);
  EXPECT_TRUE(at.listener.sent.empty());
  Play(at.synth, {}, 32);
  EXPECT_EQ(at.listener.sent, (std::vector<std::vector<uint8_t>>{{0xB0, 7, 99}, {0x90, 64, 80}}));
  at.listener.sent.clear();
  Play(at.synth, {}, 32);
  EXPECT_TRUE(at.listener.sent.empty());
}

// The master tune and the volume are global: the listener keeps them (in every stored program);
// a new sample rate converts the rate-dependent values again and says which.
TEST(SynthObject, GlobalValuesAndReconvertedValuesReachTheListener) {
  synthtest::SynthAt at;
  at.synth.SetParameter(kParamVolume, 0.25f);
  at.synth.SetParameter(14, 0.25f);
  EXPECT_EQ(at.listener.globals, (std::vector<std::pair<int32_t, double>>{{kParamVolume, 0.25}}));
  at.synth.SetSampleRate(48000.0f);
  EXPECT_EQ(at.listener.reconverted,
            (std::vector<int32_t>{55, 56, 57, 58, 18, 19, 20, 21, 27, 28}));
  EXPECT_EQ(at.synth.SampleRate(), 48000.0f);
}

}  // namespace
