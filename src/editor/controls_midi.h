// The MIDI number that a panel control carries: the controller function of its parameter for
// knobs, wheels and switches, the note for a key. The editor reads it when it echoes a change
// as a MIDI message.
#pragma once

#include <cstdint>

class VeVMidiControl {
 public:
  virtual ~VeVMidiControl() = default;
  virtual void setMidiNumber(int32_t number) { midiNumber = number; }
  virtual int32_t getMidiNumber() const { return midiNumber; }

 protected:
  int32_t midiNumber = 0;
};
