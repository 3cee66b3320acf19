// z8host startup MODULE [--instances N]: what a host pays before it plays a note. Times loading
// the module, making its first instance (entry point, open, rate and block size) and making
// each of N later ones while the first stays, and prints the process's resident memory before
// the module, with the first instance, and with all of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "loader/module_library.h"
#include "loader/plugin_instance.h"
#include "verbs.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The resident set in KiB, -1 where the system doesn't tell.
long ResidentKiB() {
#ifdef __linux__
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, status)) {
    if (strncmp(line, "VmRSS:", 6) == 0) {
      kib = strtol(line + 6, nullptr, 10);
      break;
    }
  }
  fclose(status);
  return kib;
#else
  return -1;
#endif
}

int RunStartup(const std::vector<std::string>& args) {
  VerbArgs parsed;
  std::string error;
  if (!parsed.Parse(args, {"instances"}, {}, &error)) return VerbError(error);
  if (parsed.Positional().size() != 1)
    return VerbError("usage: z8host startup MODULE [--instances N]");
  int64_t later = 9;
  if (!parsed.Integer("instances", 1, 1000, &later, &error)) return VerbError(error);
  const std::string& path = parsed.Positional()[0];

  const long rssBefore = ResidentKiB();
  // The module is held open here, so that the instances below time the entry point and not
  // the loading (which is timed on its own).
  Clock::time_point start = Clock::now();
  std::string why;
  void* module = OpenModuleLibrary(path, &why);
  const double loadMs = MillisSince(start);
  if (!module) return VerbError("cannot load " + path + ": " + why);

  PluginInstance first;
  start = Clock::now();
  if (!first.Load(path, &error)) return VerbError(error);
  const double firstMs = MillisSince(start);
  const long rssFirst = ResidentKiB();

  std::vector<double> times;
  std::vector<std::unique_ptr<PluginInstance>> others;
  for (int64_t i = 0; i < later; ++i) {
    others.push_back(std::make_unique<PluginInstance>());
    start = Clock::now();
    if (!others.back()->Load(path, &error)) return VerbError(error);
    times.push_back(MillisSince(start));
  }
  const long rssAll = ResidentKiB();
  std::sort(times.begin(), times.end());

  printf("load: %.3f ms\n", loadMs);
  printf("first instance: %.3f ms\n", firstMs);
  printf("later instance: %.3f ms (median of %zu)\n", times[times.size() / 2], times.size());
  printf("rss: %ld KiB before loading, %ld KiB with one instance, %ld KiB with %zu\n", rssBefore,
         rssFirst, rssAll, times.size() + 1);
  fflush(stdout);
  others.clear();
  first.Unload();
  CloseModuleLibrary(module);
  return 0;
}

VerbRegistration registration("startup", "startup MODULE [--instances N]", RunStartup);

}  // namespace
