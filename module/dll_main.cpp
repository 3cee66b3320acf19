// Windows calls this when it loads or unloads the module and when threads start and end; the
// instance handle is stored every time, for the module's own path and its resources.
//
// The C++ runtime and the threads library are linked into the module and keep state that only
// a thread's end or the process's end gives back: the unloading thread's record in the threads
// library (a duplicate of its thread handle and an event), the runtime's emergency exception
// pool and the threads' thread-local variables (emutls_win32.cpp). A host that unloads the
// module (FreeLibrary) while the process goes on would lose them with every unload, so they are
// given back then, once every static object is gone.
//
// The common dialogs' library, which the module imports, stays loaded once the module has loaded
// it: under Wine the print spooler that comes with it makes a named mutex every time it is
// loaded and never closes it.
#include <windows.h>

#include <cstdlib>

#include "emutls_win32.h"
#include "platform/module_instance.h"

namespace __gnu_cxx {
void __freeres();  // libstdc++: frees the emergency exception pool
}

namespace {

bool gUnloading = false;  // FreeLibrary, not the end of the process

// The module's own TLS callbacks (those of the C runtime and the threads library), from its
// image's TLS directory.
PIMAGE_TLS_CALLBACK* TlsCallbacks(HINSTANCE instance) {
  auto* base = reinterpret_cast<const unsigned char*>(instance);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
  if (entry.VirtualAddress == 0) return nullptr;
  auto* tls = reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(base + entry.VirtualAddress);
  return reinterpret_cast<PIMAGE_TLS_CALLBACK*>(tls->AddressOfCallBacks);
}

// Runs last of the module's exit functions (registered before any static object is made): the
// unloading thread leaves the module as a thread that ends would, then the exception pool goes.
void GiveBackRuntimeState() {
  if (!gUnloading) return;
  HINSTANCE instance = static_cast<HINSTANCE>(platform::gInstanceHandle);
  if (PIMAGE_TLS_CALLBACK* callback = TlsCallbacks(instance)) {
    for (; *callback; ++callback) (*callback)(instance, DLL_THREAD_DETACH, nullptr);
  }
  __gnu_cxx::__freeres();
  FreeAllThreadLocals();
}

[[gnu::constructor(101)]] void RegisterGiveBack() {
  std::atexit(&GiveBackRuntimeState);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  platform::gInstanceHandle = instance;
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE dialogs = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, "comdlg32.dll", &dialogs);
  }
  if (reason == DLL_THREAD_DETACH) FreeThreadLocals();
  if (reason == DLL_PROCESS_DETACH) gUnloading = reserved == nullptr;
  return TRUE;
}
