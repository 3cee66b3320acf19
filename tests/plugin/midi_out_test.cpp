// The outgoing MIDI queue: record layout, the controller map on the way out, the cap of 128 per
// block, messages from the user-interface thread, and the patch record import.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/render_fixture.h"
#include "synth/render_scope.h"

namespace {

using z8render::gHost;

std::vector<VstMidiEvent> AllSent() {
  std::vector<VstMidiEvent> all;
  for (const auto& block : gHost.sent) all.insert(all.end(), block.begin(), block.end());
  return all;
}

TEST(MidiOutput, RecordsCarryTheMessageAtFrameZero) {
  auto z = z8render::MakeScripted();
  z->SendMidiOut(0x90, 60, 100);
  EXPECT_EQ(z->midiOutCount, 0) << "from this thread the message waits for the next block";
  z8render::Render(*z, 16, 16, {});
  ASSERT_EQ(gHost.sent.size(), 1u);
  ASSERT_EQ(gHost.sent[0].size(), 1u);
  const VstMidiEvent& r = gHost.sent[0][0];
  EXPECT_EQ(r.type, kVstMidiType);
  EXPECT_EQ(r.byteSize, 24);
  EXPECT_EQ(r.deltaFrames, 0);
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(static_cast<uint8_t>(r.midiData[0]), 0x90);
  EXPECT_EQ(r.midiData[1], 60);
  EXPECT_EQ(r.midiData[2], 100);
  EXPECT_EQ(r.midiData[3], 0);
  EXPECT_EQ(z->midiOutCount, 0);
  z8render::Render(*z, 16, 16, {});
  EXPECT_EQ(gHost.sent.size(), 1u) << "an empty queue sends nothing";
}

TEST(MidiOutput, ControllersGoOutThroughTheMap) {
  const struct {
    int32_t function, value;
    int expectedCc, expectedValue;  // -1: not sent
  } cases[] = {{20, 77, 20, 77}, {41, 64, 41, 1}, {41, 63, 41, 0}, {70, 5, 74, 5},
               {74, 5, -1, 0},   {128, 5, -1, 0}, {-1, 5, -1, 0}};
  for (const auto& c : cases) {
    auto z = z8render::MakeScripted();
    z->functionTimes64[41] = 1;
    z->functionToCc[70] = 74;
    z->functionToCc[74] = -1;
    Z8QueueMidiOut(*z, 0xB0, c.function, c.value);
    EXPECT_EQ(z->midiOutCount, c.expectedCc < 0 ? 0 : 1) << c.function;
    z8render::Render(*z, 1, 1, {});
    const auto sent = AllSent();
    if (c.expectedCc < 0) {
      EXPECT_TRUE(sent.empty()) << c.function;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.function;
      EXPECT_EQ(sent[0].midiData[1], c.expectedCc);
      EXPECT_EQ(sent[0].midiData[2], c.expectedValue);
    }
  }
}

TEST(MidiOutput, AtMost128MessagesPerBlock) {
  auto z = z8render::MakeScripted();
  for (int32_t i = 0; i < 129; ++i) Z8QueueMidiOut(*z, 0x90, i & 127, 1);
  EXPECT_EQ(z->midiOutCount, 129) << "the 129th is counted and dropped";
  EXPECT_EQ(z->midiOutEvents.numEvents, 128);
  z8render::Render(*z, 1, 1, {});
  ASSERT_EQ(gHost.sent.size(), 1u);
  EXPECT_EQ(gHost.sent[0].size(), 128u);
  EXPECT_EQ(z->midiOutCount, 0);
  // The same cap for messages made on the user-interface thread.
  for (int32_t i = 0; i < 200; ++i) z->SendMidiOut(0x80, i & 127, 0);
  z8render::Render(*z, 1, 1, {});
  ASSERT_EQ(gHost.sent.size(), 2u);
  EXPECT_EQ(gHost.sent[1].size(), 128u);
  EXPECT_EQ(gHost.sent[1][127].midiData[1], 127);
}

TEST(MidiOutput, TwoThreadsNeitherLoseNorRepeatMessages) {
  auto z = z8render::MakeScripted();
  constexpr int32_t kCount = 3000;
  std::atomic<bool> done{false};
  std::thread ui([&] {
    for (int32_t i = 0; i < kCount; ++i) {
      z->SendMidiOut(0x90, i & 127, (i >> 7) & 127);
      // Bursts of 100 never overfill the hand-over queue or one block's 128 places; a burst
      // may still be drained in the middle, across two blocks.
      if (i % 100 == 99) {
        while (!z->uiMidiOutQueue.Empty()) std::this_thread::yield();
      }
    }
    done = true;
  });
  // This thread is the audio thread: it renders blocks while the other one sends.
  int32_t blocks = 0;
  while (!done || !z->uiMidiOutQueue.Empty()) {
    z8render::Render(*z, 32, 32, {});
    ++blocks;
  }
  ui.join();
  const auto sent = AllSent();
  ASSERT_EQ(static_cast<int32_t>(sent.size()), kCount) << blocks << " blocks";
  for (int32_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(sent[i].midiData[1], i & 127) << i;
    ASSERT_EQ(sent[i].midiData[2], (i >> 7) & 127) << i;
  }
}

// Outgoing MIDI and on-screen keyboard notes that the editor made wait for the next block;
// when the host stops rendering first, they are dropped with the block's own queue rather than
// sent or played after the next resume. The engine's own suspend of a voice-count change keeps
// them.
TEST(MidiOutput, TheHostsSuspendDropsWhatTheEditorMade) {
  enum class Then { kNothing, kHostSuspends, kVoiceCountChanges };
  const struct {
    Then then;
    size_t sent;
  } cases[] = {{Then::kNothing, 1u}, {Then::kHostSuspends, 0u}, {Then::kVoiceCountChanges, 1u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.then));
    auto z = z8render::MakeScripted();
    z->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    z->SendMidiOut(0x90, 60, 100);
    z->PostUiMidi(0x90, 62, 100);
    if (c.then == Then::kHostSuspends) {
      z->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
      z->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    } else if (c.then == Then::kVoiceCountChanges) {
      z->setParameter(kParamVoices, 9.0f);
    }
    z8render::Render(*z, 16, 16, {});
    EXPECT_EQ(AllSent().size(), c.sent);
    int32_t sounding = 0;
    for (const Z8Voice& v : z->engine->voices) sounding += v.active != 0;
    EXPECT_EQ(sounding, static_cast<int32_t>(c.sent)) << "the keyboard's note";
  }
}

TEST(MidiOutput, InsideTheRenderCallMessagesJoinThisBlock) {
  auto z = z8render::MakeScripted();
  {
    Z8RenderScope scope;
    EXPECT_TRUE(Z8OnAudioThread());
    z->SendMidiOut(0xC0, 3, 0);
    EXPECT_EQ(z->midiOutCount, 1);
  }
  EXPECT_FALSE(Z8OnAudioThread());
  EXPECT_TRUE(z->uiMidiOutQueue.Empty());
}

std::vector<uint8_t> PatchRecord(uint8_t fill) {
  std::vector<uint8_t> r(51, fill);
  r[0] = r[1] = 1;
  return r;
}

void SetValue(std::vector<uint8_t>& r, int i, int v) {
  r[3 + 2 * i] = static_cast<uint8_t>(v & 0x0F);
  r[4 + 2 * i] = static_cast<uint8_t>(v >> 4);
}

TEST(PatchImport, ValuesReachTheirParameters) {
  auto z = z8render::MakeAt(44100.0f);
  auto r = PatchRecord(0);
  SetValue(r, 0, 0xFF);  // Flt Att 134 capped at 127; bit 7 switches OcA Pls on
  SetValue(r, 21, 36);   // OcA Frq: 36 * 32 / 24 = 48
  SetValue(r, 23, 60);   // OcBFine: 60 * 127 / 120 = 63
  z->ImportPatchDump(r.data(), static_cast<int32_t>(r.size()));
  EXPECT_EQ(z->paramValues[18], 127 * 0.007874015718698502f);
  EXPECT_EQ(z->paramValues[7], 1.0f);
  EXPECT_EQ(z->paramValues[5], 48 * 0.007874015718698502f);
  EXPECT_EQ(z->paramValues[45], 0.0f);
  EXPECT_EQ(z->paramValues[40], 63 * 0.007874015718698502f);
  EXPECT_EQ(z->paramValues[61], 0.33f) << "then the values the record does not carry";
  EXPECT_EQ(z->paramValues[28], 1.0f);
  EXPECT_EQ(z->paramValues[31], 0.5f);
}

TEST(PatchImport, ShortOrForeignRecordsChangeNothing) {
  auto z = z8render::MakeAt(44100.0f);
  z->setParameter(18, 0.25f);
  auto r = PatchRecord(0x0F);
  z->ImportPatchDump(r.data(), 50);
  r[1] = 2;
  z->ImportPatchDump(r.data(), 51);
  z->ImportPatchDump(nullptr, 51);
  EXPECT_EQ(z->paramValues[18], 0.25f);
}

}  // namespace
