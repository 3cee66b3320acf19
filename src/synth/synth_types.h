// Plain data that the engine shares with the plug-in around it: the sizes of its tables and
// queues, the marker of an event list without a next event, and the short MIDI message passed
// between threads.
#pragma once

#include <cstdint>

constexpr int32_t kNumControllerFunctions = 128;
constexpr int32_t kMidiOutCapacity = 128;
constexpr int32_t kNoEventFrame = 999999999;

// A 7-bit MIDI data value to a parameter value 0..1: 1/127 as a float.
constexpr float kSevenBitScale = 0.007874015718698502f;

// What the synced LFO and delay read of the host's time, as the host gave it (unchecked).
struct Z8HostTime {
  double tempo = 0.0;    // beats per minute
  double ppqPos = 0.0;   // the position in beats
  bool playing = false;  // the transport runs
};

// A short MIDI message passed between threads (notes of the on-screen keyboard, outgoing MIDI
// made on the user-interface thread).
struct Z8MidiMessage {
  uint8_t status = 0;
  int32_t data1 = 0;
  int32_t data2 = 0;
};
