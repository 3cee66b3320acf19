// The outgoing MIDI queue: up to 128 short messages per block, handed to the host after the
// block. Only the audio thread fills it; messages made on the user-interface thread wait in a
// lock-free queue that the audio thread drains at the start of each block. Also the import of
// a 24-value foreign patch record.
#include "plugin/whole_change.h"
#include "plugin/z8.h"
#include "synth/render_scope.h"

namespace {

// Parameter A (low seven bits) and B (bit 7, or -1) of each value of a patch record.
constexpr struct {
  int32_t a, b;
} kPatchRows[24] = {{18, 7},  {19, 6},  {20, 9},  {21, 41}, {55, 42}, {56, 43}, {57, 46}, {58, 54},
                    {14, 2},  {16, 3},  {11, 4},  {44, 36}, {10, 37}, {8, 38},  {12, 17}, {15, 59},
                    {53, 48}, {35, 49}, {47, 50}, {1, 51},  {0, 52},  {5, 45},  {39, -1}, {40, -1}};

// The parameters a patch record does not carry, in the order they are set.
constexpr struct {
  int32_t index;
  float value;
} kPatchDefaults[] = {{60, 0.0f}, {61, 0.33f}, {13, 0.0f}, {34, 0.0f}, {22, 0.3f}, {23, 0.0f},
                      {24, 0.5f}, {25, 0.3f},  {26, 0.0f}, {28, 1.0f}, {27, 0.0f}, {29, 0.0f},
                      {30, 0.0f}, {31, 0.5f},  {32, 0.0f}, {33, 0.0f}, {64, 0.0f}};

}  // namespace

void Z8QueueMidiOut(Z8& z, uint8_t status, int32_t data1, int32_t data2) {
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
void Z8::SendMidiOut(uint8_t status, int32_t data1, int32_t data2) {
  if (Z8OnAudioThread()) {
    Z8QueueMidiOut(*this, status, data1, data2);
  } else {
    uiMidiOutQueue.Push(Z8MidiMessage{status, data1, data2});
  }
}

void Z8::ImportPatchDump(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 51 || data[0] != 1 || data[1] != 1) return;
  Z8WholeChange change(*this);
  for (int32_t i = 0; i < 24; ++i) {
    const int32_t v = (data[4 + 2 * i] & 0x0F) * 16 + (data[3 + 2 * i] & 0x0F);
    const int32_t b = v & 0x7F;
    int32_t s = (i == 21 || i == 22) ? (b * 32) / 24 : (b * 127) / 120;
    if (s > 127) s = 127;
    setParameter(kPatchRows[i].a, static_cast<float>(s) * kSevenBitScale);
    if (i <= 21) setParameter(kPatchRows[i].b, (v & 0x80) != 0 ? 1.0f : 0.0f);
  }
  for (const auto& d : kPatchDefaults) setParameter(d.index, d.value);
  if (editorLink != nullptr) editorLink->SetMidiLed(true);
}
