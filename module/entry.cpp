// The module's one entry point: hosts call VSTPluginMain (or main, see main_alias.c) with their
// callback and get the plug-in's effect record, or null.
#include "module/z8entry.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  return Z8CreateEffect(host);
}
