// Bounded text and number handling for the dispatcher.
#include "vst/vst_text.h"

#include <cstring>
#include <limits>

namespace vsttext {

void CopyText(char* dest, int32_t destSize, const char* src) {
  if (!dest || destSize <= 0) return;
  if (!src) src = "";
  size_t length = strnlen(src, static_cast<size_t>(destSize) - 1);
  memcpy(dest, src, length);
  dest[length] = 0;
}

void ReadHostText(char* dest, const char* src, int32_t maxRead) {
  if (maxRead > kScratchSize - 1) maxRead = kScratchSize - 1;
  size_t length = (src && maxRead > 0) ? strnlen(src, static_cast<size_t>(maxRead)) : 0;
  if (length) memcpy(dest, src, length);
  dest[length] = 0;
}

bool ToInt32(intptr_t value, int32_t* out) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return false;
  *out = static_cast<int32_t>(value);
  return true;
}

}  // namespace vsttext
