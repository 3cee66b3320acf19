// Lets a test make the library's allocations fail: while a RefusedAllocations lives, every
// nothrow array allocation (the form the core library allocates with) of at least `from` bytes
// answers null. This test program replaces that one operator; nothing else is affected.
#pragma once

#include <cstddef>

class RefusedAllocations {
 public:
  explicit RefusedAllocations(size_t from = 0);
  ~RefusedAllocations();
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};
