// The voice ring belongs to the audio thread: once the host is rendering, a voice-count change
// made on another thread (a program change, a chunk) waits for the start of the next block.
#include <gtest/gtest.h>

#include "plugin/z8_fixture.h"

namespace {

void RenderOneBlock(Z8& z) {
  float in[64] = {}, left[64] = {}, right[64] = {};
  float* inputs[] = {in};
  float* outputs[] = {left, right};
  z.processReplacing(inputs, outputs, 64);
}

TEST(VoiceCountThreads, ChangeWaitsForTheNextBlockWhileAudioRuns) {
  auto z = z8test::MakeZ8();
  z->setParameter(kParamVoices, 3.0f);  // not rendering yet: at once
  EXPECT_EQ(z->numVoices, 3);

  z->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
  z->setParameter(kParamVoices, 8.0f);
  EXPECT_EQ(z->numVoices, 3) << "changed outside the audio thread";
  RenderOneBlock(*z);
  EXPECT_EQ(z->numVoices, 8);
  EXPECT_EQ(z8test::RingOrder(*z).size(), 8u);

  z->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
  z->setParameter(kParamVoices, 2.0f);  // suspended again: at once
  EXPECT_EQ(z->numVoices, 2);
}

}  // namespace
