// The scope of a whole change: the first thread to open one on a synth owns it until its
// outermost scope ends; scopes opened inside it, or while it isn't deferring, do nothing.
#include "synth/whole_change.h"

#include "platform/thread_id.h"
#include "synth/synth.h"

Z8WholeChange::Z8WholeChange(Z8Synth& plugin) : z(plugin) {
  if (!z.DefersChanges()) return;
  uintptr_t none = 0;
  outermost = z.wholeChangeThread.compare_exchange_strong(none, platform::CurrentThreadId());
}

Z8WholeChange::~Z8WholeChange() {
  if (!outermost) return;
  z.PublishStateSnapshot();
  z.wholeChangeThread.store(0);
}

bool Z8WholeChange::Open(const Z8Synth& z) {
  return z.wholeChangeThread.load() == platform::CurrentThreadId();
}
