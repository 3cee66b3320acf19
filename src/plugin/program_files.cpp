// Program files with their dialogs, the default file and the microtuning file dialog.
#include "plugin/z8.h"

int32_t Z8::LoadProgramsWithDialog() { return 0; }
int32_t Z8::SaveProgramsWithDialog() { return 0; }
int32_t Z8::SaveProgramsAs(int32_t) { return 0; }
void Z8::LoadDefaultFile() {}
int32_t Z8::LoadTuningFile() { return 0; }
