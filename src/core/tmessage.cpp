// Messages and their placeholders, the error globals and raising, the out-of-memory path, and
// the message boxes (through the platform's box service).
#include "core/tmessage.h"

#include <cstdio>
#include <string>

#include "platform/message_box.h"

std::atomic<TMessage*> gPendingError{nullptr};
thread_local constinit int32_t gCleanupDepth [[gnu::tls_model("initial-exec")]] = 0;
TMessage gTitleMessage("Zel-88");
TMessage gRangeMessage("The value of '$1' must be between $2 and $3.");
TMessage gEmptyMessage("");

TMessage::TMessage(TStr t) : text(t) {}

TMessage::~TMessage() {}

void TMessage::SetArg(int32_t n, TStr value) {
  if (n == 1) arg1 = value;
  if (n == 2) arg2 = value;
  if (n == 3) arg3 = value;
}

void TMessage::SetArg(int32_t n, float value) {
  SetArg(n, Format("%.7G", static_cast<double>(value)));
}

TStr TMessage::GetText() const {
  TStr result(text);
  const TStr* args[3] = {&arg1, &arg2, &arg3};
  for (int32_t n = 1; n <= 3; ++n) {
    TStr placeholder = Format("$%d", n);
    const TStr& arg = *args[n - 1];
    // The search goes on behind the inserted argument, so an argument that holds its own
    // placeholder is put in once and the loop ends.
    int32_t from = 0;
    for (;;) {
      TStr tail = result.Mid(from, result.Length());
      int32_t at = tail.Find(placeholder);
      if (at < 0) break;
      at += from;
      result = result.Mid(0, at) + arg + result.Mid(at + 2, result.Length());
      from = at + arg.Length();
    }
  }
  return result;
}

void Throw(TMessage* message) {
  if (gCleanupDepth == 0) gPendingError = message;
  throw TCoreError();
}

void ThrowPending() {
  Throw(gPendingError);
}

namespace {

constexpr char kOutOfMemoryApology[] =
    "Out of Memory ! I'm so sorry, but there's nothing more I can do now.";

// Set while this thread shows the out-of-memory box: building the box allocates, and an
// allocation that fails in there must not start the box again.
thread_local constinit bool tShowingOutOfMemory [[gnu::tls_model("initial-exec")]] = false;

// The last resort needs no memory: the fixed text to standard error, which is unbuffered.
void WriteApology() {
  std::fputs("Zel-88: ", stderr);
  std::fputs(kOutOfMemoryApology, stderr);
  std::fputs("\n", stderr);
}

}  // namespace

void ShowOutOfMemory() {
  if (tShowingOutOfMemory) return;
  tShowingOutOfMemory = true;
  try {
    TMessage box("Out of Memory !!!");
    Message(&box, kMessageWarning);
  } catch (...) {
    // Nothing more can be built: hand the fixed text to the box service directly.
    try {
      platform::BoxRequest request;
      request.text = kOutOfMemoryApology;
      request.title = "Zel-88";
      request.icon = platform::BoxIcon::Warning;
      platform::ActiveMessageBox().Show(request);
    } catch (...) {
      WriteApology();
    }
  }
  tShowingOutOfMemory = false;
}

void OutOfMemory() {
  ShowOutOfMemory();
  ThrowPending();
}

MessageAnswer ShowMessage(TMessage* text, TMessage* title, MessageKind kind) {
  return ShowMessageBox(text ? text->GetText() : TStr(), title ? title->GetText() : TStr(), kind);
}

MessageAnswer Message(TMessage* text, MessageKind kind) {
  return ShowMessage(text, &gTitleMessage, kind);
}

MessageAnswer ShowPendingError(TMessage* title) {
  TMessage* pending = gPendingError.load();
  if (!pending) return kAnswerOk;
  return ShowMessage(pending, title, kMessageWarning);
}

MessageAnswer ShowMessageBox(TStr text, TStr title, MessageKind kind) {
  platform::BoxRequest request;
  request.text = text.GetPtr();
  request.title = title.GetPtr();
  switch (kind) {
    case kMessageWarning:
      request.buttons = platform::BoxButtons::Ok;
      request.icon = platform::BoxIcon::Warning;
      break;
    case kMessageOkCancel:
      request.buttons = platform::BoxButtons::OkCancel;
      request.icon = platform::BoxIcon::Information;
      break;
    case kMessageYesNo:
      request.buttons = platform::BoxButtons::YesNo;
      request.icon = platform::BoxIcon::Information;
      break;
    case kMessageYesNoCancel:
      request.buttons = platform::BoxButtons::YesNoCancel;
      request.icon = platform::BoxIcon::Information;
      break;
    case kMessageNote:
      request.buttons = platform::BoxButtons::Ok;
      request.icon = platform::BoxIcon::Information;
      request.takesFocus = false;
      break;
    default:
      request.buttons = platform::BoxButtons::Ok;
      request.icon = platform::BoxIcon::None;
      break;
  }
  platform::BoxAnswer answer;
  try {
    answer = platform::ActiveMessageBox().Show(request);
  } catch (...) {
    return kAnswerOk;
  }
  switch (answer) {
    case platform::BoxAnswer::Cancel:
      return kAnswerCancel;
    case platform::BoxAnswer::Yes:
      return kAnswerYes;
    case platform::BoxAnswer::No:
      return kAnswerNo;
    default:
      return kAnswerOk;
  }
}
