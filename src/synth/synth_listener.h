// What the engine tells the world around it, and the few things it asks of it: keys and the MIDI
// light to show, values converted again, a global setting to keep, the host's time and
// whether it renders, and the MIDI messages that act through the plug-in's own entry points so
// that whatever watches those (the editor) follows. Calls marked "audio" can come from inside
// the render call.
#pragma once

#include <cstdint>

struct VstEvents;
struct Z8HostTime;

class Z8SynthListener {
 public:
  // audio: light or clear one key of the on-screen keyboard; clear every key.
  virtual void KeyShown(int32_t note, bool down) = 0;
  virtual void AllKeysReleased() = 0;
  // audio: switches the MIDI light; answers whether anything shows it (the light's countdown
  // runs only then).
  virtual bool MidiLight(bool on) = 0;
  // A value converted again at a new sample rate.
  virtual void ValueReconverted(int32_t index, float value) = 0;
  // audio: a global setting (master tune, volume) changed to v, already bounded.
  virtual void GlobalValueChanged(int32_t index, double v) = 0;
  // audio, once per block while a sync switch is on: the host's tempo, position and transport;
  // false when it gives none.
  virtual bool HostTime(Z8HostTime& time) = 0;
  // True from the host's resume until its suspend: the audio thread may render at any moment.
  virtual bool HostRenders() const = 0;
  // audio: a parameter change the engine makes itself (a MIDI controller, the pitch wheel, the
  // wheel centred by a suspend), passed through the plug-in's parameter entry.
  virtual void EngineSetsParameter(int32_t index, float value) = 0;
  // audio: a MIDI program change (data byte 0..127) and bank select (the two controller
  // functions 0 and 32).
  virtual void MidiProgramChange(int32_t number) = 0;
  virtual void MidiBankSelect(bool msb, int32_t value) = 0;
  // audio: all sound off, or a voice count that ends every note: the plug-in's suspend.
  virtual void StopAllSound() = 0;
  // audio: the block's outgoing MIDI, at the end of the block.
  virtual void SendMidiToHost(VstEvents* events) = 0;

 protected:
  ~Z8SynthListener() = default;
};
