// The tables indexed by file kind: extensions and the filter lists of the dialogs.
#include "core/ifilename.h"

const char* const kFileKindExtensions[kFileKindCount] = {
    "",    "",    "",    "",    "wav", "aif", "", "mid", "", "z8p",
    "z8b", "z8f", "z8a", "z8m", "exe", "",    "", "",    "", ""};

namespace {

const char* const kNone[] = {""};
const char* const kWave[] = {"WAV Files (*.wav)", "*.wav", "All Files (*.*)", "*.*", ""};
const char* const kAiff[] = {"AIFF Files (*.aif)", "*.aif", "All Files (*.*)", "*.*", ""};
const char* const kMidi[] = {"Standard Midi Files (*.mid)", "*.mid", "All Files (*.*)", "*.*", ""};
const char* const kProgram[] = {"Zel-88 Program (*.z8p)", "*.z8p", ""};
const char* const kBank[] = {"Zel-88 Bank (*.z8b)", "*.z8b", ""};
const char* const kFile[] = {"Zel-88 File (*.z8f)", "*.z8f", ""};
const char* const kAll[] = {"Zel-88 All (*.z8a)", "*.z8a", ""};
const char* const kTuning[] = {"Zel-88 Microtuning (*.z8m)", "*.z8m", ""};
const char* const kExe[] = {"Program Files (*.exe)", "*.exe", "All Files (*.*)", "*.*", ""};
const char* const kSoundFile[] = {"Zel-88 Soundfile (*.z8p)(*.z8b)(*.z8f)(*.z8a)",
                                  "*.z8p;*.z8b;*.z8f;*.z8a",
                                  "Zel-88 Program (*.z8p)",
                                  "*.z8p",
                                  "Zel-88 Bank (*.z8b)",
                                  "*.z8b",
                                  "Zel-88 File (*.z8f)",
                                  "*.z8f",
                                  "Zel-88 All (*.z8a)",
                                  "*.z8a",
                                  ""};
const char* const kAudio[] = {"Audiofiles (*.wav)(*.aif)",
                              "*.wav;*.aif",
                              "WAV Files (*.wav)",
                              "*.wav",
                              "AIFF Files (*.aif)",
                              "*.aif",
                              "All Files (*.*)",
                              "*.*",
                              ""};
const char* const kAnyFile[] = {"All Files (*.*)", "*.*", ""};

}  // namespace

// Rows 1, 2, 3, 6, 8, 16 and 18 belong to no kind of this program and stay empty.
const char* const* const kFileDialogFilters[kFileKindCount] = {
    kNone, kNone, kNone, kNone,   kWave, kAiff,      kNone, kMidi,  kNone, kProgram,
    kBank, kFile, kAll,  kTuning, kExe,  kSoundFile, kNone, kAudio, kNone, kAnyFile};
