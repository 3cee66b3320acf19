// The factory sounds as readable text: each program is a "[name]" line followed by lines of
// "<parameter short name> = <value>" (and "voices = <count>"); a program starts from a base
// program and lists what differs. "#" starts a comment. Used by the bank builder and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/z8.h"

struct Z8PresetProgram {
  std::string name;
  float values[kNumStoredParams] = {};
  int32_t voices = 5;
};

// Parses text; every program starts as a copy of base. False with a message naming the line for
// a line that is not understood, an unknown or unstored parameter, a value outside 0..1, a voice
// count outside 1..32 or a name longer than 22 characters.
bool ReadPresetText(const std::string& text, const Z8PresetProgram& base,
                    std::vector<Z8PresetProgram>& programs, std::string& error);

// The factory bank of 512 programs from a presets folder: bank 0 the 64 sounds of bank0.txt,
// bank 1 a copy of them to edit, banks 2..7 the [Init] program of init.txt. False with a message.
bool BuildFactoryBank(const std::string& presetFolder, std::vector<Z8PresetProgram>& bank,
                      std::string& error);

// Copies preset programs into program records (name, values, voice count).
void StorePresetPrograms(const std::vector<Z8PresetProgram>& presets, Z8Program* records);
