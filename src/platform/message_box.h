// Message boxes of the desktop: the service interface, the Linux service (zenity or kdialog; the
// Windows one is in win32/) and a fake that tests install to see and answer the boxes shown.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxIcon { None, Warning, Information };
// Failed: the box could not be shown (no tool, tool failed).
enum class BoxAnswer { Ok, Cancel, Yes, No, Failed };

struct BoxRequest {
  std::string text;
  std::string title;
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
  bool takesFocus = true;
};

class IMessageBoxService {
 public:
  virtual ~IMessageBoxService() = default;
  // Shows the box modally and waits for the user's answer.
  virtual BoxAnswer Show(const BoxRequest& request) = 0;
};

// True when no box or dialog may be shown: ZEL88_HEADLESS=1, or (on Linux) neither DISPLAY nor
// WAYLAND_DISPLAY is set.
bool IsHeadless();

// The answer a box gives when nobody can answer it: as if cancelled (No for Yes/No boxes, OK for
// boxes that only have OK).
BoxAnswer CancelledAnswer(BoxButtons buttons);

// The program that shows boxes and dialogs: "zenity", else "kdialog"; empty when headless or
// when neither is installed. A display without either is reported on stderr once per process,
// naming the package to install.
std::string DialogProgram();

// Runs zenity, else kdialog. Headless, without either program, or when no answer comes back
// from it: writes the box to stderr and answers as cancelled.
class LinuxMessageBoxService : public IMessageBoxService {
 public:
  BoxAnswer Show(const BoxRequest& request) override;
};

// The service of the system the module runs on (Linux or Windows, chosen at build time).
IMessageBoxService& SystemMessageBox();
// The service every caller uses; the system's unless another one was installed.
IMessageBoxService& ActiveMessageBox();
// Installs a service (null: back to the system's); returns the one that was active.
IMessageBoxService* SetMessageBoxService(IMessageBoxService* service);

// Records every box and answers from a queue (then with defaultAnswer). Installs itself as the
// active service while it lives.
class FakeMessageBoxService : public IMessageBoxService {
 public:
  FakeMessageBoxService();
  ~FakeMessageBoxService() override;
  FakeMessageBoxService(const FakeMessageBoxService&) = delete;
  FakeMessageBoxService& operator=(const FakeMessageBoxService&) = delete;

  BoxAnswer Show(const BoxRequest& request) override;

  std::vector<BoxRequest> shown;
  std::vector<BoxAnswer> answers;  // consumed from the front
  BoxAnswer defaultAnswer = BoxAnswer::Ok;

 private:
  IMessageBoxService* previous_;
};

}  // namespace platform
