// A private heap: blocks come from the heap object and all of them go with it; a heap may have
// a maximum size.
#pragma once

#include <cstdint>

#include "core/tbase.h"

class IHeap : public virtual IBase {
 public:
  // A block of size bytes, or null when the heap can't supply it.
  virtual void* Alloc(uint32_t size) = 0;
  virtual void Free(void* block) = 0;
};

// maximum 0: the heap grows as needed. Null when the object can't be made (nothing shown).
IHeap* NewHeap(uint32_t maximum);
// A heap of at most 1000000 bytes; out of memory shows the box and raises.
IHeap* NewDefaultHeap();
