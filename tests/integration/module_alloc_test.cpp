// The built module allocates nothing in a render call, also on the first call of a new audio
// thread and while it applies changes that another thread made. This program's malloc family
// counts the calls made on a thread while it is marked (it forwards to the C library's own
// allocator), so the module's allocations are seen as well, including those of the dynamic
// linker on the module's behalf.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "integration/module_fixture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define Z8_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define Z8_SANITIZED 1
#endif
#endif

#if !defined(Z8_SANITIZED)
#define Z8_COUNT_MODULE_ALLOCATIONS 1

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
thread_local bool tCounting = false;
thread_local int64_t tAllocations = 0;
void Count() {
  if (tCounting) ++tAllocations;
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, size_t alignment, size_t size) {
  Count();
  *p = __libc_memalign(alignment, size);
  return *p ? 0 : 12;  // ENOMEM
}
}
#endif

namespace {

class ModuleAllocationTest : public ModuleFixture {};

TEST_F(ModuleAllocationTest, NoneOnNewAudioThreadsWhileChangesArrive) {
#if !defined(Z8_COUNT_MODULE_ALLOCATIONS)
  GTEST_SKIP() << "the sanitizers bring their own allocator";
#else
  ASSERT_TRUE(Load());
  void* data = nullptr;
  const intptr_t size = plugin.Dispatch(effGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> chunk(static_cast<const uint8_t*>(data),
                             static_cast<const uint8_t*>(data) + size);
  plugin.Resume();
  constexpr int32_t kFrames = 256;
  std::vector<float> in(kFrames, 0.0f), left(kFrames), right(kFrames);
  float* inputs[] = {in.data()};
  float* outputs[] = {left.data(), right.data()};
  plugin.ProcessBlock({{0, 0x90, 60, 100}, {0, 0x90, 64, 100}}, kFrames, outputs);

  AEffect* effect = plugin.Effect();
  for (int32_t round = 0; round < 4; ++round) {
    // Changes of every kind from this thread, applied by the next render call.
    for (int32_t i = 0; i < 65; ++i)
      plugin.SetParameter(i, static_cast<float>((i + round) % 3) / 2.0f);
    plugin.Dispatch(effSetProgram, 0, round * 9);
    plugin.Dispatch(effSetChunk, 1, size, chunk.data());
    plugin.Dispatch(effSetSampleRate, 0, 0, nullptr, round % 2 == 0 ? 48000.0f : 44100.0f);
    plugin.SetParameter(57, 0.3f);
    int64_t counted = 0;
    std::thread audio([&] {
      tCounting = true;
      for (int32_t b = 0; b < 3; ++b) effect->processReplacing(effect, inputs, outputs, kFrames);
      tCounting = false;
      counted = tAllocations;
    });
    audio.join();
    EXPECT_EQ(counted, 0) << "round " << round;
  }
  plugin.Suspend();

  tCounting = true;
  std::vector<int> probe(3);
  tCounting = false;
  EXPECT_GT(tAllocations, 0) << "the counter counts";
#endif
}

}  // namespace
