// Recording what the plug-in tells its editor, for the editor's idle call to apply.
#include "editor/z8editor_mailbox.h"

#include "editor/layout.h"
#include "editor/z8editor.h"
#include "plugin/z8.h"

Z8EditorMailbox::Z8EditorMailbox(Z8Editor& owner, Z8* z) : editor(owner), plugin(z) {}

void Z8EditorMailbox::ParameterChanged(int32_t index, float value) {
  if (!panelOpen.load() || index < 0 || index >= kNumControlSlots) return;
  if (index == kTagVoices) voiceCount.store(value);
  if ((index >= kTagRecord && index < kTagNumber0 + 8) || index == kTagProgram) {
    // The program section (buttons and display) is drawn from the mode bits and the program
    // position as a whole, so that a change of either shows everywhere at once.
    programSection.store(true);
  } else {
    box.postControl(index);
    // Flagged at once, not in idle: a program change clears the flag right after its
    // parameter calls, and a later idle must not set it again.
    const uint32_t bit = 1u << (index % 32);
    if (index < 66 && (hasControl[index / 32].load() & bit) != 0 && plugin) {
      plugin->SetUiFlags(kUiProgramEdited);
    }
  }
  editor.postUpdate();
}

void Z8EditorMailbox::PostUpdate() {
  editor.postUpdate();
}

// Key states are recorded in both sizes and while closed, so that keys made later show the
// notes that are playing then.
void Z8EditorMailbox::KeyDisplay(int32_t note, bool down) {
  box.postKey(note, down);
  editor.postUpdate();
}

void Z8EditorMailbox::ReleaseAllKeys() {
  box.postReleaseAllKeys();
  editor.postUpdate();
}

void Z8EditorMailbox::SetMidiLed(bool on) {
  if (on && plugin) plugin->StartMidiLight();
  box.postMidiLight(on);
  editor.postUpdate();
}

void Z8EditorMailbox::ClearNumberButtons() {
  programSection.store(true);
  editor.postUpdate();
}

void Z8EditorMailbox::ShowAbout(bool show) {
  editor.ShowAbout(show);
}

void Z8EditorMailbox::Enlarge() {
  editor.Enlarge();
}

void Z8EditorMailbox::SetHasControl(int32_t tag, bool has) {
  if (tag < 0 || tag >= kWords * 32) return;
  const uint32_t bit = 1u << (tag % 32);
  if (has) {
    hasControl[tag / 32].fetch_or(bit);
  } else {
    hasControl[tag / 32].fetch_and(~bit);
  }
}

void Z8EditorMailbox::ClearHasControl() {
  for (auto& w : hasControl) w.store(0);
}
