// The module's own path from the instance handle that DllMain stored, and the temporary folder.
#include <windows.h>

#include "platform/module_instance.h"
#include "platform/paths.h"

namespace platform {

void* gInstanceHandle = nullptr;

namespace {

constexpr DWORD kPathBytes = 1024;

}  // namespace

std::string ModulePath() {
  char path[kPathBytes];
  DWORD n = GetModuleFileNameA(static_cast<HMODULE>(gInstanceHandle), path, kPathBytes);
  if (n == 0 || n >= kPathBytes) return {};  // a cut path names another file
  return std::string(path, n);
}

std::string TempFolderPath() {
  char path[kPathBytes];
  DWORD n = GetTempPathA(kPathBytes, path);
  if (n == 0 || n >= kPathBytes) return {};
  std::string folder(path, n);
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace platform
