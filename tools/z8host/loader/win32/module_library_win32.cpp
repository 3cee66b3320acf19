// Modules through LoadLibraryW (the path in UTF-8, of any length) and GetProcAddress, as Windows
// hosts load them. A module stays
// loaded after FreeLibrary (it is pinned), as in hosts that cache them: threads or static
// objects that outlive its last instance cannot lose their code.
#include <windows.h>

#include "loader/module_library.h"
#include "platform/win32/wide_text.h"

void* OpenModuleLibrary(const std::string& path, std::string* why) {
  const std::wstring wide = platform::WidePath(path);
  HMODULE module = LoadLibraryW(wide.c_str());
  if (!module) {
    *why = "Windows error " + std::to_string(GetLastError());
    return nullptr;
  }
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, wide.c_str(), &pinned);
  return reinterpret_cast<void*>(module);
}

void* ModuleLibrarySymbol(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModuleLibrary(void* module) {
  FreeLibrary(static_cast<HMODULE>(module));
}
