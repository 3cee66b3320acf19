// z8settings: "set NAME VALUE" and "get NAME" on the string values of the Zel-88 settings key,
// as an installer records where it put the plug-in.
#include <cstdio>
#include <cstring>

#include "core/registry.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: z8settings set NAME VALUE\n"
               "       z8settings get NAME\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 3 || argv[2][0] == '\0') return Usage();
    bool set = std::strcmp(argv[1], "set") == 0 && argc == 4;
    bool get = std::strcmp(argv[1], "get") == 0 && argc == 3;
    if (!set && !get) return Usage();
    RegistryOpen("Zel-88");
    if (gRegistryKey.IsEmpty()) {
      std::fprintf(stderr, "z8settings: cannot open the settings (is HOME set?)\n");
      return 1;
    }
    if (set) {
      RegistryWriteStr(argv[2], argv[3]);
      if (RegistryReadStr(argv[2], "") != TStr(argv[3])) {
        std::fprintf(stderr, "z8settings: cannot write %s\n", argv[2]);
        return 1;
      }
      return 0;
    }
    std::printf("%s\n", RegistryReadStr(argv[2], "").GetPtr());
    return 0;
  } catch (...) {
    std::fprintf(stderr, "z8settings: failed\n");
    return 1;
  }
}
