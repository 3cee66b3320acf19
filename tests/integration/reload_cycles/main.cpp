// A host that only loads and unloads plug-ins, as a scanner does, and links nothing else: it
// loads the module with dlopen, makes an instance (which draws the panel artwork), closes it and
// unloads the module, cycle after cycle, and prints how much its resident size grew over the
// measured cycles, in kilobytes.
//
//   z8reload_cycles MODULE WARM_UP CYCLES
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "vst/aeffect.h"

namespace {

intptr_t VersionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

bool Cycle(const char* path) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(module, "VSTPluginMain"));
  AEffect* effect = entry ? entry(&VersionOnlyHost) : nullptr;
  if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  dlclose(module);
  return effect != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: z8reload_cycles MODULE WARM_UP CYCLES\n");
    return 2;
  }
  const int warmUp = std::atoi(argv[2]), cycles = std::atoi(argv[3]);
  for (int i = 0; i < warmUp; ++i)
    if (!Cycle(argv[1])) return 1;
  const long before = ResidentKilobytes();
  for (int i = 0; i < cycles; ++i)
    if (!Cycle(argv[1])) return 1;
  const long after = ResidentKilobytes();
  if (before < 0 || after < 0) return 1;
  std::printf("%ld\n", after - before);
  return 0;
}
