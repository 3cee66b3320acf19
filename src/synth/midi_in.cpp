// MIDI input: the host's event list, events at their frames, and what each message does.
#include "plugin/z8.h"

void Z8::resume() {}
int32_t Z8::processEvents(VstEvents*) { return 1; }
void Z8::ProcessMidiUntil(int32_t) {}
void Z8::HandleMidiMessage(uint8_t, uint8_t, uint8_t) {}
void Z8::PostUiMidi(uint8_t, int32_t, int32_t) {}
