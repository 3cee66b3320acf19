// The bitmap editor is the plug-in's editor.
#include "editor/z8editor_attach.h"
#include "editor/z8editor.h"

Z8EditorLink* AttachEditor(Z8* plugin) {
  Z8Editor* made = new Z8Editor(plugin);
  return &made->Link();
}
