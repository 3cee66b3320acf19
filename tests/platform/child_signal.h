// How hosts treat SIGCHLD: ignored (children are reaped by the kernel), or a handler that reaps
// every child itself. Either takes the exit status away from waitpid.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

inline void ReapEveryChild(int) {
  int saved = errno;
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  errno = saved;
}

// Sets the SIGCHLD handler (SIG_IGN or a function) for one scope, without SA_RESTART.
class ScopedChildSignal {
 public:
  explicit ScopedChildSignal(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &previous_);
  }
  ~ScopedChildSignal() { sigaction(SIGCHLD, &previous_, nullptr); }
  ScopedChildSignal(const ScopedChildSignal&) = delete;
  ScopedChildSignal& operator=(const ScopedChildSignal&) = delete;

 private:
  struct sigaction previous_ {};
};
