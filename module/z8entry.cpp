// The module entry's work: opens the product's settings key, checks that the host answers the
// version query, builds the plug-in and hands over its effect record. An object whose own
// construction failed is deleted and refused; other instances are not affected.
#include "module/z8entry.h"

#include <new>

#include "core/registry.h"
#include "module/z8edit.h"

AEffect* Z8CreateEffect(audioMasterCallback audioMaster) {
  Z8Edit* plugin = nullptr;
  try {
    RegistryOpen("Zel-88");
    if (!audioMaster) return nullptr;
    // The record does not exist yet, so the host is asked without one.
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    plugin = new (std::nothrow) Z8Edit(audioMaster);
    if (!plugin) return nullptr;
    if (plugin->InitFailed()) {
      Z8Edit* refused = plugin;
      plugin = nullptr;
      delete refused;
      return nullptr;
    }
    return plugin->getAeffect();
  } catch (...) {
    // Construction itself catches what it raises; this covers the settings key and the host.
    delete plugin;
    return nullptr;
  }
}
