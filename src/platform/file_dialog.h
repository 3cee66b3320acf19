// Open and save dialogs of the desktop: the service interface, the Linux service (zenity or
// kdialog; the Windows one is in win32/) and a fake that tests install to see the requests and
// choose the answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileFilter {
  std::string description;  // "Zel-88 Program (*.z8p)"
  std::string pattern;      // "*.z8p" or several joined by ';': "*.z8p;*.z8b"
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::vector<FileFilter> filters;  // the first one is selected
  std::string initialFolder;
  std::string initialName;
  std::string defaultExtension;  // save only; without the dot; may be empty
  void* owner = nullptr;         // the window the dialog belongs to (an HWND on Windows), or none
};

class IFileDialogService {
 public:
  virtual ~IFileDialogService() = default;
  // The chosen full path, or nothing when the user cancelled or the dialog failed.
  virtual std::optional<std::string> Ask(const FileDialogRequest& request) = 0;
};

// Runs zenity, else kdialog. Open dialogs accept only existing files; save dialogs add the
// default extension to a chosen name that has none and ask (through the active message box)
// before that name replaces an existing file. Headless or without either program: writes the
// request to stderr and answers as cancelled.
class LinuxFileDialogService : public IFileDialogService {
 public:
  std::optional<std::string> Ask(const FileDialogRequest& request) override;
};

// Adds "." + extension to path when the last component has no dot and extension isn't empty.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// The service of the system the module runs on (Linux or Windows, chosen at build time).
IFileDialogService& SystemFileDialog();
IFileDialogService& ActiveFileDialog();
// Installs a service (null: back to the system's); returns the one that was active.
IFileDialogService* SetFileDialogService(IFileDialogService* service);

// Records every request and answers from a queue (then with nothing, a cancel). Installs itself
// as the active service while it lives.
class FakeFileDialogService : public IFileDialogService {
 public:
  FakeFileDialogService();
  ~FakeFileDialogService() override;
  FakeFileDialogService(const FakeFileDialogService&) = delete;
  FakeFileDialogService& operator=(const FakeFileDialogService&) = delete;

  std::optional<std::string> Ask(const FileDialogRequest& request) override;

  std::vector<FileDialogRequest> requests;
  std::vector<std::optional<std::string>> answers;  // consumed from the front

 private:
  IFileDialogService* previous_;
};

}  // namespace platform
