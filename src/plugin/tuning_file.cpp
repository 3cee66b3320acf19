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
  bool magicSeen = false;
  for (;;) {
    const TTextLines::Result r = lines.Next();
    if (r == TTextLines::Result::kEnd) return kTextFileRead;
    if (r == TTextLines::Result::kReadError) return TextFileSyntaxError(lines.LineNumber());
    const char* text = lines.Text();
    if (!magicSeen) {
      const int32_t code = CheckMagicLine(text, magic);
      if (code != kTextFileRead) return code;
      magicSeen = true;
      continue;
    }
    const char* first = SkipBlanks(text);
    if (*first == '\0' || *first == ';') continue;
    int32_t pitchClass = -1;
    for (int32_t i = 0; i < kNumPitchClasses; ++i) {
      if (KeyMatches(text, kPitchClassKeys[i])) {
        pitchClass = i;
        break;
      }
    }
    double value = 0.0;
    if (pitchClass < 0 || !ParseOffset(text + std::strlen(kPitchClassKeys[pitchClass]) + 1, value))
      return TextFileSyntaxError(lines.LineNumber());
    offsets[pitchClass] = value;
  }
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
