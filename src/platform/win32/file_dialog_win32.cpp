// Open and save dialogs through GetOpenFileNameW and GetSaveFileNameW: the filter pairs with the
// first one selected, the initial folder and name, the default extension on save, the
// must-exist checks on open and the overwrite prompt on save. The texts are UTF-8 and the
// chosen path may be as long as the system allows. Headless: written to stderr and answered as
// cancelled.
#include <windows.h>
// commdlg.h needs the types of windows.h.
#include <commdlg.h>

#include <cstdio>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr size_t kChosenPathChars = 32768;  // the longest path the system knows, with its zero
constexpr DWORD kOpenFlags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags =
    OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// The text up to its first zero byte, in UTF-16.
std::wstring WideUpToZero(const std::string& text) {
  return Wide(text.substr(0, text.find('\0')));
}

// "description\0pattern\0" for every filter, ended by one more zero.
std::wstring FilterList(const std::vector<FileFilter>& filters) {
  std::wstring list;
  for (const FileFilter& f : filters) {
    list += WideUpToZero(f.description);
    list += L'\0';
    list += WideUpToZero(f.pattern);
    list += L'\0';
  }
  list += L'\0';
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
    const std::wstring folder = WideUpToZero(request.initialFolder);
    const std::wstring title = WideUpToZero(request.title);
    const std::wstring extension = WideUpToZero(request.defaultExtension);
    const std::wstring filters = FilterList(request.filters);
    std::wstring file = WideUpToZero(request.initialName);
    if (file.size() >= kChosenPathChars) file.clear();
    file.resize(kChosenPathChars, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = static_cast<HWND>(request.owner);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(kChosenPathChars);
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    BOOL chosen;
    if (request.save) {
      dialog.lpstrDefExt = extension.c_str();
      dialog.Flags = kSaveFlags;
      chosen = GetSaveFileNameW(&dialog);
    } else {
      dialog.Flags = kOpenFlags;
      chosen = GetOpenFileNameW(&dialog);
    }
    if (!chosen || file[0] == L'\0') return std::nullopt;
    return Utf8(file.c_str(), wcslen(file.c_str()));
  }
};

}  // namespace

IFileDialogService& SystemFileDialog() {
  static WindowsFileDialogService service;
  return service;
}

}  // namespace platform
