// The active message-box service (the system's unless a test installed another), the answer of
// a box nobody can answer, and the fake that tests install.
#include "platform/message_box.h"

namespace platform {
namespace {

IMessageBoxService* gActiveBox = nullptr;

}  // namespace

BoxAnswer CancelledAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return BoxAnswer::No;
    default:
      return BoxAnswer::Cancel;
  }
}

IMessageBoxService& ActiveMessageBox() {
  return gActiveBox ? *gActiveBox : SystemMessageBox();
}

IMessageBoxService* SetMessageBoxService(IMessageBoxService* service) {
  IMessageBoxService* previous = &ActiveMessageBox();
  gActiveBox = service;
  return previous;
}

FakeMessageBoxService::FakeMessageBoxService() : previous_(SetMessageBoxService(this)) {}

FakeMessageBoxService::~FakeMessageBoxService() {
  SetMessageBoxService(previous_ == &SystemMessageBox() ? nullptr : previous_);
}

BoxAnswer FakeMessageBoxService::Show(const BoxRequest& request) {
  shown.push_back(request);
  if (answers.empty()) return defaultAnswer;
  BoxAnswer a = answers.front();
  answers.erase(answers.begin());
  return a;
}

}  // namespace platform
