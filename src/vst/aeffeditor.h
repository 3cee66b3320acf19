// Base of a plug-in's editor: the dispatcher of AudioEffect forwards the host's editor opcodes
// to the editor attached to the effect. Making an editor attaches it to its effect (which sets
// the has-editor flag); destroying it detaches it again.
#pragma once

#include <cstdint>

#include "vst/aeffect.h"

class AudioEffect;

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect);
  virtual ~AEffEditor();

  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  // Stores the address of the editor's own rectangle in *rect; true when there is one.
  virtual bool getRect(ERect** rect);
  // Opens the editor in the host's window (an X11 window id); true when it opened.
  virtual bool open(void* ptr);
  virtual void close();
  virtual bool isOpen() const { return systemWindow != nullptr; }
  // Called from the host's user-interface thread, 25 to 60 times a second.
  virtual void idle() {}
  // Asks for a redraw of what changed, in the next idle call.
  virtual void postUpdate() {}
  // 1 when the key was used, -1 when not.
  virtual int32_t onKeyDown(VstKeyCode& keyCode);
  virtual int32_t onKeyUp(VstKeyCode& keyCode);
  // 0 circular, 1 relative circular, 2 linear.
  virtual bool setKnobMode(int32_t mode);

  AudioEffect* getEffect() const { return effect; }
  void* getSystemWindow() const { return systemWindow; }

 protected:
  AudioEffect* effect = nullptr;
  void* systemWindow = nullptr;
};
