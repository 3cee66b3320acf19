// Builds the plug-in object for a host and hands back its effect record, or null.
#pragma once

#include "vst/aeffect.h"

AEffect* Z8CreateEffect(audioMasterCallback audioMaster);
