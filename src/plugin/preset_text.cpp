// Reader of the factory sounds' text form.
#include "plugin/preset_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "synth/param_table.h"

namespace {

constexpr size_t kMaxNameLength = 22;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

int32_t StoredParamNamed(const std::string& name) {
  for (int32_t p = 0; p < kNumStoredParams; ++p) {
    if (kParamFileCode[p] != kNoFileCode && name == kParamShortNames[p]) return p;
  }
  return -1;
}

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == 0 && std::isfinite(value);
}

}  // namespace

bool ReadPresetText(const std::string& text, const Z8PresetProgram& base,
                    std::vector<Z8PresetProgram>& programs, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int32_t lineNumber = 0;
  Z8PresetProgram* current = nullptr;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    const size_t hash = raw.find('#');
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("a program name ends with ']'");
      const std::string name = Trim(line.substr(1, line.size() - 2));
      if (name.empty() || name.size() > kMaxNameLength) {
        return fail("a program name has 1 to 22 characters");
      }
      programs.push_back(base);
      current = &programs.back();
      current->name = name;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return fail("expected '<parameter> = <value>'");
    if (!current) return fail("a value before the first program name");
    const std::string key = Trim(line.substr(0, equals));
    double value = 0;
    if (!ParseNumber(Trim(line.substr(equals + 1)), value)) return fail("not a number");
    if (key == "voices") {
      if (value < 1 || value > 32 || value != std::floor(value)) {
        return fail("voices is a whole number 1..32");
      }
      current->voices = static_cast<int32_t>(value);
      continue;
    }
    const int32_t p = StoredParamNamed(key);
    if (p < 0) return fail("no stored parameter is called '" + key + "'");
    if (value < 0 || value > 1) return fail("values lie within 0..1");
    current->values[p] = static_cast<float>(value);
  }
  return true;
}

namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReadPresetFile(const std::string& path, const Z8PresetProgram& base,
                    std::vector<Z8PresetProgram>& programs, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  if (!ReadPresetText(text, base, programs, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool BuildFactoryBank(const std::string& presetFolder, std::vector<Z8PresetProgram>& bank,
                      std::string& error) {
  std::vector<Z8PresetProgram> init;
  if (!ReadPresetFile(presetFolder + "/init.txt", Z8PresetProgram{}, init, error)) return false;
  if (init.size() != 1) {
    error = presetFolder + "/init.txt: holds exactly one program";
    return false;
  }
  std::vector<Z8PresetProgram> sounds;
  if (!ReadPresetFile(presetFolder + "/bank0.txt", init[0], sounds, error)) return false;
  if (sounds.size() != 64) {
    error = presetFolder + "/bank0.txt: holds exactly 64 programs, not " +
            std::to_string(sounds.size());
    return false;
  }
  bank.clear();
  bank.insert(bank.end(), sounds.begin(), sounds.end());
  bank.insert(bank.end(), sounds.begin(), sounds.end());
  bank.resize(kNumPrograms, init[0]);
  return true;
}

void StorePresetPrograms(const std::vector<Z8PresetProgram>& presets, Z8Program* records) {
  for (size_t r = 0; r < presets.size(); ++r) {
    Z8Program& record = records[r];
    const Z8PresetProgram& preset = presets[r];
    if (record.values) std::memcpy(record.values, preset.values, sizeof preset.values);
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, preset.name.data(),
                std::min(preset.name.size(), sizeof record.name - 1));
    record.voices = preset.voices;
  }
}
