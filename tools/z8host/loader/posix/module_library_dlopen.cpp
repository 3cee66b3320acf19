// Modules through dlopen. They stay mapped after dlclose, as in hosts that cache them: a module
// whose threads or static objects outlive its last instance cannot pull code from under them,
// and sanitizer reports can still name its functions.
#include <dlfcn.h>

#include "loader/module_library.h"

void* OpenModuleLibrary(const std::string& path, std::string* why) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module) {
    const char* reason = dlerror();
    *why = reason ? reason : "unknown error";
  }
  return module;
}

void* ModuleLibrarySymbol(void* module, const char* name) {
  return dlsym(module, name);
}

void CloseModuleLibrary(void* module) {
  dlclose(module);
}
