// The host chunk: the plug-in's whole state for one program or for the bank.
#include "plugin/z8.h"

int32_t Z8::getChunk(void** data, bool) {
  if (data) *data = nullptr;
  return 0;
}
int32_t Z8::setChunk(void*, int32_t, bool) { return 0; }
