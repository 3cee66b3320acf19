// Taking the engine: a compare-and-swap on the instance's use word, which the render call sets
// with one atomic or. Both are read-modify-writes of the same word, so of a render call and a
// thread taking the engine at the same moment exactly one gets it.
#include "synth/engine_access.h"

#include <thread>

#include "platform/thread_id.h"
#include "synth/render_scope.h"
#include "synth/synth.h"

Z8EngineAccess::Z8EngineAccess(Z8Synth& plugin) : z(plugin) {
  if (Z8OnAudioThread()) {
    granted = true;
    return;
  }
  const uintptr_t self = platform::CurrentThreadId();
  if (z.engineTaker.load(std::memory_order_relaxed) == self) {
    granted = true;  // inside this thread's own change
    return;
  }
  for (;;) {
    if (z.listener.HostRenders()) return;
    uint32_t expected = 0;
    if (z.engineUse.compare_exchange_strong(expected, kEngineTaken, std::memory_order_acq_rel)) {
      break;
    }
    // The host renders though it suspended: the audio thread takes the change.
    if ((expected & kEngineRendering) != 0) return;
    // Another thread is changing the engine; its change is short.
    std::this_thread::yield();
  }
  if (z.listener.HostRenders()) {
    // The host resumed meanwhile.
    z.engineUse.fetch_and(~kEngineTaken, std::memory_order_release);
    return;
  }
  z.engineTaker.store(self, std::memory_order_relaxed);
  granted = taken = true;
  // What was recorded before reaches the engine first, in its order.
  z.ApplyDeferredChanges();
}

Z8EngineAccess::~Z8EngineAccess() {
  if (!taken) return;
  z.engineTaker.store(0, std::memory_order_relaxed);
  z.engineUse.fetch_and(~kEngineTaken, std::memory_order_release);
}

Z8RenderHold::Z8RenderHold(Z8Synth& plugin) : z(plugin) {
  const uint32_t before = z.engineUse.fetch_or(kEngineRendering, std::memory_order_acq_rel);
  held = (before & kEngineTaken) == 0;
  if (!held) z.engineUse.fetch_and(~kEngineRendering, std::memory_order_release);
}

Z8RenderHold::~Z8RenderHold() {
  if (held) z.engineUse.fetch_and(~kEngineRendering, std::memory_order_release);
}
