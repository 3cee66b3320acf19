// The plug-in with its editor: the editor is made with the object and hears every parameter
// change the plug-in's entry takes.
#include "module/z8edit.h"

#include "editor/z8editor_attach.h"
#include "vst/aeffeditor.h"

// The editor attaches itself to the plug-in as its editor when it is made.
Z8Edit::Z8Edit(audioMasterCallback audioMaster) : Z8(audioMaster) {
  if (initFailed) return;
  try {
    editorLink = AttachEditor(this);
  } catch (...) {
    initFailed = true;
  }
}

// The editor goes first, while the plug-in it shows is still whole (closing an open window
// writes to the plug-in); its base then detaches it.
Z8Edit::~Z8Edit() {
  editorLink = nullptr;
  delete getEditor();
}

void Z8Edit::setParameter(int32_t index, float value) {
  Z8::setParameter(index, value);
  if (editorLink) editorLink->ParameterChanged(index, value);
}
