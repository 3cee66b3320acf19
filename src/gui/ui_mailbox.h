// The mailbox through which other threads (the audio thread above all) tell the editor what
// to show, without touching a view: per-control dirty flags, the state of each key of the
// on-screen keyboard, the MIDI light and a release-all request. Posting is lock-free and
// allocation-free from any thread; the user-interface thread takes the posts in its idle call
// and applies them to the views that exist then.
#pragma once

#include <atomic>
#include <cstdint>

class UiMailbox {
 public:
  static constexpr int32_t kSlots = 128;  // control tags 0..127
  static constexpr int32_t kNotes = 128;  // MIDI notes 0..127

  // --- Any thread ---
  // Control tag changed: the editor re-reads its value. Tags outside 0..127 are ignored.
  void postControl(int32_t tag) {
    if (tag >= 0 && tag < kSlots) controls[tag >> 6].fetch_or(Bit(tag));
  }
  // A note is shown down or up. Only the last state before the next idle is shown.
  void postKey(int32_t note, bool down) {
    if (note < 0 || note >= kNotes) return;
    if (down)
      keyState[note >> 6].fetch_or(Bit(note));
    else
      keyState[note >> 6].fetch_and(~Bit(note));
    keyChanged[note >> 6].fetch_or(Bit(note));
  }
  // Every key shown up.
  void postReleaseAllKeys() {
    for (int i = 0; i < 2; ++i) {
      keyState[i].store(0);
      keyChanged[i].store(~uint64_t{0});
    }
  }
  void postMidiLight(bool on) { midiLight.store(on ? 1 : 0); }

  // --- User-interface thread ---
  // Calls f(tag) for each posted tag, clearing the posts.
  template <class F>
  void takeControls(F&& f) {
    for (int w = 0; w < 2; ++w) {
      uint64_t bits = controls[w].exchange(0);
      for (int b = 0; bits; ++b, bits >>= 1)
        if (bits & 1) f(w * 64 + b);
    }
  }
  // Calls f(note, down) for each note whose state was posted, clearing the posts.
  template <class F>
  void takeKeys(F&& f) {
    for (int w = 0; w < 2; ++w) {
      uint64_t changed = keyChanged[w].exchange(0);
      uint64_t state = keyState[w].load();
      for (int b = 0; changed; ++b, changed >>= 1, state >>= 1)
        if (changed & 1) f(w * 64 + b, (state & 1) != 0);
    }
  }
  // -1 when nothing was posted, else 0 (off) or 1 (on); clears the post.
  int32_t takeMidiLight() { return midiLight.exchange(-1); }

 private:
  static uint64_t Bit(int32_t i) { return uint64_t{1} << (i & 63); }

  std::atomic<uint64_t> controls[2] = {};
  std::atomic<uint64_t> keyState[2] = {};
  std::atomic<uint64_t> keyChanged[2] = {};
  std::atomic<int32_t> midiLight{-1};
};
