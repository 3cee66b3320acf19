// Program selection: addressing the 512 programs, the edit buffer's name, the number digits of
// the editor, and the MIDI sent when a program is selected.
#include "plugin/z8.h"

void Z8::setProgram(int32_t) {}
void Z8::setProgramName(char*) {}
void Z8::getProgramName(char* name) {
  if (name) name[0] = 0;
}
bool Z8::getProgramNameIndexed(int32_t, int32_t, char* text) {
  if (text) text[0] = 0;
  return true;
}
void Z8::SelectProgramDigit(int32_t) {}
void Z8::SendProgramChange(int32_t) {}
void Z8::GetCurrentProgram(Z8Program** program) {
  if (program) *program = nullptr;
}
void Z8::SendAllControllers() {}
