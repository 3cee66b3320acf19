// Hosts load and unload ZEL-88.dll again and again (rescans, projects opened one after another)
// and open many instances: the process's kernel handles stay flat. The cycles load a copy of the
// module of its own name with LoadLibrary and FreeLibrary, without the test host's pinning, so
// that every cycle really unloads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "integration/module_fixture.h"
#include "loader/vst_host.h"

namespace {

// The process's kernel handle count. Wine answers 0; there the highest handle that the next 256
// new handles take stands in for it: Wine hands out the lowest free handle first, so every
// handle kept pushes that one up by one slot.
uintptr_t HandleCount() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) return count;
  std::vector<HANDLE> made;
  for (int i = 0; i < 256; ++i) made.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  uintptr_t highest = 0;
  for (HANDLE h : made) highest = std::max(highest, reinterpret_cast<uintptr_t>(h) / 4);
  for (auto h = made.rbegin(); h != made.rend(); ++h) CloseHandle(*h);
  return highest;
}

intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

using MainEntry = AEffect* (*)(audioMasterCallback);

// One plug-in of the module: made, opened, resumed for a block, closed.
bool PlayOnce(HMODULE module) {
  auto entry = reinterpret_cast<MainEntry>(reinterpret_cast<void*>(GetProcAddress(module, "main")));
  if (!entry) return false;
  AEffect* effect = entry(&Host);
  if (!effect) return false;
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
  effect->dispatcher(effect, effSetBlockSize, 0, 64, nullptr, 0);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0);
  std::vector<float> in(64), left(64), right(64);
  float* inputs[] = {in.data()};
  float* outputs[] = {left.data(), right.data()};
  effect->processReplacing(effect, inputs, outputs, 64);
  effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
  return true;
}

class ModuleHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch.File("Zel88fx"));
    std::filesystem::copy_file(Zel88ModulePath(), module);
    std::filesystem::copy_file(BinaryPath("def.z8a"), scratch.File("Zel88fx/def.z8a"));
  }

  // Loads the copy, plays `instances` plug-ins one after another, and unloads it.
  void Cycle(int instances) {
    HMODULE loaded = LoadLibraryA(module.c_str());
    ASSERT_NE(loaded, nullptr) << GetLastError();
    for (int i = 0; i < instances; ++i) EXPECT_TRUE(PlayOnce(loaded));
    ASSERT_TRUE(FreeLibrary(loaded));
    ASSERT_EQ(GetModuleHandleA(module.c_str()), nullptr) << "the module is still loaded";
  }

  ScratchFolder scratch;
  ScopedEnv headless{"ZEL88_HEADLESS", "1"};
  const std::string module = scratch.File("ZEL-88-cycles.dll");
};

TEST_F(ModuleHandles, FlatOverFiftyLoadsAndUnloads) {
  Cycle(1);  // what the process makes once for any module (the loader's own state)
  const uintptr_t before = HandleCount();
  for (int i = 0; i < 50; ++i) Cycle(1);
  EXPECT_EQ(HandleCount(), before) << "kernel handles left by 50 loads and unloads";
}

TEST_F(ModuleHandles, FlatOverFiftyInstances) {
  HMODULE held = LoadLibraryA(module.c_str());
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(PlayOnce(held));
  const uintptr_t before = HandleCount();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(PlayOnce(held));
  EXPECT_EQ(HandleCount(), before) << "kernel handles left by 50 instances";
  FreeLibrary(held);
}

}  // namespace
