// A build without an editor window: the plug-in runs without one, and hosts see no editor.
#include "plugin/editor_attach.h"

Z8EditorLink* AttachEditor(Z8*) {
  return nullptr;
}
