// The module's own path from the instance handle that DllMain stored, and the temporary folder,
// both asked of the W functions and given in UTF-8, at any length the system reports.
#include <windows.h>

#include "platform/module_instance.h"
#include "platform/paths.h"
#include "platform/win32/wide_text.h"

namespace platform {

void* gInstanceHandle = nullptr;

namespace {

constexpr DWORD kFirstChars = 1024;
constexpr DWORD kMostChars = 32768;  // the longest path the system knows

}  // namespace

std::string ModulePath() {
  // A cut path names another file: the buffer grows until the whole path fits.
  for (DWORD size = kFirstChars; size <= kMostChars; size *= 2) {
    std::wstring path(size, L'\0');
    DWORD n = GetModuleFileNameW(static_cast<HMODULE>(gInstanceHandle), path.data(), size);
    if (n == 0) return {};
    if (n < size) return Utf8(path.data(), n);
  }
  return {};
}

std::string TempFolderPath() {
  wchar_t path[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, path);
  if (n == 0 || n > MAX_PATH) return {};
  std::string folder = Utf8(path, n);
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace platform
