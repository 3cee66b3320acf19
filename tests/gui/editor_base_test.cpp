// The toolkit's editor base: posted updates run in the next idle, the paced idle passes of
// mouse loops, the host's idle callback that must not re-enter idle, the shared knob mode.
#include <gtest/gtest.h>

#include <thread>

#include "gui_test_support.h"

using namespace guitest;

namespace {

class CountingEditor : public AEffGUIEditor {
 public:
  explicit CountingEditor(AudioEffect* fx) : AEffGUIEditor(fx) {}
  void update() override { ++updates; }
  void idle() override {
    ++idles;
    AEffGUIEditor::idle();
  }
  void attach(CFrame* f) { frame = f; }
  int32_t updates = 0;
  int32_t idles = 0;
};

}  // namespace

TEST(EditorBase, PostedUpdateRunsOnceInTheNextIdle) {
  TestEffect effect;
  CountingEditor editor(&effect);
  EXPECT_EQ(effect.getEditor(), &editor);
  std::thread other([&] { editor.postUpdate(); });  // any thread may post
  other.join();
  editor.postUpdate();
  EXPECT_EQ(editor.updates, 0);
  editor.idle();
  editor.idle();
  EXPECT_EQ(editor.updates, 1);
  EXPECT_TRUE(editor.open(&editor));
  EXPECT_EQ(editor.getSystemWindow(), &editor);
  editor.idle();
  EXPECT_EQ(editor.updates, 2);  // open posts one
  ERect* rect = nullptr;
  EXPECT_TRUE(editor.getRect(&rect));
  EXPECT_NE(rect, nullptr);
  editor.close();
  EXPECT_EQ(editor.getSystemWindow(), nullptr);
}

TEST(EditorBase, IdleStuffIsPacedAndCallsTheHostAtMostEvery50ms) {
  FakeHost host;
  VirtualClock clock;
  TestEffect effect;
  CountingEditor editor(&effect);
  // Within the first 50 ms after the last full pass: sleep 10 ms, no host idle.
  editor.doIdleStuff();
  EXPECT_EQ(VirtualClock::sleptTotal, 10u);
  EXPECT_EQ(host.count(audioMasterIdle), 0);
  EXPECT_EQ(editor.idles, 1);
  // A loop of passes reaches the host about every 50 ms.
  for (int i = 0; i < 29; ++i) editor.doIdleStuff();
  EXPECT_EQ(VirtualClock::sleptTotal, 300u);
  EXPECT_EQ(host.count(audioMasterIdle), 6);
  EXPECT_EQ(editor.idles, 30);
  // Long after the last pass: a full pass at once, without sleeping.
  VirtualClock::now += 500;
  uint32_t slept = VirtualClock::sleptTotal;
  editor.doIdleStuff();
  EXPECT_EQ(VirtualClock::sleptTotal, slept);
  EXPECT_EQ(host.count(audioMasterIdle), 7);
}

TEST(EditorBase, HostIdleInsideIdleStuffDoesNotReenterTheFrame) {
  VirtualClock clock;
  static CountingEditor* sEditor = nullptr;
  struct ReentrantHost {
    static intptr_t Callback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
      if (opcode == audioMasterIdle && sEditor) sEditor->idle();  // a host that idles its editors
      return 0;
    }
  };
  struct Effect : AudioEffectX {
    Effect() : AudioEffectX(&ReentrantHost::Callback, 1, 1) {}
  } effect;
  CountingEditor editor(&effect);
  sEditor = &editor;
  RegisterTestResources();
  CBitmap strip(kStrip8);
  auto frame = MakeFrame(&editor);
  editor.attach(frame.get());
  auto* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 8, 10, &strip);
  frame->addView(knob);
  VirtualClock::now += 500;
  Offscreen(*frame).clearDrawLog();
  editor.doIdleStuff();
  // idle ran twice (once from the pass, once from the host) but drew the knob only once.
  EXPECT_EQ(editor.idles, 2);
  int32_t knobDraws = 0;
  for (const auto& call : Offscreen(*frame).drawLog()) knobDraws += call.resourceId == kStrip8;
  EXPECT_EQ(knobDraws, 1);
  editor.attach(nullptr);
  sEditor = nullptr;
}

TEST(EditorBase, KnobModeIsSharedByTheProcess) {
  TestEffect a, b;
  AEffGUIEditor first(&a), second(&b);
  EXPECT_TRUE(first.setKnobMode(kLinearMode));
  EXPECT_EQ(AEffGUIEditor::knobMode.load(), kLinearMode);
  second.setKnobMode(kCircularMode);
  EXPECT_EQ(AEffGUIEditor::knobMode.load(), kCircularMode);
  // The host's knob-mode request reaches the same setting.
  a.dispatcher(effSetEditKnobMode, 0, kRelativCircularMode, nullptr, 0.0f);
  EXPECT_EQ(AEffGUIEditor::knobMode.load(), kRelativCircularMode);
}
