// Instances of the module made and closed on several threads at once, as hosts that scan or
// load plug-ins in parallel do: every instance comes up whole and renders, and nothing shared
// by the instances is corrupted on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "module_fixture.h"

namespace {

class ConcurrentInstances : public ModuleFixture {};

bool RendersANote(PluginInstance& instance) {
  constexpr int32_t kFrames = 128;
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[] = {left.data(), right.data()};
  instance.Resume();
  instance.ProcessBlock({{0, 0x90, 60, 100}}, kFrames, outputs);
  for (int32_t i = 0; i < kFrames; ++i)
    if (!std::isfinite(left[i]) || !std::isfinite(right[i])) return false;
  return true;
}

// 32 instances on 8 threads, a few times over: each round one fault in the shared state shows
// only now and then.
TEST_F(ConcurrentInstances, ThirtyTwoOnEightThreads) {
  constexpr int kThreads = 8, kPerThread = 4, kRounds = 6;
  // The module's static set-up runs first, as a host that scanned it has done; the loader's own
  // lock orders it before every later instance, but ThreadSanitizer cannot see that lock.
  ASSERT_TRUE(Load());
  plugin.Unload();
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> ready{0}, whole{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        ++ready;
        while (ready.load() < kThreads) std::this_thread::yield();
        std::vector<PluginInstance> instances(kPerThread);
        for (PluginInstance& instance : instances) {
          if (instance.Load(Zel88ModulePath(), nullptr) && RendersANote(instance)) ++whole;
        }
        // Closed here, while the other threads may still be making theirs.
      });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(whole.load(), kThreads * kPerThread) << "round " << round;
  }
}

}  // namespace
