// The settings key in the Windows registry: HKEY_CURRENT_USER\Software\Velmora\<product>, made
// with RegCreateKeyExA and kept open for the life of the process. Every write deletes the value
// first, so a value of another type under the same name is replaced.
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/settings_store.h"

namespace platform {
namespace {

class RegistrySettingsStore : public ISettingsStore {
 public:
  bool OpenKey(const std::string& product) override {
    std::string path = "Software\\Velmora\\" + product;
    HKEY key = nullptr;
    char noClass[] = "";
    if (product.empty() ||
        RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    // Each open replaces the handle without closing the one before: another thread may still
    // be reading through it, and a key that was deleted meanwhile is made anew.
    std::lock_guard<std::mutex> lock(mutex_);
    keys_[product] = key;
    return true;
  }

  std::optional<SettingValue> Read(const std::string& product, const std::string& name) override {
    HKEY key = KeyOf(product);
    if (!key) return std::nullopt;
    // The size is asked first; a value that grows in between is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
      std::string bytes(size, '\0');
      LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(bytes.data()), &size);
      if (rc == ERROR_MORE_DATA) continue;
      if (rc != ERROR_SUCCESS) return std::nullopt;
      bytes.resize(size);
      return SettingValue{type, bytes};
    }
    return std::nullopt;
  }

  bool Write(const std::string& product, const std::string& name,
             const SettingValue& value) override {
    HKEY key = KeyOf(product);
    if (!key || name.empty()) return false;
    RegDeleteValueA(key, name.c_str());
    return RegSetValueExA(key, name.c_str(), 0, value.type,
                          reinterpret_cast<const BYTE*>(value.bytes.data()),
                          static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
  }

  bool Remove(const std::string& product, const std::string& name) override {
    HKEY key = KeyOf(product);
    return key && RegDeleteValueA(key, name.c_str()) == ERROR_SUCCESS;
  }

 private:
  HKEY KeyOf(const std::string& product) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = keys_.find(product);
    return it == keys_.end() ? nullptr : it->second;
  }

  std::mutex mutex_;
  std::map<std::string, HKEY> keys_;
};

}  // namespace

ISettingsStore& SystemSettingsStore() {
  static RegistrySettingsStore store;
  return store;
}

}  // namespace platform
