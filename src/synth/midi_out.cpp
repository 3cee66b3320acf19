// The queue of outgoing MIDI messages handed to the host after each block, and patch import.
#include "plugin/z8.h"

void Z8::SendMidiOut(uint8_t, int32_t, int32_t) {}
void Z8::ImportPatchDump(const uint8_t*, int32_t) {}
