// Open and save dialogs through GetOpenFileNameA and GetSaveFileNameA: the filter pairs with the
// first one selected, the initial folder and name, the default extension on save, the
// must-exist checks on open and the overwrite prompt on save. Headless: written to stderr and
// answered as cancelled.
#include <windows.h>
// commdlg.h needs the types of windows.h.
#include <commdlg.h>

#include <cstdio>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace platform {
namespace {

constexpr size_t kBufferBytes = 512;  // initial folder and file name, terminator included
constexpr DWORD kChosenPathChars = 500;
constexpr DWORD kOpenFlags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags =
    OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// Copies text into a buffer of kBufferBytes, cut to fit with its terminator.
void CopyInto(char* buffer, const std::string& text) {
  size_t n = text.size() < kBufferBytes - 1 ? text.size() : kBufferBytes - 1;
  text.copy(buffer, n);
  buffer[n] = '\0';
}

// "description\0pattern\0" for every filter, ended by one more zero.
std::string FilterList(const std::vector<FileFilter>& filters) {
  std::string list;
  for (const FileFilter& f : filters) {
    list += f.description;
    list += '\0';
    list += f.pattern;
    list += '\0';
  }
  list += '\0';
  return list;
}

class WindowsFileDialogService : public IFileDialogService {
 public:
  std::optional<std::string> Ask(const FileDialogRequest& request) override {
    if (IsHeadless()) {
      std::fprintf(stderr, "[%s] %s dialog cancelled: headless\n", request.title.c_str(),
                   request.save ? "save" : "open");
      std::fflush(stderr);
      return std::nullopt;
    }
    char folder[kBufferBytes];
    char file[kBufferBytes];
    CopyInto(folder, request.initialFolder);
    CopyInto(file, request.initialName);
    std::string filters = FilterList(request.filters);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = static_cast<HWND>(request.owner);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = kChosenPathChars;
    dialog.lpstrInitialDir = folder;
    dialog.lpstrTitle = request.title.c_str();
    BOOL chosen;
    if (request.save) {
      dialog.lpstrDefExt = request.defaultExtension.c_str();
      dialog.Flags = kSaveFlags;
      chosen = GetSaveFileNameA(&dialog);
    } else {
      dialog.Flags = kOpenFlags;
      chosen = GetOpenFileNameA(&dialog);
    }
    if (!chosen || file[0] == '\0') return std::nullopt;
    return std::string(file);
  }
};

}  // namespace

IFileDialogService& SystemFileDialog() {
  static WindowsFileDialogService service;
  return service;
}

}  // namespace platform
