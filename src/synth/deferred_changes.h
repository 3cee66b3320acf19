// Changes made on the host's other threads while the audio thread renders: what changed and in
// which order, for the audio thread to apply at the start of its next block. Nothing here
// allocates, locks or waits.
//
// Each change has a slot (a parameter, a pitch class's tuning, the sample rate, a suspend).
// Recording a change stamps its slot with the next number of one running sequence and marks it
// dirty; the value itself is what the plug-in shows at once (its parameter values, voice count,
// tuning), so a burst of changes to one slot leaves its latest value and nothing can overflow. The
// sample rate is kept here, as the plug-in shows none. A whole change (a program, a chunk) is
// one snapshot of every value, taken when it is complete and handed over through a triple
// buffer, so the audio thread sees all of it or none of it; a newer snapshot replaces one not
// yet taken, and holds everything that one held.
#pragma once

#include <atomic>
#include <cstdint>

// The audio thread must never wait on a hidden lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free &&
              std::atomic<float>::is_always_lock_free);

constexpr int32_t kNumChangeParams = 69;                 // parameters 0..68 (68 = the voice count)
constexpr int32_t kChangeSlotTuning = kNumChangeParams;  // 12 pitch classes from C
constexpr int32_t kChangeSlotRate = kChangeSlotTuning + 12;
constexpr int32_t kChangeSlotSuspend = kChangeSlotRate + 1;  // the host suspended
constexpr int32_t kNumChangeSlots = kChangeSlotSuspend + 1;

// Everything a whole change sets, as the plug-in showed it when the change was complete.
struct Z8StateSnapshot {
  uint64_t sequence = 0;
  float values[kNumChangeParams - 1] = {};  // parameters 0..67
  int32_t voices = 1;
  uint32_t voiceCountChanges = 0;
  float tuning[12] = {};
};

// One change due, in the order of its sequence number.
struct Z8DueChange {
  uint64_t sequence;
  int32_t slot;  // a change slot, or kDueSnapshot
};
constexpr int32_t kDueSnapshot = -1;

class Z8DeferredChanges {
 public:
  // --- Any thread ---
  // The next number of the sequence that orders every change and every snapshot (64 bits: it
  // never wraps).
  uint64_t NextSequence() { return sequence.fetch_add(1, std::memory_order_acq_rel) + 1; }

  // --- The threads that change things while the audio thread renders ---
  // Marks the slot changed, after its shown value was stored.
  void Record(int32_t slot);
  void RecordRate(float rate);
  // The snapshot buffer that belongs to the one thread making a whole change; Publish hands it
  // over with a sequence number taken before its values were read.
  Z8StateSnapshot& SnapshotToFill() { return snapshots[fillIndex]; }
  void PublishSnapshot();

  // --- The thread that owns the engine (the audio thread while rendering) ---
  // The changes due, oldest first: the dirty slots (cleared) and a new snapshot. Answers the
  // count written into due (room for kNumChangeSlots + 1) and the snapshot, or null.
  int32_t TakeDue(Z8DueChange* due, const Z8StateSnapshot** snapshot);
  float PendingRate() const { return rate.load(std::memory_order_relaxed); }

 private:
  static constexpr int32_t kWords = (kNumChangeSlots + 63) / 64;
  static constexpr uint32_t kFresh = 4;  // with the index of the buffer in between
  static constexpr uint32_t kIndexMask = 3;

  std::atomic<uint64_t> sequence{0};
  std::atomic<uint64_t> slotSequence[kNumChangeSlots] = {};
  std::atomic<uint64_t> dirty[kWords] = {};
  std::atomic<float> rate{0.0f};

  Z8StateSnapshot snapshots[3];
  std::atomic<uint32_t> handOver{1};  // the buffer between the two sides, | kFresh when new
  uint32_t fillIndex = 0;             // the filling side's buffer
  uint32_t takenIndex = 2;            // the engine side's buffer
};
