// Messages with "$1".."$3" placeholders, the error protocol (pending error, clean-up guard, one
// exception type), the out-of-memory path and the message boxes.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "core/tstr.h"

class TMessage {
 public:
  TMessage(TStr text);
  ~TMessage();

  void SetArg(int32_t n, TStr value);
  void SetArg(int32_t n, float value);  // "%.7G"
  TStr GetText() const;

 private:
  TStr text;
  TStr arg1;
  TStr arg2;
  TStr arg3;
};

// The one exception the core library throws; it carries nothing, the error is gPendingError.
class TCoreError : public std::exception {
 public:
  const char* what() const noexcept override { return "core error"; }
};

// The error last raised, in the whole process: any thread of any instance may record one.
extern std::atomic<TMessage*> gPendingError;
// Guarded frees under way on the calling thread: the guard keeps the error that is unwinding
// this thread's stack, so one thread's clean-up never stops another thread's errors from being
// recorded. On Linux it is static TLS: no thread's first use allocates or takes the loader's
// lock. The Windows build emulates thread-locals (module/emutls_win32.cpp): there a thread's
// first use allocates its copy once.
extern thread_local constinit int32_t gCleanupDepth [[gnu::tls_model("initial-exec")]];
extern TMessage gTitleMessage;
extern TMessage gRangeMessage;
extern TMessage gEmptyMessage;

// Records message as the pending error (unless clean-up is under way) and throws.
[[noreturn]] void Throw(TMessage* message);
[[noreturn]] void ThrowPending();

// Runs free() inside the clean-up guard: while it runs no new error replaces the pending one;
// a failure inside it throws the pending error on, unless an exception is already unwinding the
// stack, in which case it is dropped.
template <class F>
void CleanupGuard(F&& free) {
  ++gCleanupDepth;
  try {
    std::forward<F>(free)();
  } catch (...) {
    --gCleanupDepth;
    if (std::uncaught_exceptions() == 0) ThrowPending();
    return;
  }
  --gCleanupDepth;
}

// The clean-up guard of destructors: core destructors never throw (core objects are members of
// objects whose destructors must not), so a failure while freeing is dropped and an error that
// is travelling goes on. Close a file explicitly to learn whether closing failed.
template <class F>
void CleanupQuietly(F&& free) noexcept {
  ++gCleanupDepth;
  try {
    std::forward<F>(free)();
  } catch (...) {
  }
  --gCleanupDepth;
}

// Shows "Out of Memory !!!" (or the longer apology when that fails), then throws the pending
// error again.
[[noreturn]] void OutOfMemory();
// Shows the out-of-memory box without throwing.
void ShowOutOfMemory();

// new T(args...) with the out-of-memory path.
template <class T, class... A>
T* CoreNew(A&&... args) {
  try {
    return new T(std::forward<A>(args)...);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

typedef int32_t MessageKind;
typedef int32_t MessageAnswer;

enum : MessageKind {
  kMessageWarning = 0,      // OK, warning icon
  kMessageOkCancel = 1,     // OK and Cancel, information icon
  kMessageYesNo = 2,        // Yes and No, information icon
  kMessageYesNoCancel = 3,  // Yes, No and Cancel, information icon
  kMessageNote = 6,         // OK, information icon, doesn't take the focus
};

enum : MessageAnswer { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

MessageAnswer ShowMessage(TMessage* text, TMessage* title, MessageKind kind);
MessageAnswer Message(TMessage* text, MessageKind kind);
// Shows the pending error with kind 0; shows nothing and answers OK when none was recorded.
MessageAnswer ShowPendingError(TMessage* title);
MessageAnswer ShowMessageBox(TStr text, TStr title, MessageKind kind);
