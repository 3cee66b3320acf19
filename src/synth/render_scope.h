// What belongs to the audio thread: whether the calling thread is inside the render call, the
// drain of the user-interface queues at the start of each block, and the outgoing MIDI queue
// that only the audio thread fills.
#pragma once

#include <cstdint>

#include "synth/audio_thread.h"

class Z8Synth;

// Marks the calling thread as the audio thread and sets flush-to-zero and denormals-are-zero
// for the render call; restores the caller's floating-point state and the mark on exit.
class Z8RenderScope {
 public:
  Z8RenderScope();
  ~Z8RenderScope();
  Z8RenderScope(const Z8RenderScope&) = delete;
  Z8RenderScope& operator=(const Z8RenderScope&) = delete;

 private:
  unsigned savedCsr_;
  Z8AudioThreadScope audioThread_;
};

// The changes the host made on its other threads since the last block, the notes of the
// user-interface thread, then its outgoing MIDI.
void Z8DrainUiQueues(Z8Synth& z);

// Queues one outgoing message on the audio thread (the 128-message queue of the block).
void Z8QueueMidiOut(Z8Synth& z, uint8_t status, int32_t data1, int32_t data2);
