// Open and save dialogs through zenity or kdialog; written to stderr and answered as cancelled
// when no display is there or ZEL88_HEADLESS=1.
#include "platform/file_dialog.h"

#include <cstdio>

#include "platform/message_box.h"
#include "platform/spawn.h"

namespace platform {
namespace {

// "*.z8p;*.z8b" as the space-separated list both tools take.
std::string PatternList(const std::string& pattern) {
  std::string out = pattern;
  for (char& c : out)
    if (c == ';') c = ' ';
  return out;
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

}  // namespace

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  size_t slash = path.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (path.find('.', start) != std::string::npos) return path;
  return path + "." + extension;
}

std::optional<std::string> LinuxFileDialogService::Ask(const FileDialogRequest& request) {
  std::optional<std::string> chosen;
  if (!IsHeadless() && HaveProgram("zenity")) {
    chosen = AskZenity(request);
  } else if (!IsHeadless() && HaveProgram("kdialog")) {
    chosen = AskKdialog(request);
  } else {
    std::fprintf(stderr, "[%s] %s dialog cancelled: no display\n", request.title.c_str(),
                 request.save ? "save" : "open");
    return std::nullopt;
  }
  if (chosen && request.save) *chosen = WithDefaultExtension(*chosen, request.defaultExtension);
  return chosen;
}

IFileDialogService& SystemFileDialog() {
  static LinuxFileDialogService service;
  return service;
}

}  // namespace platform
