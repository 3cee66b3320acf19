// The per-user settings store: named, typed values of one product, on Linux kept in
// ${XDG_CONFIG_HOME:-~/.config}/<vendor>/<product>.conf in place of the registry key (the
// registry store of Windows is in win32/). Also an in-memory fake with the same behaviour.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The value types the settings know (the numbers of the registry types they stand for).
enum : uint32_t { kSettingString = 1, kSettingBinary = 3, kSettingDword = 4 };

struct SettingValue {
  uint32_t type = kSettingString;
  std::string bytes;  // the stored data; a string value holds its terminating zero
  bool operator==(const SettingValue&) const = default;
};

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  // Makes the product's key exist; false when it can't be opened or created.
  virtual bool OpenKey(const std::string& product) = 0;
  // Nothing when the value (or the key) is missing or can't be read.
  virtual std::optional<SettingValue> Read(const std::string& product, const std::string& name) = 0;
  // Replaces a value of any type under the name (names compare case-insensitively).
  virtual bool Write(const std::string& product, const std::string& name,
                     const SettingValue& value) = 0;
  virtual bool Remove(const std::string& product, const std::string& name) = 0;
};

// The settings file of one product: one value a line, "name<TAB>type<TAB>data" with bytes
// escaped; written atomically (temporary file and rename) under a lock file, through to the
// target when the file is a symbolic link; missing folders are made with mode 0700. "~" is
// $HOME, else the home folder of the user database.
class FileSettingsStore : public ISettingsStore {
 public:
  explicit FileSettingsStore(std::string vendor = "Velmora");
  bool OpenKey(const std::string& product) override;
  std::optional<SettingValue> Read(const std::string& product, const std::string& name) override;
  bool Write(const std::string& product, const std::string& name,
             const SettingValue& value) override;
  bool Remove(const std::string& product, const std::string& name) override;

  // The file of a product, or nothing when no settings folder is known or the product name
  // can't be a file name.
  std::optional<std::string> FileFor(const std::string& product) const;

 private:
  std::string vendor_;
};

// Orders names without regard to ASCII case, so that names compare case-insensitively but
// keep the spelling they were written with.
struct CaselessLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
typedef std::map<std::string, SettingValue, CaselessLess> SettingMap;

// Settings file text form, shared by the store and its tests.
std::string EncodeSettings(const SettingMap& values);
SettingMap DecodeSettings(const std::string& text);
// Replaces a value under any spelling of its name by one under this spelling.
void PutSetting(SettingMap& values, const std::string& name, const SettingValue& value);

// The store of the system the module runs on: the settings file on Linux, the registry on
// Windows (chosen at build time).
ISettingsStore& SystemSettingsStore();
ISettingsStore& ActiveSettingsStore();
// Installs a store (null: back to the system's); returns the one that was active.
ISettingsStore* SetSettingsStore(ISettingsStore* store);

// Keeps the values in memory; installs itself as the active store while it lives.
class MemorySettingsStore : public ISettingsStore {
 public:
  MemorySettingsStore();
  ~MemorySettingsStore() override;
  MemorySettingsStore(const MemorySettingsStore&) = delete;
  MemorySettingsStore& operator=(const MemorySettingsStore&) = delete;

  bool OpenKey(const std::string& product) override;
  std::optional<SettingValue> Read(const std::string& product, const std::string& name) override;
  bool Write(const std::string& product, const std::string& name,
             const SettingValue& value) override;
  bool Remove(const std::string& product, const std::string& name) override;

  bool failOpen = false;  // makes OpenKey fail
  std::map<std::string, SettingMap> keys;

 private:
  ISettingsStore* previous_;
};

}  // namespace platform
