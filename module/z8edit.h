// The plug-in with its editor, the object the module entry creates. It lies above both layers,
// so neither the plug-in nor the editor library needs the other's.
#pragma once

#include "plugin/z8.h"

// The object that the module entry creates: a Z8 that also creates the editor and forwards every
// parameter change to it.
class Z8Edit : public Z8 {
 public:
  explicit Z8Edit(audioMasterCallback audioMaster);
  ~Z8Edit() override;
  void setParameter(int32_t index, float value) override;
};
