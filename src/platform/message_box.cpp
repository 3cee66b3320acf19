// Message boxes through zenity or kdialog; written to stderr and answered as cancelled when no
// display is there or ZEL88_HEADLESS=1.
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/spawn.h"

namespace platform {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

BoxAnswer AskZenity(const BoxRequest& r) {
  std::vector<std::string> argv = {"zenity"};
  switch (r.buttons) {
    case BoxButtons::Ok:
      argv.push_back(r.icon == BoxIcon::Warning ? "--warning" : "--info");
      if (r.icon == BoxIcon::None) argv.push_back("--icon-name=");
      break;
    case BoxButtons::OkCancel:
      argv.insert(argv.end(), {"--question", "--ok-label=OK", "--cancel-label=Cancel"});
      break;
    case BoxButtons::YesNo:
      argv.insert(argv.end(), {"--question", "--ok-label=Yes", "--cancel-label=No"});
      break;
    case BoxButtons::YesNoCancel:
      argv.insert(argv.end(),
                  {"--question", "--ok-label=Yes", "--cancel-label=No", "--extra-button=Cancel"});
      break;
  }
  argv.push_back("--no-markup");
  argv.push_back("--title=" + r.title);
  argv.push_back("--text=" + r.text);
  std::optional<RunResult> run = RunAndCapture(argv);
  if (!run || run->exitCode < 0) return BoxAnswer::Failed;
  bool ok = run->exitCode == 0;
  switch (r.buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
      return ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    case BoxButtons::YesNo:
      return ok ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::YesNoCancel:
      if (ok) return BoxAnswer::Yes;
      return run->output.rfind("Cancel", 0) == 0 ? BoxAnswer::Cancel : BoxAnswer::No;
  }
  return BoxAnswer::Failed;
}

BoxAnswer AskKdialog(const BoxRequest& r) {
  std::vector<std::string> argv = {"kdialog", "--title=" + r.title};
  switch (r.buttons) {
    case BoxButtons::Ok:
      argv.push_back((r.icon == BoxIcon::Warning ? "--sorry=" : "--msgbox=") + r.text);
      break;
    case BoxButtons::OkCancel:
      argv.insert(argv.end(), {"--warningcontinuecancel=" + r.text, "--continue-label=OK"});
      break;
    case BoxButtons::YesNo:
      argv.push_back("--yesno=" + r.text);
      break;
    case BoxButtons::YesNoCancel:
      argv.push_back("--yesnocancel=" + r.text);
      break;
  }
  std::optional<RunResult> run = RunAndCapture(argv);
  if (!run || run->exitCode < 0) return BoxAnswer::Failed;
  int code = run->exitCode;
  switch (r.buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
      return code == 0 ? BoxAnswer::Ok : BoxAnswer::Cancel;
    case BoxButtons::YesNo:
      return code == 0 ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::YesNoCancel:
      return code == 0 ? BoxAnswer::Yes : code == 1 ? BoxAnswer::No : BoxAnswer::Cancel;
  }
  return BoxAnswer::Failed;
}

}  // namespace

bool IsHeadless() {
  const char* forced = std::getenv("ZEL88_HEADLESS");
  if (forced && std::strcmp(forced, "1") == 0) return true;
  return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

BoxAnswer LinuxMessageBoxService::Show(const BoxRequest& request) {
  if (!IsHeadless()) {
    if (HaveProgram("zenity")) return AskZenity(request);
    if (HaveProgram("kdialog")) return AskKdialog(request);
  }
  std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
  return CancelledAnswer(request.buttons);
}

IMessageBoxService& SystemMessageBox() {
  static LinuxMessageBoxService service;
  return service;
}

}  // namespace platform
