// MIDI input as a table of messages and what each leaves behind, plus the event list itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugin/render_fixture.h"
#include "synth/render_scope.h"

namespace {

// Sends MIDI messages to a Z8 and then reads its voices, parameters and flags to see what each
// message left behind. The table test gives every row a new Z8, lets the row prepare it, renders
// its messages at frame 0 and runs the row's check, while LedLink counts how often the indicator
// was lit. Two further tests hand processEvents raw event lists and follow nextEventFrame as the
// events are used up. The last test posts notes the way the user interface does and finds them in
// the voices after the next render.
class LedLink : public Z8EditorLink {
 public:
  void ParameterChanged(int32_t, float) override {}
  void PostUpdate() override {}
  void KeyDisplay(int32_t, bool) override {}
  // Calls that switch the light off don't lower the count, so it is a total of lightings and not
  // the present state.
  void SetMidiLed(bool on) override { ledOn += on ? 1 : 0; }
  void ReleaseAllKeys() override {}
  void ShowAbout(bool) override {}
  void Enlarge() override {}
  int ledOn = 0;
};

// Reads the note records kept in Z8. A released note n is recorded as -300 - n, so key 60 held
// counts under 60 and, once released, under -360. Comparing the count with 1 also catches a note
// that started two voices.
int32_t VoicesHolding(const Z8& z, int32_t note) {
  int32_t n = 0;
  for (int32_t k = 0; k < z.numVoices; ++k) n += z.voiceNote[k] == note;
  return n;
}

// Asks the engine which voices are running, which is a different question from VoicesHolding: a
// released note leaves the held count at once, while "all sound off" must bring this count to 0.
int32_t ActiveVoices(const Z8& z) {
  int32_t n = 0;
  for (int32_t k = 0; k < z.numVoices; ++k) n += z.engine->voices[k].active != 0;
  return n;
}

struct Row {
  const char* what;
  std::vector<z8render::TimedMessage> messages;  // all at frame 0, in order
  // Runs after the plain saw patch and the editor link are in place, so what it sets is what the
  // messages meet.
  std::function<void(Z8&)> prepare;
  // Takes a const Z8, which is why the program change row needs a const_cast to call getProgram.
  std::function<bool(const Z8&)> check;
};

TEST(MidiInput, MessagesDoWhatTheTableSays) {
  const auto none = [](Z8&) {};
  // The rows using this fit value * 64 kept to seven bits: 1 gives 64, which is on; 64 gives 4096,
  // which leaves 0, off; 127 gives 8128, which leaves 64, hence 64/127. The index is the
  // controller function, not the parameter: function 41 lands in paramValues[6] and function 20 in
  // paramValues[0].
  const auto times64 = [](Z8& z) {
    z.functionTimes64[41] = 1;  // OcA Saw, a switch
    z.functionTimes64[20] = 1;  // PM FEnv, continuous
  };
  // Some expected numbers, worked out: pitch bend is (low + 128 * high) / 16384, so 0 and 64 give
  // 8192 / 16384 = 0.5, and 127 and 127 give 16383 / 16384, just short of 1. Masking to seven bits
  // turns 0xC5 into 0x45. Bank 2 with program change 5 is program 2 * 128 + 5 = 261. The low four
  // bits of the status vary between rows because the channel must make no difference.
  const Row rows[] = {
      {"note on",
       {{0, 0x90, 60, 100}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 60) == 1; }},
      {"note on, other channel",
       {{0, 0x9F, 61, 1}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 61) == 1; }},
      {"velocity 0 is a note off",
       {{0, 0x90, 60, 100}, {0, 0x90, 60, 0}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 60) == 0 && VoicesHolding(z, -360) == 1; }},
      {"note off",
       {{0, 0x90, 62, 100}, {0, 0x83, 62, 64}},
       none,
       [](const Z8& z) { return VoicesHolding(z, -362) == 1; }},
      {"data bytes are masked",
       {{0, 0x90, 0xC5, 0xE4}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 0x45) == 1; }},
      {"pitch bend centre",
       {{0, 0xE0, 0, 64}},
       none,
       [](const Z8& z) { return z.paramValues[65] == 0.5f; }},
      {"pitch bend bottom",
       {{0, 0xE0, 0, 0}},
       none,
       [](const Z8& z) { return z.paramValues[65] == 0.0f; }},
      {"pitch bend top",
       {{0, 0xE5, 127, 127}},
       none,
       [](const Z8& z) { return z.paramValues[65] == 16383.0f / 16384.0f; }},
      {"controller 7 at 127 is full volume",
       {{0, 0xB0, 7, 127}},
       none,
       [](const Z8& z) { return z.paramValues[63] == 1.0f; }},
      {"controller 71 sets Flt Res",
       {{0, 0xB0, 71, 64}},
       none,
       [](const Z8& z) { return z.paramValues[15] == 64 * 0.007874015718698502f; }},
      {"*64 switch, value 1 is on",
       {{0, 0xB0, 41, 1}},
       times64,
       [](const Z8& z) { return z.paramValues[6] == 1.0f; }},
      {"*64 switch, value 64 is off",
       {{0, 0xB0, 41, 1}, {0, 0xB0, 41, 64}},
       times64,
       [](const Z8& z) { return z.paramValues[6] == 0.0f; }},
      {"*64 continuous, value 127 gives 64/127",
       {{0, 0xB0, 20, 127}},
       times64,
       [](const Z8& z) { return z.paramValues[0] == 64 * 0.007874015718698502f; }},
      {"without *64 value 1 leaves a switch off",
       {{0, 0xB0, 41, 1}},
       none,
       [](const Z8& z) { return z.paramValues[6] == 0.0f; }},
      {"controller through the map",
       {{0, 0xB0, 74, 127}},
       [](Z8& z) {
         // Starts from 0, so that the 1.0 in the check can come from the controller alone.
         z.setParameter(14, 0.0f);
         z.ccToFunction[74] = 70;  // Flt Cut
         // Takes function 70 away from the controller of the same number, which leaves 74 as its
         // source in this row.
         z.ccToFunction[70] = -1;
       },
       [](const Z8& z) { return z.paramValues[14] == 1.0f; }},
      {"unmapped controller",
       {{0, 0xB0, 70, 127}},
       [](Z8& z) {
         // With 0 here, a controller 70 that still got through at 127 would show as 1.0.
         z.setParameter(14, 0.0f);
         z.ccToFunction[70] = -1;
       },
       [](const Z8& z) { return z.paramValues[14] == 0.0f; }},
      {"controller 89 is the reference tone",
       {{0, 0xB0, 89, 127}},
       none,
       [](const Z8& z) { return z.engine->refToneOn == 1; }},
      {"bank select then program change",
       {{0, 0xB0, 32, 2}, {0, 0xC0, 5, 0}},
       none,
       [](const Z8& z) { return z.midiBank == 2 && const_cast<Z8&>(z).getProgram() == 261; }},
      {"bank lock keeps the bank",
       {{0, 0xB0, 0, 1}, {0, 0xB0, 32, 3}},
       none,
       [](const Z8& z) { return z.midiBank == 0 && z.HasUiFlags(kUiBankLock); }},
      {"bank 4 is no bank", {{0, 0xB0, 32, 4}}, none, [](const Z8& z) { return z.midiBank == 0; }},
      {"sustain pedal holds a released note",
       {{0, 0xB0, 64, 127}, {0, 0x90, 60, 100}, {0, 0x80, 60, 0}},
       none,
       [](const Z8& z) { return z.sustainPedal == 1 && VoicesHolding(z, 60) == 1; }},
      {"all notes off",
       {{0, 0x90, 60, 100}, {0, 0x90, 64, 100}, {0, 0xB0, 123, 0}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 60) + VoicesHolding(z, 64) == 0; }},
      {"controller 127 is all notes off too",
       {{0, 0x90, 60, 100}, {0, 0xB0, 127, 0}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 60) == 0; }},
      {"all sound off silences at once",
       {{0, 0x90, 60, 100}, {0, 0xB0, 120, 0}},
       none,
       [](const Z8& z) { return ActiveVoices(z) == 0; }},
      {"controller 121 does nothing",
       {{0, 0x90, 60, 100}, {0, 0xB0, 121, 0}},
       none,
       [](const Z8& z) { return VoicesHolding(z, 60) == 1 && ActiveVoices(z) == 1; }},
      {"aftertouch and channel pressure are ignored",
       {{0, 0xA0, 60, 100}, {0, 0xD0, 90, 0}},
       none,
       [](const Z8& z) { return ActiveVoices(z) == 0; }},
      {"system messages are ignored",
       {{0, 0xF8, 0, 0}, {0, 0xF0, 60, 100}},
       none,
       [](const Z8& z) { return ActiveVoices(z) == 0; }},
  };
  for (const Row& row : rows) {
    auto z = z8render::MakeAt(44100.0f);
    z8render::ApplyPlainSaw(*z);
    LedLink link;
    // Must come before the render, or the messages would light nothing that is counted.
    z->SetEditorLink(&link);
    row.prepare(*z);
    z8render::Render(*z, 1, 1, row.messages);
    // EXPECT and not ASSERT: a failing row must still reach the line that detaches the link, and
    // the rows after it should run.
    EXPECT_TRUE(row.check(*z)) << row.what;
    // Counts ignored messages too: the aftertouch row starts no voice and still has to light the
    // indicator twice.
    EXPECT_EQ(link.ledOn, static_cast<int>(row.messages.size()))
        << row.what << ": every message lights the indicator";
    // link is declared after z and so is destroyed first; without this, z would be left pointing
    // to a dead object.
    z->SetEditorLink(nullptr);
  }
}

TEST(MidiInput, EventListWithoutMidiEventsHandlesNothing) {
  auto z = z8render::MakeAt(44100.0f);
  VstEvent sysex{};
  sysex.type = kVstSysExType;
  // Same field order as VstEvents with room for the entries needed here; the cast below relies on
  // that match.
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
  } list = {2, 0, {&sysex, nullptr}};
  // Neither the sysex event nor the null entry may count as pending MIDI, though the list was
  // accepted.
  EXPECT_EQ(z->processEvents(reinterpret_cast<VstEvents*>(&list)), 1);
  EXPECT_EQ(z->nextEventFrame, kNoEventFrame);
  EXPECT_EQ(z->processEvents(nullptr), 1);
  EXPECT_EQ(z->nextEventFrame, kNoEventFrame);
}

TEST(MidiInput, SkipsOtherEventsBetweenMidiEvents) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  VstEvent sysex{};
  sysex.type = kVstSysExType;
  VstMidiEvent a{}, b{};
  // Sets what both notes share; frame and key follow separately. The cast is needed because
  // midiData holds char, and 0x90 is beyond a signed one.
  for (VstMidiEvent* m : {&a, &b}) {
    m->type = kVstMidiType;
    m->midiData[0] = static_cast<char>(0x90);
    m->midiData[2] = 100;
  }
  a.deltaFrames = 2;
  a.midiData[1] = 50;
  b.deltaFrames = 9;
  b.midiData[1] = 52;
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[4];
  } list = {
      4, 0, {&sysex, reinterpret_cast<VstEvent*>(&a), &sysex, reinterpret_cast<VstEvent*>(&b)}};
  z->processEvents(reinterpret_cast<VstEvents*>(&list));
  // The leading sysex event is passed over, so the first frame to wait for is that of note 50.
  EXPECT_EQ(z->nextEventFrame, 2);
  // The frame given is included: the event at frame 2 is played, the one at 9 stays pending.
  z->ProcessMidiUntil(2);
  EXPECT_EQ(VoicesHolding(*z, 50), 1);
  EXPECT_EQ(VoicesHolding(*z, 52), 0);
  EXPECT_EQ(z->nextEventFrame, 9);
  z->ProcessMidiUntil(9);
  EXPECT_EQ(VoicesHolding(*z, 52), 1);
  // With the list used up, the marker has to return to kNoEventFrame.
  EXPECT_EQ(z->nextEventFrame, kNoEventFrame);
}

TEST(MidiInput, NotesFromTheUserInterfaceThreadPlayAtTheNextBlock) {
  auto z = z8render::MakeAt(44100.0f);
  z8render::ApplyPlainSaw(*z);
  z->PostUiMidi(0x90, 64, 100);
  EXPECT_EQ(VoicesHolding(*z, 64), 0) << "the voices belong to the audio thread";
  z8render::Render(*z, 1, 1, {});
  EXPECT_EQ(VoicesHolding(*z, 64), 1);
  z->PostUiMidi(0x80, 64, 0);
  // The release takes the same path as the note on, so it too needs a render before the voice
  // record changes.
  z8render::Render(*z, 1, 1, {});
  EXPECT_EQ(VoicesHolding(*z, 64), 0);
}

}  // namespace
