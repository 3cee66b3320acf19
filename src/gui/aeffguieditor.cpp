// The toolkit's editor base: idle, paced idle passes for mouse loops, knob mode and clock.
#include "gui/aeffguieditor.h"

#include "gui/cframe.h"
#include "gui/gui_clock.h"
#include "vst/audioeffect.h"

std::atomic<int32_t> AEffGUIEditor::knobMode{kCircularMode};

AEffGUIEditor::AEffGUIEditor(AudioEffect* fx) : AEffEditor(fx) {
  lastFullPass = gui_clock::Ticks();
}

AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** r) {
  if (!r) return false;
  *r = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) {
  systemWindow = ptr;
  postUpdate();
  return true;
}

void AEffGUIEditor::close() {
  systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
  if (inIdleStuff) return;
  if (updatePosted.exchange(false)) update();
  if (frame) frame->idle();
}

bool AEffGUIEditor::setKnobMode(int32_t mode) {
  knobMode.store(mode);
  return true;
}

bool AEffGUIEditor::onWheel(float) {
  return false;
}

void AEffGUIEditor::setParameter(int32_t, float) {}

void AEffGUIEditor::draw(ERect*) {
  if (frame) frame->draw();
}

void AEffGUIEditor::doIdleStuff() {
  idle();
  if (frame)
    if (IPlatformWindow* w = frame->getPlatformWindow()) w->idleStep();
  uint32_t now = gui_clock::Ticks();
  if (now - lastFullPass < 100) {
    gui_clock::Sleep(10);
    now = gui_clock::Ticks();
    if (now - lastFullPass < 50) return;
  }
  lastFullPass = now;
  if (frame) frame->presentDamage();
  inIdleStuff = true;
  try {
    if (effect) effect->masterIdle();
  } catch (...) {
    inIdleStuff = false;
    throw;
  }
  inIdleStuff = false;
}

uint32_t AEffGUIEditor::getTicks() {
  return gui_clock::Ticks();
}

void AEffGUIEditor::wait(uint32_t ms) {
  uint32_t start = getTicks();
  while (getTicks() - start <= ms) doIdleStuff();
}
