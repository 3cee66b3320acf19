// Loading a plug-in module as hosts do: dlopen on Linux, LoadLibrary on Windows.
#pragma once

#include <string>

// The loaded module, or null with the system's reason in *why.
void* OpenModuleLibrary(const std::string& path, std::string* why);
void* ModuleLibrarySymbol(void* module, const char* name);
void CloseModuleLibrary(void* module);
