// The thread's own handle from the system: on Linux the thread pointer behind pthread_self, on
// Windows the thread id from the thread's environment block. Neither allocates.
#include "platform/thread_id.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace platform {

uintptr_t CurrentThreadId() {
#ifdef _WIN32
  return static_cast<uintptr_t>(GetCurrentThreadId()) + 1;  // 0 is a valid Windows thread id
#else
  return static_cast<uintptr_t>(pthread_self());
#endif
}

}  // namespace platform
