// Message boxes through zenity or kdialog; written to stderr and answered as cancelled when no
// display is there, ZEL88_HEADLESS=1, or neither program can be run.
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/spawn.h"

namespace platform {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The answer when the program reports which button was pressed: 0 the first (OK or Yes), 1 the
// second (Cancel or No), 2 the third (Cancel); anything else (closed, failed, status lost) is a
// cancel.
BoxAnswer AnswerFor(BoxButtons buttons, int pressed) {
  if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  if (pressed == 0) return buttons == BoxButtons::OkCancel ? BoxAnswer::Ok : BoxAnswer::Yes;
  if (pressed == 1 && buttons != BoxButtons::OkCancel) return BoxAnswer::No;
  return CancelledAnswer(buttons);
}

std::optional<BoxAnswer> AskZenity(const BoxRequest& r) {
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
  if (!run) return std::nullopt;
  int pressed = run->exitCode;
  // The extra button ends zenity like the cancel button, and names itself on stdout.
  if (pressed == 1 && run->output.rfind("Cancel", 0) == 0) pressed = 2;
  return AnswerFor(r.buttons, pressed);
}

// kdialog reads "\\" as one backslash and "\n" as a line break in its texts; doubling every
// backslash shows the text as it is.
std::string KdialogText(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\\') out += c;
  }
  return out;
}

std::optional<BoxAnswer> AskKdialog(const BoxRequest& r) {
  std::string text = KdialogText(r.text);
  std::vector<std::string> argv = {"kdialog", "--title=" + r.title};
  switch (r.buttons) {
    case BoxButtons::Ok:
      argv.push_back((r.icon == BoxIcon::Warning ? "--sorry=" : "--msgbox=") + text);
      break;
    case BoxButtons::OkCancel:
      argv.insert(argv.end(), {"--yesno=" + text, "--yes-label=OK", "--no-label=Cancel"});
      break;
    case BoxButtons::YesNo:
      argv.push_back("--yesno=" + text);
      break;
    case BoxButtons::YesNoCancel:
      argv.push_back("--yesnocancel=" + text);
      break;
  }
  std::optional<RunResult> run = RunAndCapture(argv);
  if (!run) return std::nullopt;
  return AnswerFor(r.buttons, run->exitCode);
}

}  // namespace

bool IsHeadless() {
  const char* forced = std::getenv("ZEL88_HEADLESS");
  if (forced && std::strcmp(forced, "1") == 0) return true;
  return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

std::string DialogProgram() {
  if (IsHeadless()) return {};
  for (const char* program : {"zenity", "kdialog"})
    if (HaveProgram(program)) return program;
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true))
    std::fputs(
        "Zel-88: message boxes and file dialogs can't be shown: neither zenity nor kdialog is "
        "installed. Install zenity (Debian and Ubuntu: apt install zenity).\n",
        stderr);
  return {};
}

BoxAnswer LinuxMessageBoxService::Show(const BoxRequest& request) {
  std::string program = DialogProgram();
  std::optional<BoxAnswer> answer;
  if (program == "zenity") answer = AskZenity(request);
  if (program == "kdialog") answer = AskKdialog(request);
  if (answer) return *answer;
  std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
  return CancelledAnswer(request.buttons);
}

IMessageBoxService& SystemMessageBox() {
  static LinuxMessageBoxService service;
  return service;
}

}  // namespace platform
