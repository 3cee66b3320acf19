// The voice part of the control tick.
#include "plugin/z8.h"
