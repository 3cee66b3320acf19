// The program set: a run of 1, 8, 64 or 512 stored programs in a file or a bank chunk.
#include "plugin/z8.h"

bool Z8::ReadPrograms(TInOut&, bool) { return false; }
bool Z8::WritePrograms(TInOut&, IFileName*, int32_t, int32_t, bool) { return false; }
bool Z8::LoadFromStream(TInOut&, IFileName*, bool) { return false; }
