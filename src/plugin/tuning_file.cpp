// The microtuning file reader: a magic line, then lines "C=-0.5" giving a pitch class its
// offset in semitones.
#include "plugin/tuning_file.h"

#include <cstring>

#include "plugin/controller_map.h"
#include "plugin/text_lines.h"

namespace {

// Keys in pitch-class order from C; a key counts only when "=" follows it at once, so a sharp
// is never taken for its natural.
constexpr const char* kPitchClassKeys[kNumPitchClasses] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};

// "-"? digits ("." digits*)? blanks* (end | ";"). The whole part saturates: a number that does
// not fit is refused.
bool ParseOffset(const char* p, double& value) {
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  int32_t whole = 0;
  if (!ParseDecimal(p, INT32_MAX, whole)) return false;
  double number = whole;
  if (*p == '.') {
    ++p;
    // Up to 18 fraction digits are exact as an integer; further digits are read but too small
    // to matter.
    int64_t fraction = 0;
    double scale = 1.0;
    for (int32_t digits = 0; *p >= '0' && *p <= '9'; ++p, ++digits) {
      if (digits < 18) {
        fraction = fraction * 10 + (*p - '0');
        scale *= 10.0;
      }
    }
    number += static_cast<double>(fraction) / scale;
  }
  p = SkipBlanks(p);
  if (*p != '\0' && *p != ';') return false;
  value = negative ? -number : number;
  return true;
}

int32_t ReadTuning(TTextLines& lines, const char* magic, double offsets[kNumPitchClasses]) {
  return ReadEntryLines(lines, magic, [&](const char* text) {
    for (int32_t i = 0; i < kNumPitchClasses; ++i) {
      if (KeyMatches(text, kPitchClassKeys[i]))
        return ParseOffset(text + std::strlen(kPitchClassKeys[i]) + 1, offsets[i]);
    }
    return false;
  });
}

}  // namespace

int32_t ReadTuneMapFile(const char* path, const char* magic, double offsets[kNumPitchClasses]) {
  for (int32_t i = 0; i < kNumPitchClasses; ++i) offsets[i] = 0.0;
  TTextLines lines(path);
  if (!lines.IsOpen()) return kTextFileNotOpened;
  const int32_t code = ReadTuning(lines, magic, offsets);
  if (code != kTextFileRead) {
    for (int32_t i = 0; i < kNumPitchClasses; ++i) offsets[i] = 0.0;
  }
  return code;
}
