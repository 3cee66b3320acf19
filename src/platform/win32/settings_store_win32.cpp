// The settings key in the Windows registry: HKEY_CURRENT_USER\Software\Velmora\<product>, made
// with RegCreateKeyExW. One handle per product is open at a time: opening the key again (every
// plug-in instance does) makes it anew in case it was deleted meanwhile and closes the handle it
// replaces, so that the process holds one handle however many instances it has made. Names and
// string values are UTF-8 here and UTF-16 in the registry, where the A functions kept them as
// well, so a value written by either kind of function reads the same through the other. Every
// write deletes the value first, so a value of another type under the same name is replaced.
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/settings_store.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The registry types whose data is text, converted between UTF-8 and UTF-16.
bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

class RegistrySettingsStore : public ISettingsStore {
 public:
  // The module's static objects go when it is unloaded; its handles go with them.
  ~RegistrySettingsStore() override {
    for (auto& [product, key] : keys_) RegCloseKey(key);
  }

  bool OpenKey(const std::string& product) override {
    std::wstring path = L"Software\\Velmora\\" + Wide(product);
    HKEY key = nullptr;
    wchar_t noClass[] = L"";
    if (product.empty() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    // Reads and writes use the handle under the lock, so the one replaced is no longer in use.
    std::lock_guard<std::mutex> lock(mutex_);
    HKEY& held = keys_[product];
    if (held) RegCloseKey(held);
    held = key;
    return true;
  }

  std::optional<SettingValue> Read(const std::string& product, const std::string& name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    HKEY key = KeyOf(product);
    if (!key) return std::nullopt;
    const std::wstring valueName = Wide(name);
    // The size is asked first; a value that grows in between is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
      std::string bytes(size, '\0');
      LONG rc = RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(bytes.data()), &size);
      if (rc == ERROR_MORE_DATA) continue;
      if (rc != ERROR_SUCCESS) return std::nullopt;
      bytes.resize(size);
      if (IsText(type)) {
        // Whole UTF-16 characters, with the zero that ends the text if it was stored.
        std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
        bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
        bytes = Utf8(text);
      }
      return SettingValue{type, bytes};
    }
    return std::nullopt;
  }

  bool Write(const std::string& product, const std::string& name,
             const SettingValue& value) override {
    std::lock_guard<std::mutex> lock(mutex_);
    HKEY key = KeyOf(product);
    if (!key || name.empty()) return false;
    const std::wstring valueName = Wide(name);
    std::string bytes = value.bytes;
    if (IsText(value.type)) {
      const std::wstring text = Wide(value.bytes);
      bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    }
    RegDeleteValueW(key, valueName.c_str());
    return RegSetValueExW(key, valueName.c_str(), 0, value.type,
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  }

  bool Remove(const std::string& product, const std::string& name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    HKEY key = KeyOf(product);
    return key && RegDeleteValueW(key, Wide(name).c_str()) == ERROR_SUCCESS;
  }

 private:
  // Called with the lock held.
  HKEY KeyOf(const std::string& product) const {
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
