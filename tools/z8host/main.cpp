// z8host: a command-line VST 2 host. It loads a module as a host does and runs one verb on it
// (info, render, bench, and whatever other verb files register themselves). On Windows the
// arguments are taken from the UTF-16 command line, so that a path outside the ANSI code page
// arrives whole (in UTF-8).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "verbs.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/win32/wide_text.h"
#endif

namespace {

int Usage(FILE* out) {
  fprintf(out, "usage:\n");
  for (const Verb& verb : Verbs()) fprintf(out, "  z8host %s\n", verb.usage);
  return out == stdout ? 0 : 2;
}

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> args;
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return args;
  for (int i = 1; i < n; ++i) args.push_back(platform::Utf8(wide[i], wcslen(wide[i])));
  LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = Arguments(argc, argv);
  if (args.empty()) return Usage(stderr);
  std::string name = args.front();
  args.erase(args.begin());
  if (name == "--help" || name == "-h" || name == "help") return Usage(stdout);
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
