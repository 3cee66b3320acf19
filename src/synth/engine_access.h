// Who may change the engine at this moment. Inside its render call the audio thread owns it.
// Any other thread changes it directly only while the host does not render, and then one
// thread at a time, holding the engine for the length of its change; otherwise the change goes
// to the change queue for the audio thread. A render call that starts while another thread
// holds the engine (a host that renders while it suspends, or before it resumes) renders
// silence for that block instead of meeting half a change. The audio thread never waits here.
#pragma once

#include <cstdint>

class Z8Synth;

// Bits of Z8Synth::engineUse.
constexpr uint32_t kEngineRendering = 1;  // a render call of the instance is running
constexpr uint32_t kEngineTaken = 2;      // a thread other than the audio thread holds it

// Held by every change of the engine made outside the change queue.
class Z8EngineAccess {
 public:
  explicit Z8EngineAccess(Z8Synth& z);
  ~Z8EngineAccess();
  Z8EngineAccess(const Z8EngineAccess&) = delete;
  Z8EngineAccess& operator=(const Z8EngineAccess&) = delete;

  // True when the calling thread may change the engine now; false: record the change.
  bool Granted() const { return granted; }

 private:
  Z8Synth& z;
  bool granted = false;
  bool taken = false;  // this scope took the engine (not the render call, not an outer scope)
};

// The render call's hold on the engine for one block.
class Z8RenderHold {
 public:
  explicit Z8RenderHold(Z8Synth& z);
  ~Z8RenderHold();
  Z8RenderHold(const Z8RenderHold&) = delete;
  Z8RenderHold& operator=(const Z8RenderHold&) = delete;

  // False when another thread was changing the engine as the block began.
  bool Held() const { return held; }

 private:
  Z8Synth& z;
  bool held;
};
