// The controller map: the key table, the reset to identity maps, the reader of
// "controlmap.txt", and where the plug-in finds that file.
#include "plugin/controller_map.h"

#include <cstring>

#include "platform/paths.h"
#include "plugin/text_lines.h"
#include "plugin/z8.h"

const CcRemapEntry kDefaultControllerMap[kDefaultControllerMapRows + 1] = {
    {"PM_FEnv", 20, 0},   {"PM_OscB", 21, 1},   {"PM_AFrq", 22, 2},   {"PM_APWi", 23, 3},
    {"PM_Filt", 24, 4},   {"OcA_Frq", 40, 5},   {"OcA_Saw", 41, 6},   {"OcA_Pls", 42, 7},
    {"OcA_PWi", 43, 8},   {"OcA_Syn", 44, 9},   {"Mx_OscA", 45, 10},  {"Mx_OscB", 46, 11},
    {"Mx_Nois", 47, 12},  {"Ext_Inp", 48, 13},  {"Flt_Cut", 70, 14},  {"Flt_Res", 71, 15},
    {"Flt_Env", 72, 16},  {"Flt_Kbd", 73, 17},  {"Flt_Att", 75, 18},  {"Flt_Dec", 76, 19},
    {"Flt_Sus", 77, 20},  {"Flt_Rel", 78, 21},  {"DlyTime", 105, 22}, {"DlySprd", 106, 23},
    {"DlyDept", 107, 24}, {"DlyRate", 108, 25}, {"DlyFdbk", 110, 26}, {"Dly_HPF", 111, 27},
    {"Dly_LPF", 112, 28}, {"Dly_Inv", 113, 29}, {"Dly_On", 115, 30},  {"Dly_Wet", 116, 31},
    {"DlySync", 117, 32}, {"DlyMidi", 118, 33}, {"LfoMidi", 25, 34},  {"LfoFreq", 26, 35},
    {"Lfo_Saw", 27, 36},  {"Lfo_Tri", 28, 37},  {"Lfo_Pul", 29, 38},  {"OcBFreq", 50, 39},
    {"OcBFine", 51, 40},  {"OcB_Saw", 52, 41},  {"OcB_Tri", 53, 42},  {"OcB_Pls", 54, 43},
    {"OcB_PW", 55, 44},   {"OcB_Low", 56, 45},  {"OcB_Kbd", 57, 46},  {"WM_Mix", 34, 47},
    {"WMOcAFq", 35, 48},  {"WMOcBFq", 36, 49},  {"WMOcAPW", 37, 50},  {"WMOcBPW", 38, 51},
    {"WM_Filt", 39, 52},  {"Glide", 5, 53},     {"Unisono", 59, 54},  {"Amp_Att", 80, 55},
    {"Amp_Dec", 81, 56},  {"Amp_Sus", 82, 57},  {"Amp_Rel", 83, 58},  {"Release", 85, 59},
    {"Velocty", 86, 60},  {"Analog", 87, 61},   {"MstTune", 88, 62},  {"Volume", 7, 63},
    {"Mod-Whl", 1, 64},   {nullptr, 0, 0}};

void ResetCcRemap(int32_t functionCount, int32_t* ccToFunction, int32_t* functionToCc,
                  int32_t* functionTimes64, int32_t slotCount, int32_t* vstToParam,
                  int32_t* paramToVst, int32_t* paramTimes64) {
  for (int32_t i = 0; i < functionCount; ++i) {
    ccToFunction[i] = functionToCc[i] = i;
    functionTimes64[i] = 0;
  }
  for (int32_t i = 0; i < slotCount; ++i) {
    vstToParam[i] = paramToVst[i] = i;
    paramTimes64[i] = 0;
  }
}

namespace {

// The six arrays the reader fills.
struct MapArrays {
  int32_t functionCount;
  int32_t* ccToFunction;
  int32_t* functionToCc;
  int32_t* functionTimes64;
  int32_t slotCount;
  int32_t* vstToParam;
  int32_t* paramToVst;
  int32_t* paramTimes64;

  void Reset() const {
    ResetCcRemap(functionCount, ccToFunction, functionToCc, functionTimes64, slotCount, vstToParam,
                 paramToVst, paramTimes64);
  }
};

// Links a and b exclusively: whatever a or b was linked to before loses its link.
void LinkExclusive(int32_t* aToB, int32_t* bToA, int32_t countA, int32_t countB, int32_t a,
                   int32_t b) {
  const int32_t oldB = aToB[a];
  if (oldB >= 0 && oldB < countB) bToA[oldB] = -1;
  const int32_t oldA = bToA[b];
  if (oldA >= 0 && oldA < countA) aToB[oldA] = -1;
  aToB[a] = b;
  bToA[b] = a;
}

enum class ItemKind { kCc, kSlot };

// The items of one data line after "key=". Answers false on any syntax error.
bool ReadItems(const char* p, const CcRemapEntry& row, const MapArrays& m) {
  for (;;) {
    ItemKind kind;
    int32_t n = 0;
    if (std::strncmp(p, "CC:", 3) == 0) {
      p += 3;
      if (!ParseDecimal(p, 127, n)) return false;
      kind = ItemKind::kCc;
    } else if (std::strncmp(p, "VST:", 4) == 0) {
      p += 4;
      if (!ParseDecimal(p, 64, n)) return false;
      kind = ItemKind::kSlot;
    } else if (std::strncmp(p, "Logic47VSTCC:", 13) == 0) {
      p += 13;
      if (!ParseDecimal(p, 127, n) || n < 64) return false;
      n -= 64;
      kind = ItemKind::kSlot;
    } else {
      return false;
    }
    p = SkipBlanks(p);
    bool times64 = false;
    if (p[0] == '*' && p[1] == '6' && p[2] == '4') {
      times64 = true;
      p = SkipBlanks(p + 3);
    }
    if (kind == ItemKind::kCc) {
      const int32_t f = row.function;
      if (f < 0 || f >= m.functionCount || n >= m.functionCount) return false;
      LinkExclusive(m.functionToCc, m.ccToFunction, m.functionCount, m.functionCount, f, n);
      if (times64) m.functionTimes64[f] = 1;
    } else {
      const int32_t param = row.param;
      if (param < 0 || param >= m.slotCount || n >= m.slotCount) return false;
      LinkExclusive(m.paramToVst, m.vstToParam, m.slotCount, m.slotCount, param, n);
      if (times64) m.paramTimes64[param] = 1;
    }
    if (*p == '\0' || *p == ';') return true;
    if (*p != ',') return false;
    ++p;
  }
}

// Gives every parameter without a host slot the first free slot; false when none is free.
bool FillFreeSlots(const MapArrays& m) {
  for (int32_t param = 0; param < m.slotCount; ++param) {
    if (m.paramToVst[param] != -1) continue;
    int32_t slot = 0;
    while (slot < m.slotCount && m.vstToParam[slot] != -1) ++slot;
    if (slot == m.slotCount) return false;
    m.paramToVst[param] = slot;
    m.vstToParam[slot] = param;
  }
  return true;
}

int32_t ReadMap(TTextLines& lines, const char* magic, int32_t entryCount,
                const CcRemapEntry* entries, const MapArrays& m) {
  const int32_t code = ReadEntryLines(lines, magic, [&](const char* text) {
    for (int32_t i = 0; i < entryCount && entries[i].name != nullptr; ++i) {
      if (KeyMatches(text, entries[i].name))
        return ReadItems(text + std::strlen(entries[i].name) + 1, entries[i], m);
    }
    return false;
  });
  if (code != kTextFileRead) return code;
  return FillFreeSlots(m) ? kTextFileRead : kTextFileNoFreeSlot;
}

}  // namespace

int32_t ReadCcRemapFile(const char* path, const char* magic, int32_t entryCount,
                        const CcRemapEntry* entries, int32_t functionCount, int32_t* ccToFunction,
                        int32_t* functionToCc, int32_t* functionTimes64, int32_t slotCount,
                        int32_t* vstToParam, int32_t* paramToVst, int32_t* paramTimes64) {
  const MapArrays m{functionCount, ccToFunction, functionToCc, functionTimes64,
                    slotCount,     vstToParam,   paramToVst,   paramTimes64};
  m.Reset();
  TTextLines lines(path);
  if (!lines.IsOpen()) return kTextFileNotOpened;
  const int32_t code = ReadMap(lines, magic, entryCount, entries, m);
  if (code != kTextFileRead) m.Reset();
  return code;
}

std::string ControllerMapPath(const std::string& installDir) {
  std::string folder = installDir;
  if (folder.empty()) {
    folder = platform::ModulePath();
    const size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  }
  return platform::JoinPath(folder, "controlmap.txt");
}

int32_t Z8LoadControllerMap(Z8& z8, const std::string& installDir) {
  CcRemapEntry rows[kDefaultControllerMapRows + 1];
  std::memcpy(rows, kDefaultControllerMap, sizeof(rows));
  const std::string path = ControllerMapPath(installDir);
  return ReadCcRemapFile(path.c_str(), "ZEL88CTLMAP", kDefaultControllerMapRows, rows,
                         kNumControllerFunctions, z8.ccToFunction, z8.functionToCc,
                         z8.functionTimes64, kNumHostParams, z8.vstToParam, z8.paramToVst,
                         z8.paramTimes64);
}
