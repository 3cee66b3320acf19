// The parameter table: one row per parameter index with its short name, whether it is a
// switch, the MIDI controller function that sets it, the file code of its column in program
// files and what the host is told about it. Static data; nothing writes it at run time.
#pragma once

#include <cstdint>

// Index ranges: 0..65 panel parameters (64 modulation wheel, 65 pitch-bend wheel), 66 a spare
// stored value, 67 the reference-tone switch, 68 the voice count as an absolute number.
constexpr int32_t kNumPanelParams = 66;  // indices 0..65 have a name, function and file code
// The panel parameters' indices, named after their short names.
constexpr int32_t kParamPMFEnv = 0;
constexpr int32_t kParamPMOscB = 1;
constexpr int32_t kParamPMAFrq = 2;
constexpr int32_t kParamPMAPWi = 3;
constexpr int32_t kParamPMFilt = 4;
constexpr int32_t kParamOcAFrq = 5;
constexpr int32_t kParamOcASaw = 6;
constexpr int32_t kParamOcAPls = 7;
constexpr int32_t kParamOcAPWi = 8;
constexpr int32_t kParamOcASyn = 9;
constexpr int32_t kParamMxOscA = 10;
constexpr int32_t kParamMxOscB = 11;
constexpr int32_t kParamMxNois = 12;
constexpr int32_t kParamExtInp = 13;
constexpr int32_t kParamFltCut = 14;
constexpr int32_t kParamFltRes = 15;
constexpr int32_t kParamFltEnv = 16;
constexpr int32_t kParamFltKbd = 17;
constexpr int32_t kParamFltAtt = 18;
constexpr int32_t kParamFltDec = 19;
constexpr int32_t kParamFltSus = 20;
constexpr int32_t kParamFltRel = 21;
constexpr int32_t kParamDlyTime = 22;
constexpr int32_t kParamDlySprd = 23;
constexpr int32_t kParamDlyDept = 24;
constexpr int32_t kParamDlyRate = 25;
constexpr int32_t kParamDlyFdbk = 26;
constexpr int32_t kParamDlyHPF = 27;
constexpr int32_t kParamDlyLPF = 28;
constexpr int32_t kParamDlyInv = 29;
constexpr int32_t kParamDlyOn = 30;
constexpr int32_t kParamDlyWet = 31;
constexpr int32_t kParamDlySync = 32;
constexpr int32_t kParamDlyMidi = 33;
constexpr int32_t kParamLfoMidi = 34;
constexpr int32_t kParamLfoFreq = 35;
constexpr int32_t kParamLfoSaw = 36;
constexpr int32_t kParamLfoTri = 37;
constexpr int32_t kParamLfoPul = 38;
constexpr int32_t kParamOcBFreq = 39;
constexpr int32_t kParamOcBFine = 40;
constexpr int32_t kParamOcBSaw = 41;
constexpr int32_t kParamOcBTri = 42;
constexpr int32_t kParamOcBPls = 43;
constexpr int32_t kParamOcBPW = 44;
constexpr int32_t kParamOcBLow = 45;
constexpr int32_t kParamOcBKbd = 46;
constexpr int32_t kParamWMMix = 47;
constexpr int32_t kParamWMOcAFq = 48;
constexpr int32_t kParamWMOcBFq = 49;
constexpr int32_t kParamWMOcAPW = 50;
constexpr int32_t kParamWMOcBPW = 51;
constexpr int32_t kParamWMFilt = 52;
constexpr int32_t kParamGlide = 53;
constexpr int32_t kParamUnisono = 54;
constexpr int32_t kParamAmpAtt = 55;
constexpr int32_t kParamAmpDec = 56;
constexpr int32_t kParamAmpSus = 57;
constexpr int32_t kParamAmpRel = 58;
constexpr int32_t kParamRelease = 59;
constexpr int32_t kParamVelocty = 60;
constexpr int32_t kParamAnalog = 61;
constexpr int32_t kParamMasterTune = 62;
constexpr int32_t kParamVolume = 63;
constexpr int32_t kParamModWheel = 64;
constexpr int32_t kParamPitchBend = 65;
constexpr int32_t kParamSpare = 66;
constexpr int32_t kParamRefTone = 67;
constexpr int32_t kParamVoices = 68;
constexpr int32_t kNumParamValues = 68;   // 0..65 panel, 66 spare, 67 reference tone
constexpr int32_t kNumStoredParams = 66;  // values kept in a program

constexpr int32_t kNoControllerFunction = 128;  // the pitch wheel travels as pitch bend
constexpr int32_t kNoFileCode = -1;             // not stored per program in files
constexpr int32_t kFirstFileCode = 1000;
constexpr int32_t kLastFileCode = 1113;

// What the host's parameter-properties query answers for an index.
enum class Z8HostGroup : int32_t { kNone = 0, kContinuous = 1, kSwitch = 2 };

// Short names of indices 0..65: seven characters at most, shown as name and short label.
inline constexpr const char* kParamShortNames[kNumPanelParams] = {
    "PM FEnv", "PM OscB", "PM AFrq", "PM APWi", "PM Filt", "OcA Frq", "OcA Saw", "OcA Pls",
    "OcA PWi", "OcA Syn", "Mx OscA", "Mx OscB", "Mx Nois", "Ext Inp", "Flt Cut", "Flt Res",
    "Flt Env", "Flt Kbd", "Flt Att", "Flt Dec", "Flt Sus", "Flt Rel", "DlyTime", "DlySprd",
    "DlyDept", "DlyRate", "DlyFdbk", "Dly HPF", "Dly LPF", "Dly Inv", "Dly On",  "Dly Wet",
    "DlySync", "DlyMidi", "LfoMidi", "LfoFreq", "Lfo Saw", "Lfo Tri", "Lfo Pul", "OcBFreq",
    "OcBFine", "OcB Saw", "OcB Tri", "OcB Pls", "OcB PW",  "OcB Low", "OcB Kbd", "WM Mix",
    "WMOcAFq", "WMOcBFq", "WMOcAPW", "WMOcBPW", "WM Filt", "Glide",   "Unisono", "Amp Att",
    "Amp Dec", "Amp Sus", "Amp Rel", "Release", "Velocty", "Analog",  "MstTune", "Volume",
    "Mod-Whl", "PitchBd",
};

// Controller function that sets each of 0..65 from MIDI and is sent when it changes.
inline constexpr int32_t kParamControllerFunction[kNumPanelParams] = {
    20, 21, 22, 23, 24, 40,  41,  42,  43,  44,  45,  46,  47,  48,  70,  71,  72,
    73, 75, 76, 77, 78, 105, 106, 107, 108, 110, 111, 112, 113, 115, 116, 117, 118,
    25, 26, 27, 28, 29, 50,  51,  52,  53,  54,  55,  56,  57,  34,  35,  36,  37,
    38, 39, 5,  59, 80, 81,  82,  83,  85,  86,  87,  88,  7,   1,   128,
};

// Controller function of the reference-tone switch (index 67).
constexpr int32_t kRefToneControllerFunction = 89;

// Persistent file code of each of 0..65 (kNoFileCode for 62, 63 and 65).
inline constexpr int32_t kParamFileCode[kNumPanelParams] = {
    1029, 1030, 1031, 1032, 1033, 1001, 1002, 1003, 1000, 1004, 1026, 1025, 1027, 1101,
    1022, 1023, 1021, 1024, 1017, 1018, 1019, 1020, 1102, 1103, 1104, 1105, 1106, 1108,
    1107, 1110, 1111, 1109, 1112, 1113, 1072, 1037, 1034, 1035, 1036, 1010, 1006, 1007,
    1008, 1009, 1005, 1011, 1012, 1043, 1038, 1039, 1040, 1041, 1042, 1046, 1050, 1013,
    1014, 1015, 1016, 1052, 1047, 1049, -1,   -1,   1044, -1,
};

// Short name of index i, or null for 66 and above (and for negative indices).
const char* ParamShortName(int32_t index);

// True for the 27 switch indices that setParameter quantises to 0 or 1.
bool ParamIsSwitch(int32_t index);

// Controller function of index i (0..65, and 89 for 67); kNoControllerFunction otherwise.
int32_t ParamControllerFunction(int32_t index);

// File code of index i (0..65); kNoFileCode otherwise.
int32_t ParamFileCode(int32_t index);

// Index for a file code; -1 when the code names no parameter.
int32_t ParamIndexForFileCode(int32_t code);

// What the host is told about index i; kNone outside 0..67.
Z8HostGroup ParamHostGroup(int32_t index);
