// The program set in its two forms (a program file's body, the middle of a bank chunk): the
// writer, and a reader that parses into scratch records so that nothing changes unless the whole
// set is good.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/z8.h"

class TInOut;

constexpr int32_t kProgramSetVersion = 255;
constexpr int32_t kProgramSetReserved = 0x41010064;

// A stored program as read, before it is applied.
struct Z8ScratchProgram {
  float values[kNumStoredParams] = {};
  char name[24] = {};
  int32_t voices = 5;
};

struct Z8ProgramSetScratch {
  int32_t first = 0;  // the record that the first entry replaces
  std::vector<Z8ScratchProgram> records;
};

// Quantises a stored value: the truncation of v * 127 + 0.5 in double precision, limited to
// the 32-bit range (a non-finite value counts as 0).
int32_t QuantiseValue(float value);
// The chunk byte of a value: the quantised value limited to 0..255.
uint8_t QuantiseValueByte(float value);
// q * (1/127) as a 32-bit float.
float DequantiseValue(int32_t q);

// The first record that a set of count programs fills, from the program position; -1 for a
// count that is not 1, 8, 64 or 512.
int32_t FirstRecordForCount(int32_t count, int32_t bank, int32_t group, int32_t number);

// Writes records[0 .. count-1] as one set, little-endian as the stream's byte order says.
void WriteProgramSet(TInOut& stream, const Z8Program* records, int32_t count, bool inChunk);

// Parses one set. The records it starts from are those of existing (the 512 programs), so that
// fields and columns absent from the data keep their values; the position chooses where a set of
// fewer than 512 programs goes. False for refused or truncated data (with the message for a
// version that is too new); then scratch is meaningless.
bool ParseProgramSet(TInOut& stream, bool inChunk, const Z8Program* existing, int32_t bank,
                     int32_t group, int32_t number, Z8ProgramSetScratch& scratch);

// Copies parsed records into the programs.
void ApplyProgramSet(const Z8ProgramSetScratch& scratch, Z8Program* programs);

// Reading helpers that answer whether the stream delivered the whole value.
bool ReadI32(TInOut& stream, int32_t& value);
bool ReadF32(TInOut& stream, float& value);
// A string of at most 9999 bytes, as a C string (cut at its first zero byte) of at most keep
// characters written into out (keep + 1 bytes).
bool ReadName(TInOut& stream, char* out, uint32_t keep);
