// Line reading and number parsing shared by the two text-file readers (controller map and
// microtuning): lines end at LF, CR or CR LF; only the first 199 characters of a line count
// and the rest of a longer line is skipped, so line numbers stay right.
#pragma once

#include <cstdint>
#include <cstdio>

// Result codes of both text-file readers.
constexpr int32_t kTextFileRead = 0;
constexpr int32_t kTextFileNotOpened = -1;
constexpr int32_t kTextFileNewerVersion = -2;
constexpr int32_t kTextFileNoFreeSlot = -3;
constexpr int32_t kTextFileSyntaxError = -10000;  // minus the line number (from 1)

inline int32_t TextFileSyntaxError(int32_t line) {
  return kTextFileSyntaxError - line;
}

class TTextLines {
 public:
  static constexpr int32_t kMaxLineChars = 199;

  explicit TTextLines(const char* path);
  ~TTextLines();
  TTextLines(const TTextLines&) = delete;
  TTextLines& operator=(const TTextLines&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  enum class Result { kLine, kEnd, kReadError };
  // Reads the next line into Text(). kEnd at the end of the file when the last line is empty;
  // a last line with characters is answered as kLine first.
  Result Next();
  const char* Text() const { return text_; }
  int32_t LineNumber() const { return line_; }

 private:
  std::FILE* file_ = nullptr;
  char text_[kMaxLineChars + 1] = {};
  int32_t line_ = 0;
  bool atEnd_ = false;
};

// Case-insensitive test whether text starts with prefix.
bool StartsWithNoCase(const char* text, const char* prefix);
// Case-insensitive and exact-length test whether text starts with key followed by '='.
bool KeyMatches(const char* text, const char* key);

// Decimal digits at p, saturating: answers false when there is no digit or the number exceeds
// max (then p is left anywhere). On success p is past the digits.
bool ParseDecimal(const char*& p, int32_t max, int32_t& value);

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
inline const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The magic line: magic (letter case ignored) directly followed by the version's digits.
// Answers 0 for version 1, -2 for a newer version, or a syntax error in line 1.
int32_t CheckMagicLine(const char* text, const char* magic);

// The common walk of both files: the magic line first, then every line that is neither blank
// nor a comment (';') goes to handleEntry(text), which answers true when the line is good.
// Answers kTextFileRead at the end, the magic line's code, or the syntax error of the first
// bad line.
template <typename HandleEntry>
int32_t ReadEntryLines(TTextLines& lines, const char* magic, HandleEntry handleEntry) {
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
    if (!handleEntry(text)) return TextFileSyntaxError(lines.LineNumber());
  }
}
