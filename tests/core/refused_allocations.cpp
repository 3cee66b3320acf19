// The nothrow array operator new of this test program, with the refusal switch.
#include "refused_allocations.h"

#include <atomic>
#include <new>

namespace {

constexpr size_t kNoRefusal = static_cast<size_t>(-1);
std::atomic<size_t> gRefuseFrom{kNoRefusal};

}  // namespace

RefusedAllocations::RefusedAllocations(size_t from) {
  gRefuseFrom = from;
}

RefusedAllocations::~RefusedAllocations() {
  gRefuseFrom = kNoRefusal;
}

// Delegates to the library's operator, so that delete[] pairs with it as before.
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  if (size >= gRefuseFrom.load()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
