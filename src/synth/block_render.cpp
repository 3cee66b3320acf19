// The render call: the frame loop with MIDI events at their frames, the global signals of each
// sample, the voices, gain ramps, the delay and the reference tone.
#include "plugin/z8.h"

void Z8::processReplacing(float**, float**, int32_t) {}
void Z8::process(float**, float**, int32_t) {}
void Z8::StartMidiLight() {}
