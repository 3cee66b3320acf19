// The default core object and the small helpers of the object model.
#include "core/tbase.h"

#include <cmath>
#include <cstring>

TBase::~TBase() {
  CleanupQuietly([] {});
}

IBase* CheckPointer(IBase* p, const TStr&, int32_t) {
  return p;
}

double RealFloor(double v) {
  return std::floor(v);
}

void CopyMemory(void* destination, const void* source, uint32_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (count >= 4) {
    std::memcpy(to, from, 4);
    to += 4;
    from += 4;
    count -= 4;
  }
  while (count > 0) {
    *to++ = *from++;
    --count;
  }
}
