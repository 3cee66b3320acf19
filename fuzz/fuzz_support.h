// What every fuzz target shares: no boxes or dialogs, settings kept in memory, and one plug-in
// object built against a host that answers only the version query.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "plugin/z8.h"

inline intptr_t FuzzHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

struct FuzzEnvironment {
  FuzzEnvironment() { setenv("ZEL88_HEADLESS", "1", 1); }
  platform::FakeMessageBoxService boxes;
  platform::FakeFileDialogService dialogs;
  platform::MemorySettingsStore settings;
};

inline FuzzEnvironment& Environment() {
  static FuzzEnvironment* environment = new FuzzEnvironment;
  environment->boxes.shown.clear();
  environment->dialogs.requests.clear();
  return *environment;
}

inline Z8& FuzzPlugin() {
  Environment();
  static Z8* plugin = new Z8(FuzzHost);
  return *plugin;
}
