// Message boxes through MessageBoxW (the texts are UTF-8), without owner window; written to
// stderr and answered as cancelled when ZEL88_HEADLESS=1, so that tests and plug-in scanners
// never wait on a box.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "platform/win32/box_style.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

class WindowsMessageBoxService : public IMessageBoxService {
 public:
  BoxAnswer Show(const BoxRequest& request) override {
    if (IsHeadless()) {
      std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
      std::fflush(stderr);
      return CancelledAnswer(request.buttons);
    }
    return AnswerOfButton(MessageBoxW(nullptr, Wide(request.text).c_str(),
                                      Wide(request.title).c_str(), WindowsBoxStyle(request)));
  }
};

}  // namespace

uint32_t WindowsBoxStyle(const BoxRequest& request) {
  if (request.icon == BoxIcon::None) return 0;
  uint32_t style = MB_TASKMODAL;
  style |= request.icon == BoxIcon::Warning ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
  switch (request.buttons) {
    case BoxButtons::Ok:
      style |= MB_OK;
      break;
    case BoxButtons::OkCancel:
      style |= MB_OKCANCEL;
      break;
    case BoxButtons::YesNo:
      style |= MB_YESNO;
      break;
    case BoxButtons::YesNoCancel:
      style |= MB_YESNOCANCEL;
      break;
  }
  if (!request.takesFocus) style |= MB_NOFOCUS;
  return style;
}

BoxAnswer AnswerOfButton(int button) {
  switch (button) {
    case IDOK:
      return BoxAnswer::Ok;
    case IDCANCEL:
      return BoxAnswer::Cancel;
    case IDYES:
      return BoxAnswer::Yes;
    case IDNO:
      return BoxAnswer::No;
    default:
      return BoxAnswer::Failed;
  }
}

bool IsHeadless() {
  const char* forced = std::getenv("ZEL88_HEADLESS");
  return forced && std::strcmp(forced, "1") == 0;
}

IMessageBoxService& SystemMessageBox() {
  static WindowsMessageBoxService service;
  return service;
}

}  // namespace platform
