// The lock-free record of deferred changes: dirty bits with sequence numbers, and the triple
// buffer of whole-change snapshots.
#include "synth/deferred_changes.h"

#include <bit>

void Z8DeferredChanges::Record(int32_t slot) {
  if (slot < 0 || slot >= kNumChangeSlots) return;
  slotSequence[slot].store(NextSequence(), std::memory_order_relaxed);
  dirty[slot / 64].fetch_or(uint64_t{1} << (slot % 64), std::memory_order_release);
}

void Z8DeferredChanges::RecordRate(float newRate) {
  rate.store(newRate, std::memory_order_relaxed);
  Record(kChangeSlotRate);
}

void Z8DeferredChanges::PublishSnapshot() {
  fillIndex = handOver.exchange(fillIndex | kFresh, std::memory_order_acq_rel) & kIndexMask;
}

int32_t Z8DeferredChanges::TakeDue(Z8DueChange* due, const Z8StateSnapshot** snapshot) {
  int32_t count = 0;
  for (int32_t w = 0; w < kWords; ++w) {
    if (dirty[w].load(std::memory_order_relaxed) == 0) continue;
    uint64_t bits = dirty[w].exchange(0, std::memory_order_acquire);
    while (bits != 0) {
      const int32_t slot = w * 64 + std::countr_zero(bits);
      bits &= bits - 1;
      due[count++] = {slotSequence[slot].load(std::memory_order_relaxed), slot};
    }
  }
  *snapshot = nullptr;
  if ((handOver.load(std::memory_order_relaxed) & kFresh) != 0) {
    takenIndex = handOver.exchange(takenIndex, std::memory_order_acq_rel) & kIndexMask;
    *snapshot = &snapshots[takenIndex];
    due[count++] = {snapshots[takenIndex].sequence, kDueSnapshot};
  }
  // A few dozen entries at most: insertion sort by sequence.
  for (int32_t i = 1; i < count; ++i) {
    const Z8DueChange d = due[i];
    int32_t j = i;
    for (; j > 0 && d.sequence < due[j - 1].sequence; --j) due[j] = due[j - 1];
    due[j] = d;
  }
  return count;
}
