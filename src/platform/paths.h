// Well-known paths of the running system: the module's own file and the temporary folder.
#pragma once

#include <string>

namespace platform {

// The separator this system writes between a folder and a name (Windows reads "/" as well).
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The folder and the name joined by the system's separator; the name alone when the folder is
// empty, without a second separator when the folder ends with one.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == kPathSeparator || folder.back() == '/') return folder + name;
  return folder + kPathSeparator + name;
}

// The full, resolved path of the module (the shared object or program) that holds this code;
// empty when it can't be found.
std::string ModulePath();

// $TMPDIR when it is set and not empty, else "/tmp"; without a trailing "/".
std::string TempFolderPath();

}  // namespace platform
