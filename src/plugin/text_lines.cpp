// Line reading and number parsing of the two text-file readers.
#include "plugin/text_lines.h"

#include <cctype>
#include <cstring>

#include "platform/disk_file.h"

TTextLines::TTextLines(const char* path) {
  if (path != nullptr) file_ = platform::OpenBytesForReading(path);
}

TTextLines::~TTextLines() {
  if (file_ != nullptr) std::fclose(file_);
}

TTextLines::Result TTextLines::Next() {
  if (file_ == nullptr || atEnd_) return Result::kEnd;
  ++line_;
  int32_t length = 0;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) return Result::kReadError;
      atEnd_ = true;
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::fgetc(file_);
      if (next != '\n' && next != EOF) std::ungetc(next, file_);
      if (next == EOF && std::ferror(file_)) return Result::kReadError;
      break;
    }
    any = true;
    if (length < kMaxLineChars) text_[length++] = static_cast<char>(c);
  }
  text_[length] = '\0';
  if (atEnd_ && !any) return Result::kEnd;
  return Result::kLine;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++prefix, ++text) {
    if (std::tolower(static_cast<unsigned char>(*text)) !=
        std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

bool KeyMatches(const char* text, const char* key) {
  return StartsWithNoCase(text, key) && text[std::strlen(key)] == '=';
}

bool ParseDecimal(const char*& p, int32_t max, int32_t& value) {
  if (*p < '0' || *p > '9') return false;
  int64_t n = 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (*p - '0');
    if (n > max) return false;
    ++p;
  }
  value = static_cast<int32_t>(n);
  return true;
}

int32_t CheckMagicLine(const char* text, const char* magic) {
  if (!StartsWithNoCase(text, magic)) return TextFileSyntaxError(1);
  const char* p = text + std::strlen(magic);
  int32_t version = 0;
  if (!ParseDecimal(p, INT32_MAX, version) || version < 1) return TextFileSyntaxError(1);
  return version > 1 ? kTextFileNewerVersion : kTextFileRead;
}
