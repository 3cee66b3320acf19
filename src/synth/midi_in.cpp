// MIDI input: the host's event list for the block, events handled at their frames, what each
// message does (notes, pitch bend, program change and the controller functions), and the
// messages that the user-interface thread hands to the audio thread.
#include "synth/render_scope.h"
#include "synth/synth.h"

namespace {

// What a controller function does: set a parameter (0..67) or one of the fixed roles.
enum : int16_t {
  kFnNothing = -1,
  kFnBankLock = -2,
  kFnBankSelect = -3,
  kFnSustain = -4,
  kFnSostenuto = -5,
  kFnAllSoundOff = -6,
  kFnAllNotesOff = -7,
};

struct FunctionTable {
  int16_t action[kNumControllerFunctions];

  constexpr FunctionTable() : action() {
    for (auto& a : action) a = kFnNothing;
    // Each range maps in order onto a range of parameters.
    const struct {
      int first, last, param;
    } ranges[] = {{1, 1, kParamModWheel},
                  {5, 5, 53},
                  {7, 7, kParamVolume},
                  {20, 24, 0},
                  {25, 29, 34},
                  {34, 39, 47},
                  {40, 48, 5},
                  {50, 57, 39},
                  {59, 59, 54},
                  {70, 73, 14},
                  {75, 78, 18},
                  {80, 83, 55},
                  {85, 88, 59},
                  {89, 89, kParamRefTone},
                  {105, 108, 22},
                  {110, 113, 26},
                  {115, 118, 30}};
    for (const auto& r : ranges) {
      for (int f = r.first; f <= r.last; ++f)
        action[f] = static_cast<int16_t>(r.param + f - r.first);
    }
    action[0] = kFnBankLock;
    action[32] = kFnBankSelect;
    action[64] = kFnSustain;
    action[66] = kFnSostenuto;
    action[120] = kFnAllSoundOff;
    for (int f = 123; f <= 127; ++f) action[f] = kFnAllNotesOff;
  }
};

constexpr FunctionTable kFunctions;

constexpr float kPitchBendScale = 6.103515625e-05f;  // 1/16384

// The event at index i of the list when it is a MIDI event, else null.
const VstMidiEvent* MidiEventAt(const VstEvents* list, int32_t i) {
  const VstEvent* event = VstEventAt(list, i);
  if (event == nullptr || event->type != kVstMidiType) return nullptr;
  return reinterpret_cast<const VstMidiEvent*>(event);
}

// Moves eventIndex to the first MIDI event at or after it and answers its frame.
int32_t SeekMidiEvent(Z8Synth& z) {
  const VstEvents* list = z.midiInEvents;
  while (z.eventIndex < list->numEvents) {
    if (const VstMidiEvent* m = MidiEventAt(list, z.eventIndex)) return m->deltaFrames;
    ++z.eventIndex;
  }
  return kNoEventFrame;
}

void ControllerFunction(Z8Synth& z, uint8_t controller, int32_t value) {
  const int32_t f = z.ccToFunction[controller & 0x7F];
  if (f < 0 || f >= kNumControllerFunctions) return;
  if (z.functionTimes64[f] != 0) value = (value * 64) & 127;
  const int16_t action = kFunctions.action[f];
  if (action >= 0) {
    z.listener.EngineSetsParameter(action, static_cast<float>(value) * kSevenBitScale);
    return;
  }
  switch (action) {
    case kFnBankLock:
      z.listener.MidiBankSelect(true, value);
      break;
    case kFnBankSelect:
      z.listener.MidiBankSelect(false, value);
      break;
    case kFnSustain:
      z.SustainPedal(value);
      break;
    case kFnSostenuto:
      z.SostenutoPedal(value);
      break;
    case kFnAllSoundOff:
      z.listener.StopAllSound();
      break;
    case kFnAllNotesOff:
      z.AllNotesOff();
      break;
    default:
      break;
  }
}

}  // namespace

void Z8Synth::ReceiveEvents(VstEvents* events) {
  eventIndex = 0;
  midiInEvents = nullptr;
  nextEventFrame = kNoEventFrame;
  if (events == nullptr || events->numEvents <= 0) return;
  midiInEvents = events;
  nextEventFrame = SeekMidiEvent(*this);
  if (eventIndex >= events->numEvents) midiInEvents = nullptr;
}

void Z8Synth::ProcessMidiUntil(int32_t frame) {
  while (midiInEvents != nullptr && eventIndex < midiInEvents->numEvents &&
         nextEventFrame <= frame) {
    const VstMidiEvent* m = MidiEventAt(midiInEvents, eventIndex);
    ++eventIndex;
    if (m != nullptr) {
      HandleMidiMessage(static_cast<uint8_t>(m->midiData[0]),
                        static_cast<uint8_t>(m->midiData[1] & 0x7F),
                        static_cast<uint8_t>(m->midiData[2] & 0x7F));
    }
    if (midiInEvents == nullptr) break;
    nextEventFrame = SeekMidiEvent(*this);
  }
}

void Z8Synth::HandleMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  if (listener.MidiLight(true)) StartMidiLight();
  data1 &= 0x7F;
  data2 &= 0x7F;
  switch (status & 0xF0) {
    case 0x90:
      if (data2 != 0) {
        NoteOn(data1, data2);
        break;
      }
      [[fallthrough]];
    case 0x80:
      NoteOff(data1, -static_cast<int32_t>(data2));
      break;
    case 0xE0:
      listener.EngineSetsParameter(kParamPitchBend,
                                   static_cast<float>(data1 + 128 * data2) * kPitchBendScale);
      break;
    case 0xB0:
      ControllerFunction(*this, data1, data2);
      break;
    case 0xC0:
      listener.MidiProgramChange(data1);
      break;
    default:
      break;  // 0xA0, 0xD0 and system messages
  }
}

// On the audio thread the message acts at once; from any other thread it waits in the queue
// for the start of the next block (a full queue drops it).
void Z8Synth::PostUiMidi(uint8_t status, int32_t data1, int32_t data2) {
  if (!Z8OnAudioThread()) {
    uiNoteQueue.Push(Z8MidiMessage{status, data1, data2});
    return;
  }
  if ((status & 0xF0) == 0x90 && data2 > 0) {
    NoteOn(data1 < 0 ? 0 : (data1 > 127 ? 127 : data1), data2 > 127 ? 127 : data2);
  } else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90) {
    NoteOff(data1 < 0 ? 0 : (data1 > 127 ? 127 : data1), data2);
  }
}

void Z8DrainUiQueues(Z8Synth& z) {
  z.ApplyDeferredChanges();
  Z8MidiMessage m;
  while (z.uiNoteQueue.Pop(m)) z.PostUiMidi(m.status, m.data1, m.data2);
  while (z.uiMidiOutQueue.Pop(m)) Z8QueueMidiOut(z, m.status, m.data1, m.data2);
}
