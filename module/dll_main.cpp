// Windows calls this when it loads or unloads the module and when threads start and end; the
// instance handle is stored every time, for the module's own path and its resources.
#include <windows.h>

#include "platform/module_instance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  platform::gInstanceHandle = instance;
  return TRUE;
}
