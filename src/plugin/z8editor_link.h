// What the plug-in asks of its editor. The plain plug-in has no editor; the editor implements
// this. Calls marked "any thread" may come from the audio thread and must only post to the
// editor's mailbox (atomics) for its idle call to apply; the others come from the
// user-interface thread.
#pragma once

#include <cstdint>

class Z8EditorLink {
 public:
  virtual ~Z8EditorLink() = default;
  // Any thread: a parameter changed (from the host, MIDI or a program change).
  virtual void ParameterChanged(int32_t index, float value) = 0;
  // Any thread: repaint what changed.
  virtual void PostUpdate() = 0;
  // Any thread: light or clear the key of a note on the on-screen keyboard.
  virtual void KeyDisplay(int32_t note, bool down) = 0;
  // Any thread: switch the MIDI indicator.
  virtual void SetMidiLed(bool on) = 0;
  // Any thread: clear every lit key.
  virtual void ReleaseAllKeys() = 0;
  // User-interface thread: show the about screen; enlarge the panel.
  virtual void ShowAbout(bool show) = 0;
  virtual void Enlarge() = 0;
  // Any thread: switch off the eight program-number buttons (a selection then lights one).
  virtual void ClearNumberButtons() {}
};
