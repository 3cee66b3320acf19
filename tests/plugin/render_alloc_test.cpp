// The render path allocates nothing. This test program's global operator new counts every
// allocation (it only counts: other tests are not affected); the count is compared around the
// render calls alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugin/render_fixture.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}

// AddressSanitizer brings its own operator new; the count is taken in the plain builds.
#if !defined(__SANITIZE_ADDRESS__)
#define Z8_COUNT_ALLOCATIONS 1
// The replaced new and delete pair malloc with free; the compiler cannot see that they replace
// the library's own and warns about the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

class RenderAllocations : public testing::TestWithParam<Z8VoicePath> {};

TEST_P(RenderAllocations, NoneWhileRendering) {
#if !defined(Z8_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
  auto z = z8render::MakeScripted();
  if (!z->SelectVoicePath(GetParam())) GTEST_SKIP() << "this processor cannot run the path";
  z8render::ApplyWorstCase(*z);
  z->setParameter(kParamVoices, 32.0f);
  z->setParameter(34, 1.0f);  // the host's time is read in every block
  z->setParameter(33, 1.0f);
  z8render::gHost.giveTime = true;
  z8render::gHost.time.tempo = 100.0;
  z8render::gHost.time.flags = kVstTransportPlaying;
  z8render::gHost.record = false;

  // Everything a block can meet: notes, controllers, pitch bend, pedals, a program change, notes
  // and outgoing MIDI from the user-interface thread, parameters, a program, a sample rate and
  // tuning changed on another thread.
  constexpr int32_t kBlock = 256;
  VstMidiEvent records[40] = {};
  VstEvent* pointers[40];
  for (int i = 0; i < 40; ++i) {
    VstMidiEvent& r = records[i];
    r.type = kVstMidiType;
    r.byteSize = kVstMidiEventByteSize;
    r.deltaFrames = (i * 37) % kBlock;
    const uint8_t kinds[5] = {0x90, 0xB0, 0xE0, 0x80, 0xB0};
    r.midiData[0] = static_cast<char>(i == 17 ? 0xC0 : kinds[i % 5]);  // one program change
    r.midiData[1] = static_cast<char>(i % 5 == 1 ? 71 : (i % 5 == 4 ? 64 : 40 + i));
    r.midiData[2] = static_cast<char>(i * 3 + 1);
    pointers[i] = reinterpret_cast<VstEvent*>(&r);
  }
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[40];
  } list = {40, 0, {}};
  std::memcpy(list.events, pointers, sizeof(pointers));
  std::vector<float> in(kBlock, 0.01f), left(kBlock), right(kBlock);
  float* inputs[1] = {in.data()};
  float* outputs[2] = {left.data(), right.data()};

  // The host renders: changes made outside the render call wait for the next block.
  z->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
  int64_t during = 0;
  for (int block = 0; block < 20; ++block) {
    z->PostUiMidi(0x90, 30 + block, 90);
    z->SendMidiOut(0xB0, 20, block);
    z->setParameter(57, static_cast<float>(block % 4) / 3.0f);
    z->setSampleRate(block % 2 == 0 ? 48000.0f : 44100.0f);
    z->SetNoteClassTuning(block % 12, 0.1f);
    z->setProgram(block * 5);
    z->setParameter(14, 0.4f);
    const int64_t before = gAllocations.load();
    z->processEvents(reinterpret_cast<VstEvents*>(&list));
    z->processReplacing(inputs, outputs, kBlock);
    z->process(inputs, outputs, kBlock);
    during += gAllocations.load() - before;
  }
  EXPECT_EQ(during, 0);
  const int64_t before = gAllocations.load();
  std::vector<int> probe(3);
  EXPECT_GT(gAllocations.load(), before) << "the counter counts";
}

// Every voice path: the scalar step on the records and the bank steps.
INSTANTIATE_TEST_SUITE_P(EveryVoicePath, RenderAllocations,
                         testing::Values(Z8VoicePath::kScalar, Z8VoicePath::kSse2,
                                         Z8VoicePath::kAvx2));

}  // namespace
