// The built module called by a host on several threads at once, in the ways hosts do: state
// fetched on two threads while a third restores it, a patch imported, banks restored and host
// reads made while the audio thread renders program changes, and the about request of instances
// without an open editor on many threads. The checks are the results; the sanitizer builds check
// the rest.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "integration/module_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Chunk(PluginInstance& p, bool preset) {
  void* data = nullptr;
  const intptr_t size = p.Dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
  const auto* bytes = static_cast<const uint8_t*>(data);
  return size > 0 && bytes ? Bytes(bytes, bytes + size) : Bytes{};
}

void Restore(PluginInstance& p, const Bytes& chunk, bool preset) {
  p.Dispatch(effSetChunk, preset ? 1 : 0, static_cast<intptr_t>(chunk.size()),
             const_cast<uint8_t*>(chunk.data()));
}

class HostThreadsTest : public ModuleFixture {};

// Two states, each as a program chunk and as a bank chunk (the records are the same in both).
struct States {
  Bytes program[2], bank[2];
  bool IsOne(const Bytes& b, bool preset) const {
    const Bytes* of = preset ? program : bank;
    return b == of[0] || b == of[1];
  }
};

States MakeStates(PluginInstance& p) {
  States s;
  const float values[2][3] = {{0.1f, 0.9f, 0.25f}, {0.8f, 0.2f, 0.6f}};
  const char* names[2] = {"First State", "Second State"};
  for (int32_t k = 0; k < 2; ++k) {
    p.SetProgram(k == 0 ? 3 : 77);
    for (int32_t i = 0; i < 60; ++i) p.SetParameter(i, values[k][i % 3]);
    p.Dispatch(effSetProgramName, 0, 0, const_cast<char*>(names[k]));
    s.program[k] = Chunk(p, true);
    s.bank[k] = Chunk(p, false);
  }
  return s;
}

// Every block a thread was handed stays as it was until that thread asks again, whatever the
// other threads do meanwhile, and each is one whole state.
TEST_F(HostThreadsTest, ChunksFetchedOnTwoThreadsBesideARestore) {
  ASSERT_TRUE(Load());
  const States states = MakeStates(plugin);
  for (int32_t k = 0; k < 2; ++k) {
    ASSERT_FALSE(states.program[k].empty());
    Restore(plugin, states.bank[k], false);
    ASSERT_EQ(Chunk(plugin, false), states.bank[k]) << "a restored state reads back as it was";
    ASSERT_EQ(Chunk(plugin, true), states.program[k]);
  }

  constexpr int32_t kCalls = 20000;
  constexpr int32_t kBankEvery = 256;  // most are program chunks, which are cheap to build
  std::atomic<int32_t> mixed{0}, overwritten{0};
  auto fetch = [&](int32_t offset) {
    const uint8_t* last = nullptr;
    Bytes copy;
    for (int32_t n = 0; n < kCalls; ++n) {
      if (last && std::memcmp(last, copy.data(), copy.size()) != 0) ++overwritten;
      const bool preset = (n + offset) % kBankEvery != 0;
      void* data = nullptr;
      const intptr_t size = plugin.Dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
      last = static_cast<const uint8_t*>(data);
      copy.assign(last, last + (size > 0 ? size : 0));
      if (!states.IsOne(copy, preset)) ++mixed;
    }
  };
  std::thread first(fetch, 0), second(fetch, kBankEvery / 2);
  for (int32_t n = 0; n < kCalls; ++n) {
    const bool preset = n % kBankEvery != 0;
    Restore(plugin, (preset ? states.program : states.bank)[n % 2], preset);
  }
  first.join();
  second.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(overwritten.load(), 0);
}

// A patch record of the foreign format, with every value at v.
Bytes PatchRecord(uint8_t v) {
  Bytes r(51, 0);
  r[0] = r[1] = 1;
  for (int32_t i = 0; i < 24; ++i) {
    r[3 + 2 * i] = v & 0x0F;
    r[4 + 2 * i] = v >> 4;
  }
  return r;
}

// While the audio thread renders a chord with program changes from MIDI, another thread imports
// patches (which light the MIDI indicator), restores banks and reads the program position and
// names.
TEST_F(HostThreadsTest, PatchImportRestoreAndProgramReadsBesideMidiProgramChanges) {
  ASSERT_TRUE(Load());
  const Bytes bank = Chunk(plugin, false);
  ASSERT_FALSE(bank.empty());
  plugin.Resume();
  std::atomic<bool> done{false};
  std::vector<float> left(128), right(128);
  float* outputs[] = {left.data(), right.data()};
  std::thread render([&] {
    for (int32_t b = 0; b < 1500; ++b) {
      std::vector<BlockEvent> events = {{0, 0xC0, static_cast<uint8_t>(b % 128), 0}};
      if (b % 50 == 0) events.push_back({4, 0x90, 60, 100});
      if (b % 7 == 0) events.push_back({8, 0xB0, 32, static_cast<uint8_t>(b % 4)});
      plugin.ProcessBlock(events, 128, outputs);
    }
    done.store(true);
  });
  Bytes patch = PatchRecord(0x40);
  int32_t reads = 0;
  while (!done.load()) {
    plugin.Dispatch(effVendorSpecific, 0, static_cast<intptr_t>(patch.size()), patch.data());
    if (reads % 16 == 0) Restore(plugin, bank, false);
    const int32_t program = plugin.Program();
    EXPECT_GE(program, 0);
    EXPECT_LT(program, 512);
    EXPECT_LE(plugin.ProgramName().size(), 22u);
    plugin.ProgramNameIndexed(program);
    ++reads;
  }
  render.join();
  EXPECT_GT(reads, 0);
  // A program change from MIDI then leaves the position and the name of its program.
  const auto next = static_cast<uint8_t>((plugin.Program() + 1) % 128);
  plugin.ProcessBlock({{0, 0xC0, next, 0}}, 128, outputs);
  EXPECT_EQ(plugin.Program() % 128, next);
  EXPECT_EQ(plugin.ProgramName(), plugin.ProgramNameIndexed(plugin.Program()));
  plugin.Suspend();
}

// Instances without an open editor asked for the about screen on twelve threads at once: each
// reports that it has no window, and none disturbs another.
TEST_F(HostThreadsTest, AboutWithoutAWindowOnTwelveInstances) {
  constexpr int32_t kInstances = 12;
  // The module's static set-up first, as in a host that scanned it.
  ASSERT_TRUE(Load());
  std::vector<std::unique_ptr<PluginInstance>> instances;
  for (int32_t i = 0; i < kInstances; ++i) {
    instances.push_back(Open());
    ASSERT_NE(instances.back(), nullptr);
  }
  std::atomic<int32_t> ready{0}, answered{0};
  std::vector<std::thread> threads;
  for (auto& instance : instances) {
    threads.emplace_back([&, p = instance.get()] {
      ++ready;
      while (ready.load() < kInstances) std::this_thread::yield();
      for (int32_t n = 0; n < 20; ++n) answered += p->Dispatch(effVendorSpecific, 9) == 1;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(answered.load(), kInstances * 20);
}

}  // namespace
