// Marks the code that runs on the host's audio thread, so that code reachable from both threads
// (a program selection from MIDI or from the host) knows whether it may touch the audio thread's
// state itself or must hand its change over. The mark is a process-wide table of the threads
// inside a render call, not thread-local storage: in a module loaded at run time the first use
// of a thread-local variable on a new thread allocates and takes the dynamic linker's lock.
#pragma once

#include <cstdint>

// True while the calling thread is inside a render call (of any instance).
bool Z8OnAudioThread();

// Held by the render calls for their duration.
class Z8AudioThreadScope {
 public:
  Z8AudioThreadScope();
  ~Z8AudioThreadScope();
  Z8AudioThreadScope(const Z8AudioThreadScope&) = delete;
  Z8AudioThreadScope& operator=(const Z8AudioThreadScope&) = delete;

 private:
  int32_t entry;  // the table entry taken, or -1 when the table was full
};
