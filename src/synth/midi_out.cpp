// The outgoing MIDI queue: up to 128 short messages per block, handed to the host after the
// block. Only the audio thread fills it; messages made on the user-interface thread wait in a
// lock-free queue that the audio thread drains at the start of each block.
#include "synth/render_scope.h"
#include "synth/synth.h"

void Z8QueueMidiOut(Z8Synth& z, uint8_t status, int32_t data1, int32_t data2) {
  const int32_t n = z.midiOutCount < 0 ? 0 : z.midiOutCount;
  if (n >= kMidiOutCapacity) {
    if (n < kNoEventFrame) z.midiOutCount = n + 1;  // only counted
    return;
  }
  if (status == 0xB0) {
    if (data1 < 0 || data1 >= kNumControllerFunctions) return;
    if (z.functionTimes64[data1] != 0) data2 = data2 > 63 ? 1 : 0;
    data1 = z.functionToCc[data1];
    if (data1 == -1) return;
  }
  VstMidiEvent& r = z.midiOutRecords[n];
  r = VstMidiEvent{};
  r.type = kVstMidiType;
  r.byteSize = kVstMidiEventByteSize;
  r.midiData[0] = static_cast<char>(status);
  r.midiData[1] = static_cast<char>(data1 & 0xFF);
  r.midiData[2] = static_cast<char>(data2 & 0xFF);
  z.midiOutEvents.reserved = 0;
  z.midiOutEvents.numEvents = n + 1;
  z.midiOutEvents.events[n] = reinterpret_cast<VstEvent*>(&r);
  if (n + 1 < kMidiOutCapacity) z.midiOutEvents.events[n + 1] = nullptr;
  z.midiOutCount = n + 1;
}

// On the audio thread the message joins this block's queue; from any other thread it waits for
// the start of the next block (a full hand-over queue drops it).
void Z8Synth::SendMidiOut(uint8_t status, int32_t data1, int32_t data2) {
  if (Z8OnAudioThread()) {
    Z8QueueMidiOut(*this, status, data1, data2);
  } else {
    uiMidiOutQueue.Push(Z8MidiMessage{status, data1, data2});
  }
}
