// Marks the code that runs on the host's audio thread, so that code reachable from both threads
// (a program selection from MIDI or from the host) knows whether it may touch the outgoing MIDI
// records itself or must post to the user-interface queue.
#pragma once

inline thread_local bool tZ8OnAudioThread = false;

// Held by the render and event calls for their duration.
class Z8AudioThreadScope {
 public:
  Z8AudioThreadScope() : previous(tZ8OnAudioThread) { tZ8OnAudioThread = true; }
  ~Z8AudioThreadScope() { tZ8OnAudioThread = previous; }
  Z8AudioThreadScope(const Z8AudioThreadScope&) = delete;
  Z8AudioThreadScope& operator=(const Z8AudioThreadScope&) = delete;

 private:
  bool previous;
};
