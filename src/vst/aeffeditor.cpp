// AEffEditor: attaches itself to its effect for the life of the object and gives the default
// answers of an editor without a window.
#include "vst/aeffeditor.h"

#include "vst/audioeffect.h"

AEffEditor::AEffEditor(AudioEffect* effect) : effect(effect) {
  if (effect) effect->setEditor(this);
}

AEffEditor::~AEffEditor() {
  if (effect && effect->getEditor() == this) effect->setEditor(nullptr);
}

bool AEffEditor::getRect(ERect** rect) {
  if (rect) *rect = nullptr;
  return false;
}

bool AEffEditor::open(void* ptr) {
  systemWindow = ptr;
  return false;
}

void AEffEditor::close() {
  systemWindow = nullptr;
}

int32_t AEffEditor::onKeyDown(VstKeyCode&) {
  return -1;
}
int32_t AEffEditor::onKeyUp(VstKeyCode&) {
  return -1;
}
bool AEffEditor::setKnobMode(int32_t) {
  return false;
}
