// The table of threads inside a render call: one entry per call, taken with a compare-and-swap
// and given back at its end, so entering, leaving and asking never allocate, lock or wait.
#include "synth/audio_thread.h"

#include <atomic>

#include "platform/thread_id.h"

namespace {

// More threads than hosts render on at once; a call that finds the table full is not marked
// and hands its changes over as another thread would.
constexpr int32_t kTableSize = 64;

std::atomic<uintptr_t> gRenderingThreads[kTableSize];

}  // namespace

bool Z8OnAudioThread() {
  const uintptr_t self = platform::CurrentThreadId();
  for (const auto& slot : gRenderingThreads) {
    if (slot.load(std::memory_order_relaxed) == self) return true;
  }
  return false;
}

Z8AudioThreadScope::Z8AudioThreadScope() : entry(-1) {
  const uintptr_t self = platform::CurrentThreadId();
  for (int32_t i = 0; i < kTableSize; ++i) {
    uintptr_t expected = 0;
    if (gRenderingThreads[i].compare_exchange_strong(expected, self, std::memory_order_relaxed)) {
      entry = i;
      return;
    }
  }
}

Z8AudioThreadScope::~Z8AudioThreadScope() {
  if (entry >= 0) gRenderingThreads[entry].store(0, std::memory_order_relaxed);
}
