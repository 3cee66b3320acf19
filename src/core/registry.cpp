// The settings key on the platform's settings store. A value that can't be read whole gives the
// default: a string must fit the 1025-byte read buffer with its terminator, a 32-bit value must
// be exactly four bytes.
#include "core/registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/settings_store.h"

TStr gRegistryKey;

namespace {

constexpr size_t kStringBuffer = 1025;

// Every instance opens the key, on whatever thread the host makes it, while other instances
// read and write: the key's name changes only under this lock, and only when it differs.
std::mutex& KeyLock() {
  static std::mutex lock;
  return lock;
}

// The open key's name; empty when none is open.
std::string OpenKeyName() {
  std::lock_guard<std::mutex> hold(KeyLock());
  return gRegistryKey.GetPtr();
}

std::optional<platform::SettingValue> ReadValue(const TStr& name) {
  try {
    const std::string key = OpenKeyName();
    if (key.empty()) return std::nullopt;
    return platform::ActiveSettingsStore().Read(key, name.GetPtr());
  } catch (...) {
    return std::nullopt;
  }
}

void WriteValue(const TStr& name, const platform::SettingValue& value) {
  try {
    const std::string key = OpenKeyName();
    if (key.empty()) return;
    platform::ActiveSettingsStore().Write(key, name.GetPtr(), value);
  } catch (...) {
  }
}

}  // namespace

void RegistryOpen(TStr product) {
  bool opened = false;
  try {
    opened = platform::ActiveSettingsStore().OpenKey(product.GetPtr());
  } catch (...) {
  }
  const TStr key = opened ? product : TStr();
  std::lock_guard<std::mutex> hold(KeyLock());
  if (gRegistryKey != key) gRegistryKey = key;
}

TStr RegistryReadStr(TStr name, TStr defaultValue) {
  std::optional<platform::SettingValue> v = ReadValue(name);
  if (!v) return defaultValue;
  const std::string& bytes = v->bytes;
  size_t end = bytes.find('\0');
  if (end == std::string::npos) {
    // No terminator: the text ends with the data, and it must still leave room for one.
    if (bytes.size() >= kStringBuffer) return defaultValue;
    end = bytes.size();
  } else if (bytes.size() > kStringBuffer) {
    return defaultValue;
  }
  TStr text;
  text.Assign(bytes.c_str(), static_cast<uint32_t>(end) + 1);
  return text;
}

int32_t RegistryReadLong(TStr name, int32_t defaultValue) {
  std::optional<platform::SettingValue> v = ReadValue(name);
  if (!v || v->bytes.size() != 4) return defaultValue;
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(v->bytes[i]);
  return static_cast<int32_t>(u);
}

TPnt RegistryReadPnt(TStr name, TPnt d) {
  TPnt p;
  p.x = RegistryReadLong(name + "X", d.x);
  p.y = RegistryReadLong(name + "Y", d.y);
  return p;
}

TArea RegistryReadArea(TStr name, TArea d) {
  TArea a;
  a.x0 = RegistryReadLong(name + "X0", d.x0);
  a.y0 = RegistryReadLong(name + "Y0", d.y0);
  a.x1 = RegistryReadLong(name + "X1", d.x1);
  a.y1 = RegistryReadLong(name + "Y1", d.y1);
  return a;
}

void RegistryWriteStr(TStr name, TStr value) {
  platform::SettingValue v;
  v.type = platform::kSettingString;
  v.bytes.assign(value.GetPtr(), static_cast<size_t>(value.Length()) + 1);
  WriteValue(name, v);
}

void RegistryWriteLong(TStr name, int32_t value) {
  platform::SettingValue v;
  v.type = platform::kSettingDword;
  uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) v.bytes += static_cast<char>(u >> (8 * i) & 0xFF);
  WriteValue(name, v);
}

void RegistryWritePnt(TStr name, TPnt p) {
  RegistryWriteLong(name + "X", p.x);
  RegistryWriteLong(name + "Y", p.y);
}

void RegistryWriteArea(TStr name, TArea a) {
  RegistryWriteLong(name + "X0", a.x0);
  RegistryWriteLong(name + "Y0", a.y0);
  RegistryWriteLong(name + "X1", a.x1);
  RegistryWriteLong(name + "Y1", a.y1);
}

void RegistryRemove(TStr name) {
  try {
    const std::string key = OpenKeyName();
    if (key.empty()) return;
    platform::ActiveSettingsStore().Remove(key, name.GetPtr());
  } catch (...) {
  }
}
