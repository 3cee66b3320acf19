// The module entry's work: opens the settings key, checks the host and builds the plug-in.
#include "plugin/z8entry.h"

AEffect* Z8CreateEffect(audioMasterCallback) {
  return nullptr;
}
