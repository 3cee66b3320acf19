// The module's own path (dladdr on a function of this code, then realpath) and the temporary
// folder.
#include "platform/paths.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace platform {

std::string ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return {};
  char* resolved = realpath(info.dli_fname, nullptr);
  if (!resolved) return {};
  std::string path(resolved);
  free(resolved);
  return path;
}

std::string TempFolderPath() {
  const char* t = getenv("TMPDIR");
  std::string folder = (t && *t) ? t : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace platform
