// The active file-dialog service (the system's unless a test installed another) and the fake
// that tests install.
#include "platform/file_dialog.h"

namespace platform {
namespace {

IFileDialogService* gActiveDialog = nullptr;

}  // namespace

IFileDialogService& ActiveFileDialog() {
  return gActiveDialog ? *gActiveDialog : SystemFileDialog();
}

IFileDialogService* SetFileDialogService(IFileDialogService* service) {
  IFileDialogService* previous = &ActiveFileDialog();
  gActiveDialog = service;
  return previous;
}

FakeFileDialogService::FakeFileDialogService() : previous_(SetFileDialogService(this)) {}

FakeFileDialogService::~FakeFileDialogService() {
  SetFileDialogService(previous_ == &SystemFileDialog() ? nullptr : previous_);
}

std::optional<std::string> FakeFileDialogService::Ask(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers.empty()) return std::nullopt;
  std::optional<std::string> a = answers.front();
  answers.erase(answers.begin());
  return a;
}

}  // namespace platform
