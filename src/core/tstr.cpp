// The core string: allocation through the out-of-memory path, copies that build the new text
// before they free the old one, formatting sized to its result, and the text operations.
#include "core/tstr.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/tmessage.h"
#include "platform/c_locale.h"

namespace {

char* Allocate(uint32_t size) {
  char* p = new (std::nothrow) char[size];
  if (!p) OutOfMemory();
  return p;
}

// Copies at most size - 1 characters, stopping at a terminator; size becomes the copy's.
char* CopyOf(const char* text, uint32_t& size) {
  if (size == 0) size = 1;
  size = static_cast<uint32_t>(strnlen(text, size - 1)) + 1;
  char* p = Allocate(size);
  std::memcpy(p, text, size - 1);
  p[size - 1] = '\0';
  return p;
}

uint32_t SizeOf(const char* text) {
  return static_cast<uint32_t>(std::strlen(text)) + 1;
}

TStr VFormat(const char* format, va_list args) {
  TCLocaleScope c;
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return TStr();
  char* buffer = new (std::nothrow) char[static_cast<size_t>(n) + 1];
  if (!buffer) OutOfMemory();
  std::vsnprintf(buffer, static_cast<size_t>(n) + 1, format, args);
  TStr result;
  try {
    result.Assign(buffer, static_cast<uint32_t>(n) + 1);
  } catch (...) {
    delete[] buffer;
    throw;
  }
  delete[] buffer;
  return result;
}

}  // namespace

TStr::TStr() : text(Allocate(1)), size(1) {
  text[0] = '\0';
}

TStr::TStr(const char* s) : text(nullptr), size(0) {
  if (!s) s = "";
  size = SizeOf(s);
  text = CopyOf(s, size);
}

TStr::TStr(const TStr& other) : text(nullptr), size(other.size) {
  text = CopyOf(other.GetPtr(), size);
}

TStr::~TStr() {
  ++gCleanupDepth;
  delete[] text;
  text = nullptr;
  --gCleanupDepth;
}

TStr& TStr::operator=(const TStr& other) {
  if (&other != this) Assign(other.GetPtr(), other.size);
  return *this;
}

TStr& TStr::operator=(const char* s) {
  if (!s) s = "";
  Assign(s, SizeOf(s));
  return *this;
}

void TStr::Assign(const char* s, uint32_t newSize) {
  if (!s) s = "";
  char* copy = CopyOf(s, newSize);
  delete[] text;
  text = copy;
  size = newSize;
}

bool TStr::operator==(const TStr& other) const {
  return size == other.size && std::memcmp(text, other.text, size) == 0;
}

int32_t TStr::Find(TStr pattern) const {
  const char* at = std::strstr(text, pattern.text);
  return at ? static_cast<int32_t>(at - text) : -1;
}

int32_t TStr::FindChar(char c, int32_t first) const {
  if (c == '\0') return -1;
  const char* at = first ? std::strchr(text, c) : std::strrchr(text, c);
  return at ? static_cast<int32_t>(at - text) : -1;
}

TStr TStr::Mid(int32_t start, int32_t count) const {
  int32_t length = Length();
  if (start < 0 || start >= length) return TStr();
  int32_t n = count < length - start ? count : length - start;
  TStr result;
  if (n < 1) return result;
  result.Assign(text + start, static_cast<uint32_t>(n) + 1);
  return result;
}

int32_t TStr::CountLines() const {
  TStr rest(*this);
  int32_t lines = 0;
  while (!rest.IsEmpty()) {
    rest.TakeLine(1024);
    ++lines;
  }
  return lines;
}

TStr TStr::ParseULong(uint32_t& out) const {
  TCLocaleScope c;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  // strtoul on 32 bits: out-of-range magnitudes saturate, negative ones wrap.
  unsigned long long magnitude = negative ? 0ULL - v : v;
  if (errno == ERANGE || magnitude > UINT32_MAX)
    out = UINT32_MAX;
  else
    out = static_cast<uint32_t>(v);
  return TStr(end);
}

TStr TStr::ParseLong(int32_t& out) const {
  TCLocaleScope c;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  return TStr(end);
}

TStr TStr::ParseReal(float& out) const {
  TCLocaleScope c;
  int used = 0;
  float v = 0.0f;
  if (std::sscanf(text, "%f%n", &v, &used) == 1) {
    out = v;
    return TStr(text + used);
  }
  out = 0.0f;
  return *this;
}

TStr TStr::ToLengthPrefixed(unsigned char* out) const {
  int32_t length = Length();
  int32_t n = length <= 254 ? length : 255;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text, static_cast<size_t>(n));
  out[n + 1] = '\0';
  for (int32_t i = 1; i <= n; ++i)
    if (out[i] == 0x0A) out[i] = 0x0D;
  return length <= 254 ? TStr() : TStr(text + 255);
}

TStr& TStr::Append(const TStr& other) {
  uint32_t a = size - 1;
  uint32_t b = other.size - 1;
  char* joined = Allocate(a + b + 1);
  std::memcpy(joined, text, a);
  std::memcpy(joined + a, other.text, b);
  joined[a + b] = '\0';
  delete[] text;
  text = joined;
  size = a + b + 1;
  return *this;
}

void TStr::ToLower() {
  for (char* p = text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

void TStr::Remove(char c) {
  char* to = text;
  for (const char* from = text; *from; ++from)
    if (*from != c) *to++ = *from;
  *to = '\0';
  size = static_cast<uint32_t>(to - text) + 1;
}

void TStr::Pad(int32_t width, char fill, int32_t atFront) {
  int32_t length = Length();
  if (length >= width) return;
  TStr fillText;
  fillText.Printf("%*s", static_cast<int>(width - length), "");
  for (char* p = fillText.text; *p; ++p) *p = fill;
  *this = atFront ? fillText + *this : *this + fillText;
}

void TStr::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TStr result = VFormat(format, args);
  va_end(args);
  *this = result;
}

void TStr::SetReal(float value, int32_t width) {
  double v = value;
  bool narrow = width == 4;
  double big = narrow ? 9999.9 : 99999.9;
  double zero = narrow ? 0.001 : 0.0001;
  double b1 = narrow ? 0.01 : 0.001;
  double b2 = narrow ? 0.1 : 0.01;
  double b3 = narrow ? 1.0 : 0.1;
  if (v >= big) {
    *this = ">>";
  } else if (v <= -big) {
    *this = "<<";
  } else if (-zero < v && v < zero) {
    *this = "0";
  } else if (-b1 < v && v < b1) {
    Printf("%3.1g", v);
  } else if (-b2 < v && v < b2) {
    Printf("%3.2g", v);
  } else if (-b3 < v && v < b3) {
    Printf("%3.3g", v);
  } else if (narrow || (-1.0 < v && v < 1.0)) {
    Printf("%3.4g", v);
  } else {
    Printf("%3.5g", v);
  }
  Remove(' ');
}

TStr TStr::TakeLine(int32_t width) {
  int32_t length = Length();
  int32_t p = FindChar('\n', 1);
  int32_t restStart;
  if (p < 0) {
    p = length;
    restStart = length;
  } else {
    restStart = p + 1;
  }
  int32_t lineEnd = p;
  if (width > 0 && p > width) {
    int32_t space = -1;
    for (int32_t i = 0; i < width; ++i)
      if (text[i] == ' ') space = i;
    if (space >= 0) {
      lineEnd = space;
      restStart = space + 1;
    } else {
      lineEnd = width;
      restStart = width;
    }
  }
  TStr line;
  line.Assign(text, static_cast<uint32_t>(lineEnd) + 1);
  TStr rest(text + (restStart < length ? restStart : length));
  *this = rest;
  return line;
}

void TStr::ReplaceAll(TStr& target, TStr pattern, TStr replacement) {
  if (pattern.IsEmpty()) return;
  try {
    ReplaceAllInto(target, pattern, replacement);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void TStr::ReplaceAllInto(TStr& target, const TStr& pattern, const TStr& replacement) {
  std::string result;
  const char* from = target.text;
  size_t patternLength = static_cast<size_t>(pattern.Length());
  while (const char* at = std::strstr(from, pattern.text)) {
    result.append(from, static_cast<size_t>(at - from));
    result.append(replacement.text, static_cast<size_t>(replacement.Length()));
    from = at + patternLength;
  }
  if (from == target.text) return;
  result.append(from);
  target.Assign(result.c_str(), static_cast<uint32_t>(result.size()) + 1);
}

TStr operator+(const TStr& left, const TStr& right) {
  TStr result(left);
  result.Append(right);
  return result;
}

TStr Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TStr result = VFormat(format, args);
  va_end(args);
  return result;
}

TStr NoteName(int32_t note) {
  static const char* const kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B"};
  if (note < 0) note = 0;
  TStr name;
  name.Printf("%s%d", kNames[note % 12], note / 12 - 2);
  return name;
}
