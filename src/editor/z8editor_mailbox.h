// The editor's mailbox: what the plug-in tells its editor from any thread (the audio thread
// included) is only recorded here in atomics; the editor applies it to its views in its idle
// call on the user-interface thread. Nothing here touches a view, allocates or locks.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/ui_mailbox.h"
#include "plugin/z8editor_link.h"

class Z8;
class Z8Editor;

class Z8EditorMailbox : public Z8EditorLink {
 public:
  Z8EditorMailbox(Z8Editor& owner, Z8* plugin);

  // --- Any thread ---
  void ParameterChanged(int32_t index, float value) override;
  void PostUpdate() override;
  void KeyDisplay(int32_t note, bool down) override;
  void SetMidiLed(bool on) override;
  void ReleaseAllKeys() override;
  void ClearNumberButtons() override;
  // --- User-interface thread: handed straight to the editor ---
  void ShowAbout(bool show) override;
  void Enlarge() override;

  // --- The editor's side (user-interface thread) ---
  // While closed, parameter changes are not recorded.
  void SetOpen(bool open) { panelOpen.store(open); }
  bool IsOpen() const { return panelOpen.load(); }
  // Marks which tags have a control now, so that a change of a parameter without one (a wheel
  // in the small size) does not count as an edit.
  void SetHasControl(int32_t tag, bool has);
  void ClearHasControl();
  bool TakeProgramSection() { return programSection.exchange(false); }
  // The voice count last given to the plug-in. A change made while the audio thread renders
  // takes effect only at its next block, so the plug-in may still answer the old count.
  float LastVoiceCount() const { return voiceCount.load(); }
  // The posted control tags, key states and MIDI light.
  UiMailbox& Posts() { return box; }

 private:
  static constexpr int32_t kWords = 3;  // tags 0..95

  Z8Editor& editor;
  Z8* plugin;
  UiMailbox box;
  std::atomic<bool> panelOpen{false};
  std::atomic<uint32_t> hasControl[kWords] = {};
  std::atomic<bool> programSection{false};
  std::atomic<float> voiceCount{0.0f};
};
