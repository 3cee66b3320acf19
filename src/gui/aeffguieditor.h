// The editor base of the toolkit: an AEffEditor that owns a frame, redraws changed controls in
// the host's idle calls, runs the paced idle passes of mouse loops, keeps the process-wide
// knob mode and gives a millisecond clock.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/gui_types.h"
#include "vst/aeffeditor.h"

class AudioEffect;
class CFrame;

class AEffGUIEditor : public AEffEditor {
 public:
  // Attaches the editor to the plug-in (the plug-in then reports an editor).
  explicit AEffGUIEditor(AudioEffect* effect);
  ~AEffGUIEditor() override;

  // Stores the address of the editor rectangle `rect`.
  bool getRect(ERect** rect) override;
  // Stores the window and posts an update; a derived editor builds its frame first.
  bool open(void* ptr) override;
  // Forgets the window; a derived editor deletes its frame first.
  void close() override;
  // The host's idle call: runs a posted update, then the frame's idle (events, then every
  // control whose value changed is redrawn). Skipped while doIdleStuff is inside the host's
  // idle callback.
  void idle() override;
  // Called by idle when an update was posted; empty here.
  virtual void update() {}
  // Any thread: asks for an update in the next idle.
  void postUpdate() override { updatePosted.store(true); }
  // The process-wide knob mode (kCircularMode, kRelativCircularMode, kLinearMode).
  bool setKnobMode(int32_t mode) override;
  // The editor takes no wheel events.
  virtual bool onWheel(float distance);
  // The plug-in tells of a parameter change; empty here.
  virtual void setParameter(int32_t index, float value);
  // Draws the whole frame.
  virtual void draw(ERect* area);
  // One idle pass inside a mouse loop: idle(); then, under 100 ms after the last full pass,
  // sleep 10 ms and stop there if still under 50 ms; a full pass shows one pending paint and
  // calls the host's idle.
  virtual void doIdleStuff();

  // Milliseconds, for the editor's waits.
  static uint32_t getTicks();
  // Waits ms milliseconds while the panel keeps drawing (doIdleStuff in the loop).
  void wait(uint32_t ms);

  CFrame* getFrame() const { return frame; }

  // Shared by every knob of the process.
  static std::atomic<int32_t> knobMode;

 protected:
  ERect rect = {0, 0, 0, 0};
  CFrame* frame = nullptr;

 private:
  std::atomic<bool> updatePosted{false};
  bool inIdleStuff = false;
  uint32_t lastFullPass = 0;
};
