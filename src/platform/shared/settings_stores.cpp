// The active settings store (the system's unless a test installed another), the caseless
// order of value names, and the in-memory store that tests install.
#include <algorithm>

#include "platform/settings_store.h"

namespace platform {
namespace {

ISettingsStore* gActiveStore = nullptr;

}  // namespace

bool CaselessLess::operator()(const std::string& a, const std::string& b) const {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
  });
}

void PutSetting(SettingMap& values, const std::string& name, const SettingValue& value) {
  values.erase(name);
  values.emplace(name, value);
}

ISettingsStore& ActiveSettingsStore() {
  return gActiveStore ? *gActiveStore : SystemSettingsStore();
}

ISettingsStore* SetSettingsStore(ISettingsStore* store) {
  ISettingsStore* previous = &ActiveSettingsStore();
  gActiveStore = store;
  return previous;
}

MemorySettingsStore::MemorySettingsStore() : previous_(SetSettingsStore(this)) {}

MemorySettingsStore::~MemorySettingsStore() {
  SetSettingsStore(previous_ == &SystemSettingsStore() ? nullptr : previous_);
}

bool MemorySettingsStore::OpenKey(const std::string& product) {
  if (failOpen || product.empty()) return false;
  keys[product];
  return true;
}

std::optional<SettingValue> MemorySettingsStore::Read(const std::string& product,
                                                      const std::string& name) {
  auto key = keys.find(product);
  if (key == keys.end()) return std::nullopt;
  auto it = key->second.find(name);
  if (it == key->second.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::Write(const std::string& product, const std::string& name,
                                const SettingValue& value) {
  auto key = keys.find(product);
  if (key == keys.end() || name.empty()) return false;
  PutSetting(key->second, name, value);
  return true;
}

bool MemorySettingsStore::Remove(const std::string& product, const std::string& name) {
  auto key = keys.find(product);
  if (key == keys.end()) return false;
  return key->second.erase(name) > 0;
}

}  // namespace platform
