// Making the plug-in's editor (the bitmap editor), for the object the module entry creates.
#pragma once

#include "plugin/z8editor_link.h"

class Z8;

// Makes the editor, which attaches itself to the plug-in, and returns its link; null when the
// build has no editor. Raises when the editor can't be made.
Z8EditorLink* AttachEditor(Z8* plugin);
