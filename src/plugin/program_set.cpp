// The program set: a run of 1, 8, 64 or 512 stored programs in a file or a bank chunk, with
// the version and column rules, and the loader of a program file.
#include "plugin/program_set.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "core/ifile.h"
#include "core/imemoryfile.h"
#include "core/tmessage.h"
#include "plugin/file_header.h"
#include "plugin/program_messages.h"
#include "synth/param_table.h"
#include "synth/shared_value.h"

namespace {

constexpr int32_t kNameKeep = 23;
constexpr int32_t kVersionWithVoices = 200;     // above: each entry carries its voice count
constexpr int32_t kVersionCurrentLayout = 252;  // below: old "Analog" scale, no delay or input

// Values that sets older than the current layout can't carry.
struct FixedValue {
  int32_t param;
  float value;
};
constexpr FixedValue kOldSetFixedValues[] = {
    {13, 0.0f}, {22, 0.3f}, {23, 0.0f}, {24, 0.5f}, {25, 0.3f}, {26, 0.0f}, {27, 0.0f},
    {28, 1.0f}, {29, 0.0f}, {30, 0.0f}, {31, 0.5f}, {32, 0.0f}, {33, 0.0f},
};

void ShowNewVersionMessage() {
  ShowProgramMessage(kNewFileVersion, kMessageNote);
}

}  // namespace

int32_t QuantiseValue(float value) {
  const double q = std::trunc(static_cast<double>(value) * 127.0 + 0.5);
  if (!std::isfinite(q)) return q > 0 ? INT32_MAX : (q < 0 ? INT32_MIN : 0);
  if (q >= 2147483647.0) return INT32_MAX;
  if (q <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(q);
}

uint8_t QuantiseValueByte(float value) {
  const int32_t q = QuantiseValue(value);
  return static_cast<uint8_t>(q < 0 ? 0 : (q > 255 ? 255 : q));
}

float DequantiseValue(int32_t q) {
  return static_cast<float>(static_cast<double>(q) * static_cast<double>(1.0f / 127.0f));
}

int32_t FirstRecordForCount(int32_t count, int32_t bank, int32_t group, int32_t number) {
  auto limit = [](int32_t v) { return v < 0 ? 0 : (v > 7 ? 7 : v); };
  bank = limit(bank);
  group = limit(group);
  number = limit(number);
  switch (count) {
    case 1:
      return bank * 64 + group * 8 + number;
    case 8:
      return bank * 64 + group * 8;
    case 64:
      return bank * 64;
    case 512:
      return 0;
    default:
      return -1;
  }
}

bool ReadI32(TInOut& stream, int32_t& value) {
  int32_t v = 0;
  if (stream.ReadLongs(&v, 1) != 1) return false;
  value = v;
  return true;
}

bool ReadF32(TInOut& stream, float& value) {
  float v = 0;
  if (stream.ReadFloats(&v, 1) != 1) return false;
  value = v;
  return true;
}

bool ReadName(TInOut& stream, char* out, uint32_t keep) {
  int32_t count = 0;
  if (!ReadI32(stream, count)) return false;
  if (count < 0 || static_cast<uint32_t>(count) > TInOut::kMaxStringRead) return false;
  std::vector<char> text(static_cast<size_t>(count) + 1, 0);
  if (count > 0 &&
      stream.Read(text.data(), static_cast<uint32_t>(count)) != static_cast<uint32_t>(count)) {
    return false;
  }
  const size_t length = std::min<size_t>(std::strlen(text.data()), keep);
  std::memcpy(out, text.data(), length);
  out[length] = 0;
  return true;
}

void WriteProgramSet(TInOut& stream, const Z8Program* records, int32_t count, bool inChunk) {
  stream << kProgramSetVersion << count;
  for (int32_t r = 0; r < count; ++r) {
    char name[sizeof records[r].name];
    LoadSharedName(records[r].name, name);
    name[kNameKeep] = 0;
    stream << TStr(name) << LoadShared(records[r].voices) << kProgramSetReserved;
  }
  stream << kNumStoredParams;
  std::vector<int32_t> longs(static_cast<size_t>(count));
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  for (int32_t p = 0; p < kNumStoredParams; ++p) {
    const int32_t code = kParamFileCode[p];
    stream << code;
    if (code == -1) {
      if (inChunk) continue;
      std::fill(longs.begin(), longs.end(), 0);
      stream.WriteLongs(longs.data(), count);
      continue;
    }
    for (int32_t r = 0; r < count; ++r) {
      const float v = records[r].values ? LoadShared(records[r].values[p]) : 0.0f;
      if (inChunk) {
        bytes[r] = QuantiseValueByte(v);
      } else {
        longs[r] = QuantiseValue(v);
      }
    }
    if (inChunk) {
      stream.Write(bytes.data(), static_cast<uint32_t>(count));
    } else {
      stream.WriteLongs(longs.data(), count);
    }
  }
}

bool ParseProgramSet(TInOut& stream, bool inChunk, const Z8Program* existing, int32_t bank,
                     int32_t group, int32_t number, Z8ProgramSetScratch& scratch) {
  int32_t version = 0;
  if (!ReadI32(stream, version)) return false;
  if (version > kProgramSetVersion) {
    ShowNewVersionMessage();
    return false;
  }
  int32_t count = 0;
  if (!ReadI32(stream, count)) return false;
  const int32_t first = FirstRecordForCount(count, bank, group, number);
  if (first < 0) return false;

  scratch.first = first;
  scratch.records.assign(static_cast<size_t>(count), Z8ScratchProgram{});
  for (int32_t r = 0; r < count; ++r) {
    const Z8Program& from = existing[first + r];
    Z8ScratchProgram& to = scratch.records[r];
    if (from.values) {
      for (int32_t p = 0; p < kNumStoredParams; ++p) to.values[p] = LoadShared(from.values[p]);
    }
    LoadSharedName(from.name, to.name);
    to.voices = LoadShared(from.voices);
  }

  for (int32_t r = 0; r < count; ++r) {
    Z8ScratchProgram& to = scratch.records[r];
    if (!ReadName(stream, to.name, kNameKeep)) return false;
    if (version > kVersionWithVoices && !ReadI32(stream, to.voices)) return false;
    int32_t reserved = 0;
    if (!ReadI32(stream, reserved)) return false;
  }

  int32_t columns = 0;
  if (!ReadI32(stream, columns) || columns < 0) return false;
  std::vector<int32_t> longs(static_cast<size_t>(count));
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  // Every column starts with a four-byte code, so the loop ends where the data does.
  for (int32_t c = 0; c < columns; ++c) {
    int32_t code = 0;
    if (!ReadI32(stream, code)) return false;
    if (code == 0) continue;
    const int32_t p = ParamIndexForFileCode(code);
    if (p < 0) {
      if (!inChunk && stream.ReadLongs(longs.data(), count) != static_cast<uint32_t>(count)) {
        return false;
      }
      continue;
    }
    if (inChunk) {
      if (stream.Read(bytes.data(), static_cast<uint32_t>(count)) != static_cast<uint32_t>(count))
        return false;
      for (int32_t r = 0; r < count; ++r) longs[r] = bytes[r];
    } else if (stream.ReadLongs(longs.data(), count) != static_cast<uint32_t>(count)) {
      return false;
    }
    for (int32_t r = 0; r < count; ++r) {
      int32_t q = longs[r];
      if (p == kParamAnalog && version < kVersionCurrentLayout) q = q > 63 ? 0 : 42;
      scratch.records[r].values[p] = DequantiseValue(q);
    }
  }

  if (version < kVersionCurrentLayout) {
    for (Z8ScratchProgram& record : scratch.records) {
      for (const FixedValue& fixed : kOldSetFixedValues) record.values[fixed.param] = fixed.value;
    }
  }
  return true;
}

void ApplyProgramSet(const Z8ProgramSetScratch& scratch, Z8Program* programs) {
  for (size_t r = 0; r < scratch.records.size(); ++r) {
    Z8Program& to = programs[scratch.first + static_cast<int32_t>(r)];
    const Z8ScratchProgram& from = scratch.records[r];
    if (to.values) {
      for (int32_t p = 0; p < kNumStoredParams; ++p) StoreShared(to.values[p], from.values[p]);
    }
    StoreSharedName(to.name, from.name);
    StoreShared(to.voices, from.voices);
  }
}

bool Z8::ReadPrograms(TInOut& stream, bool inChunk) {
  Z8ProgramSetScratch scratch;
  if (!ParseProgramSet(stream, inChunk, programs, selBank, selGroup, selNumber, scratch)) {
    return false;
  }
  // A getChunk on another thread sees the records before or after, not between.
  std::lock_guard<std::mutex> hold(stateLock);
  ApplyProgramSet(scratch, programs);
  return true;
}

bool Z8::WritePrograms(TInOut& stream, IFileName* name, int32_t first, int32_t count,
                       bool inChunk) {
  if (FirstRecordForCount(count, 0, 0, 0) < 0 || first < 0 || first > kNumPrograms - count) {
    return false;
  }
  if (!inChunk) {
    IFile* file = dynamic_cast<IFile*>(&stream);
    if (!file || !name) return false;
    try {
      file->OpenWrite(name);
    } catch (const TCoreError&) {
      return false;  // the open error stays recorded as the pending error
    }
    WriteFileHeader(stream);
  }
  WriteProgramSet(stream, programs + first, count, inChunk);
  return !stream.WriteFailed();
}

bool Z8::LoadFromStream(TInOut& stream, IFileName* name, bool inChunk) {
  if (!name) return false;
  if (inChunk) {
    IMemoryFile* memory = dynamic_cast<IMemoryFile*>(&stream);
    if (!memory || !memory->OpenRead(name)) return false;
  } else {
    IFile* file = dynamic_cast<IFile*>(&stream);
    if (!file) return false;
    file->OpenRead(name);  // a file that can't be opened raises the open error
  }
  stream.ClearFailures();
  if (!ReadFileHeader(stream)) return false;
  return ReadPrograms(stream, inChunk);
}
