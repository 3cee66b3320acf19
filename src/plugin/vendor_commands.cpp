// The vendor-specific commands of the host interface.
#include "plugin/z8.h"

intptr_t Z8::vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
