// The one string type of the library: a heap-allocated, zero-terminated byte string that knows
// its size. Formatting and parsing always use the "C" locale.
#pragma once

#include <cstdint>

class TStr {
 public:
  TStr();
  TStr(const char* text);  // NOLINT: strings convert implicitly, as everywhere in the library
  TStr(const TStr& other);
  virtual ~TStr();

  TStr& operator=(const TStr& other);
  TStr& operator=(const char* text);
  // Takes size - 1 characters of text (the caller passes its length + 1). The new text is built
  // before the old one is freed, so the text may be the string's own.
  void Assign(const char* text, uint32_t size);

  const char* GetPtr() const { return text; }
  int32_t Length() const { return static_cast<int32_t>(size - 1); }
  bool IsEmpty() const { return size <= 1; }
  bool operator==(const TStr& other) const;
  bool operator!=(const TStr& other) const { return !(*this == other); }

  // Offset of the first occurrence, -1 when absent.
  int32_t Find(TStr pattern) const;
  // first != 0: offset of the first occurrence, else of the last; -1 when absent.
  int32_t FindChar(char c, int32_t first) const;
  // Up to count characters from start; empty when nothing is left.
  TStr Mid(int32_t start, int32_t count) const;
  int32_t CountLines() const;
  // Parse a decimal number at the start of the text as a 32-bit value would be parsed (out of
  // range values saturate); answer the text that follows it.
  TStr ParseULong(uint32_t& out) const;
  TStr ParseLong(int32_t& out) const;
  // Parses a real number at the start; answers the text that follows it.
  TStr ParseReal(float& out) const;
  // Writes a length byte and up to 255 characters with a terminator into out (257 bytes);
  // answers the rest that didn't fit.
  TStr ToLengthPrefixed(unsigned char* out) const;

  TStr& Append(const TStr& other);
  TStr& operator+=(const TStr& other) { return Append(other); }
  void ToLower();  // ASCII letters only
  void Remove(char c);
  void Pad(int32_t width, char fill, int32_t atFront);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void SetReal(float value, int32_t width);
  TStr TakeLine(int32_t width);

  static void ReplaceAll(TStr& text, TStr pattern, TStr replacement);

 private:
  static void ReplaceAllInto(TStr& target, const TStr& pattern, const TStr& replacement);

  char* text;
  uint32_t size;
};

TStr operator+(const TStr& left, const TStr& right);
TStr Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
TStr NoteName(int32_t note);
