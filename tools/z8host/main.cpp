// z8host: a command-line VST 2 host. It loads a module as a host does and runs one verb on it
// (info, render, bench, and whatever other verb files register themselves).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "verbs.h"

namespace {

int Usage(FILE* out) {
  fprintf(out, "usage:\n");
  for (const Verb& verb : Verbs()) fprintf(out, "  z8host %s\n", verb.usage);
  return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") return Usage(stdout);
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Verb& verb : Verbs()) {
    if (name != verb.name) continue;
    try {
      return verb.run(args);
    } catch (const std::exception& e) {
      return VerbError(std::string("failed: ") + e.what());
    }
  }
  fprintf(stderr, "z8host: unknown verb \"%s\"\n", name.c_str());
  return Usage(stderr);
}
