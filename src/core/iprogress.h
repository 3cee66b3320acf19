// Progress reports: the library's progress object accepts reports and shows nothing.
#pragma once

#include <cstdint>

#include "core/tbase.h"
#include "core/tstr.h"

class IProgress : public virtual IBase {
 public:
  virtual void Report(int32_t value) = 0;
};

// The name and the three values are accepted and not kept.
IProgress* NewProgress(TStr name, int32_t a, int32_t b, int32_t c);
