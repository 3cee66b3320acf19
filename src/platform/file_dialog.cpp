// Open and save dialogs through zenity or kdialog; written to stderr and answered as cancelled
// when no display is there, ZEL88_HEADLESS=1, or neither program is installed.
#include "platform/file_dialog.h"

#include <cstdio>

#include "platform/disk_file.h"
#include "platform/message_box.h"
#include "platform/spawn.h"

namespace platform {
namespace {

// One glob as both tools match it: a letter matches in either case ("*.z8p" also shows
// "BASS.Z8P"), and "*.*" stands for every file, one without a dot included.
std::string ToolPattern(const std::string& glob) {
  if (glob == "*.*") return "*";
  std::string out;
  for (char c : glob) {
    char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (lower == upper) {
      out += c;
    } else {
      out += {'[', lower, upper, ']'};
    }
  }
  return out;
}

// "*.z8p;*.z8b" as the space-separated list both tools take.
std::string PatternList(const std::string& pattern) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = pattern.find(';', start);
    if (start > 0) out += ' ';
    out += ToolPattern(pattern.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

std::string StartPath(const FileDialogRequest& r) {
  std::string folder = r.initialFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + r.initialName;
}

std::optional<std::string> ChosenPath(const std::optional<RunResult>& run) {
  if (!run || run->exitCode != 0) return std::nullopt;
  std::string path = run->output;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> AskZenity(const FileDialogRequest& r) {
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + r.title};
  if (r.save) {
    argv.push_back("--save");
    argv.push_back("--confirm-overwrite");
  }
  std::string start = StartPath(r);
  if (!start.empty()) argv.push_back("--filename=" + start);
  for (const FileFilter& f : r.filters)
    argv.push_back("--file-filter=" + f.description + " | " + PatternList(f.pattern));
  return ChosenPath(RunAndCapture(argv));
}

std::optional<std::string> AskKdialog(const FileDialogRequest& r) {
  std::string filter;
  for (const FileFilter& f : r.filters) {
    if (!filter.empty()) filter += "\n";
    filter += PatternList(f.pattern) + "|" + f.description;
  }
  std::string start = StartPath(r);
  if (start.empty()) start = ".";
  std::vector<std::string> argv = {"kdialog", "--title=" + r.title,
                                   (r.save ? "--getsavefilename=" : "--getopenfilename=") + start};
  if (!filter.empty()) argv.push_back(filter);
  return ChosenPath(RunAndCapture(argv));
}

std::optional<std::string> AskTool(const std::string& program, const FileDialogRequest& r) {
  if (program == "zenity") return AskZenity(r);
  if (program == "kdialog") return AskKdialog(r);
  return std::nullopt;
}

// The question before an existing file is replaced, for the names the dialog program hasn't
// asked about: the default extension is added after the dialog. No starts the dialog again on
// that name.
bool MayReplace(const std::string& path, const std::string& title) {
  BoxRequest box;
  box.text = path + " already exists.\nDo you want to replace it?";
  box.title = title;
  box.buttons = BoxButtons::YesNo;
  box.icon = BoxIcon::Warning;
  return ActiveMessageBox().Show(box) == BoxAnswer::Yes;
}

}  // namespace

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  size_t slash = path.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (path.find('.', start) != std::string::npos) return path;
  return path + "." + extension;
}

std::optional<std::string> LinuxFileDialogService::Ask(const FileDialogRequest& request) {
  std::string program = DialogProgram();
  if (program.empty()) {
    std::fprintf(stderr, "[%s] %s dialog cancelled: %s\n", request.title.c_str(),
                 request.save ? "save" : "open", IsHeadless() ? "no display" : "no dialog program");
    return std::nullopt;
  }
  FileDialogRequest next = request;
  for (;;) {
    std::optional<std::string> chosen = AskTool(program, next);
    if (!chosen || !request.save) return chosen;
    std::string path = WithDefaultExtension(*chosen, request.defaultExtension);
    // zenity has asked about the name as typed; kdialog asks nothing that can be counted on.
    bool asked = program == "zenity" && path == *chosen;
    if (asked || !PathExists(path) || MayReplace(path, request.title)) return path;
    size_t slash = path.find_last_of('/');
    next.initialFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    next.initialName = path.substr(slash == std::string::npos ? 0 : slash + 1);
  }
}

IFileDialogService& SystemFileDialog() {
  static LinuxFileDialogService service;
  return service;
}

}  // namespace platform
