// Building and destroying the plug-in object, its editor-forwarding subclass and the program
// record.
#include "plugin/z8.h"

Z8Program::Z8Program() {}
Z8Program::~Z8Program() {}

Z8::Z8(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, kNumPrograms, kNumHostParams) {}
Z8::~Z8() {}

Z8Edit::Z8Edit(audioMasterCallback audioMaster) : Z8(audioMaster) {}
Z8Edit::~Z8Edit() {}
void Z8Edit::setParameter(int32_t index, float value) {
  Z8::setParameter(index, value);
}
