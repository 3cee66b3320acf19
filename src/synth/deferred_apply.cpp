// Changes from the host's other threads while it renders: what the host reads back is updated
// at once, the engine only by the thread that owns it (the audio thread while rendering), at
// the start of its next block and in the order the changes were made.
#include "synth/param_table.h"
#include "synth/render_scope.h"
#include "synth/shared_value.h"
#include "synth/synth.h"

namespace {

// True when the engine has a change of the slot newer than the snapshot.
bool ChangedSince(const Z8Synth& z, int32_t slot, const Z8StateSnapshot& s) {
  return z.engineSequence[slot] > s.sequence;
}

void ApplySnapshot(Z8Synth& z, const Z8StateSnapshot& s) {
  for (int32_t i = 0; i < kParamVoices; ++i) {
    if (i != kParamSpare && !ChangedSince(z, i, s)) z.ApplyParameter(i, s.values[i]);
  }
  for (int32_t c = 0; c < 12; ++c) {
    if (!ChangedSince(z, kChangeSlotTuning + c, s)) z.ApplyNoteClassTuning(c, s.tuning[c]);
  }
  if (!ChangedSince(z, kParamVoices, s)) z.ApplyVoiceCount(s.voices, s.voiceCountChanges);
}

void ApplySlot(Z8Synth& z, const Z8DueChange& change) {
  const int32_t slot = change.slot;
  z.engineSequence[slot] = change.sequence;
  if (slot < kParamVoices) {
    z.ApplyParameter(slot, z.ShownValue(slot));
  } else if (slot == kParamVoices) {
    z.ApplyVoiceCount(z.shownVoices.load(), z.voiceCountChanges.load());
  } else if (slot < kChangeSlotRate) {
    z.ApplyNoteClassTuning(slot - kChangeSlotTuning, z.ShownTuning(slot - kChangeSlotTuning));
  } else if (slot == kChangeSlotRate) {
    z.ApplySampleRate(z.deferred.PendingRate());
  } else {
    z.SuspendEngine(true);
  }
}

}  // namespace

bool Z8Synth::DefersChanges() const {
  // While the host renders; a change that finds the engine held by a render call the host
  // makes while suspended is handed over too (Z8EngineAccess).
  return listener.HostRenders() && !Z8OnAudioThread();
}

float Z8Synth::ShownValue(int32_t index) const {
  return paramValues != nullptr && index >= 0 && index < kNumParamValues
             ? LoadShared(paramValues[index])
             : 0.0f;
}

void Z8Synth::ShowValue(int32_t index, float value) {
  if (paramValues != nullptr && index >= 0 && index < kNumParamValues) {
    StoreShared(paramValues[index], value);
  }
}

float Z8Synth::ShownTuning(int32_t pitchClass) const {
  return pitchClass >= 0 && pitchClass < 12 ? LoadShared(shownTuning[pitchClass]) : 0.0f;
}

void Z8Synth::ApplyDeferredChanges() {
  if (applyingDeferred || engine == nullptr || paramValues == nullptr) return;
  applyingDeferred = true;  // a voice-count change suspends, and suspend comes back here
  Z8DueChange due[kNumChangeSlots + 1];
  const Z8StateSnapshot* snapshot = nullptr;
  const int32_t count = deferred.TakeDue(due, &snapshot);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = due[i].slot;
    if (slot == kDueSnapshot) {
      ApplySnapshot(*this, *snapshot);
    } else if (snapshot == nullptr || slot >= kChangeSlotRate ||
               due[i].sequence > snapshot->sequence) {
      // An older change of a value is part of the snapshot already; the rate and a suspend
      // are not.
      ApplySlot(*this, due[i]);
    }
  }
  applyingDeferred = false;
}

void Z8Synth::PublishStateSnapshot() {
  Z8StateSnapshot& s = deferred.SnapshotToFill();
  s.sequence = deferred.NextSequence();
  for (int32_t i = 0; i < kParamVoices; ++i) s.values[i] = ShownValue(i);
  s.voices = shownVoices.load();
  s.voiceCountChanges = voiceCountChanges.load();
  for (int32_t c = 0; c < 12; ++c) s.tuning[c] = ShownTuning(c);
  deferred.PublishSnapshot();
}
