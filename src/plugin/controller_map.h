// The MIDI controller map: which incoming controller number triggers which controller function,
// which controller number each function is sent as, and the host parameter slots. Read from the
// text file "controlmap.txt" once when the plug-in is built.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/text_lines.h"

class Z8;

// One row of the key table: the key written in the file, its controller function and its
// parameter index. A table ends with a row whose name is null.
struct CcRemapEntry {
  const char* name;
  int32_t function;
  int32_t param;
};

constexpr int32_t kDefaultControllerMapRows = 65;
// The 65 keys of parameters 0..64, followed by an all-zero row.
extern const CcRemapEntry kDefaultControllerMap[kDefaultControllerMapRows + 1];

// Identity maps, no "*64" marks.
void ResetCcRemap(int32_t functionCount, int32_t* ccToFunction, int32_t* functionToCc,
                  int32_t* functionTimes64, int32_t slotCount, int32_t* vstToParam,
                  int32_t* paramToVst, int32_t* paramTimes64);

// Reads a controller map file on top of the defaults; any failure leaves the defaults.
int32_t ReadCcRemapFile(const char* path, const char* magic, int32_t entryCount,
                        const CcRemapEntry* entries, int32_t functionCount, int32_t* ccToFunction,
                        int32_t* functionToCc, int32_t* functionTimes64, int32_t slotCount,
                        int32_t* vstToParam, int32_t* paramToVst, int32_t* paramTimes64);

// The full name of "controlmap.txt" in the install folder; an empty folder means the folder
// that holds the module itself.
std::string ControllerMapPath(const std::string& installDir);

// Reads the controller map of the install folder into the plug-in's six map arrays and answers
// the reader's result code.
int32_t Z8LoadControllerMap(Z8& z8, const std::string& installDir);
