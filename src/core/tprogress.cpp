// The progress object that reports nowhere.
#include "core/iprogress.h"

namespace {

class TProgress : public TBase, public virtual IProgress {
 public:
  void Report(int32_t) override {}
};

}  // namespace

IProgress* NewProgress(TStr, int32_t, int32_t, int32_t) {
  return CoreNew<TProgress>();
}
