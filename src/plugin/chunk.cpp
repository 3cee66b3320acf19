// The host chunk: the plug-in's whole state for one program (isPreset) or with the whole bank.
// Each call builds and reads its chunk in a memory file of its own, so host threads may ask at
// once; the block handed to the host is the calling thread's copy, kept until that thread's
// next getChunk. A chunk is parsed whole before anything of it is applied, and applied and
// built under the state lock, so a getChunk sees a restore whole or not at all.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/ifilename.h"
#include "core/imemoryfile.h"
#include "core/tbase.h"
#include "plugin/file_header.h"
#include "plugin/program_messages.h"
#include "plugin/program_set.h"
#include "plugin/z8.h"
#include "synth/param_table.h"
#include "synth/whole_change.h"

namespace {

constexpr int32_t kChunkValues = 67;  // parameters 0..66
constexpr int32_t kTuningClasses = 12;

// Everything a chunk carries, as read.
struct ChunkScratch {
  float masterTune = 0, volume = 0, voiceCount = 0;
  int32_t program = 0;
  float values[kChunkValues] = {};
  char name[24] = {};
  bool hasPrograms = false;
  Z8ProgramSetScratch programs;
  bool hasTuning = false;
  float tuning[kTuningClasses] = {};
};

enum class ParseResult { Refused, BadBody, Good };

constexpr float kMinVoiceCount = 1.0f;
constexpr float kMaxVoiceCount = 32.0f;

// A value from outside within the range of the parameter it sets; a value that is not a number
// stays one, so that it is skipped.
float WithinRange(float v, float lowest, float highest) {
  return std::isfinite(v) ? std::clamp(v, lowest, highest) : v;
}

// The current values within each parameter's own range: 0..1 for every stored value, the voice
// count as a number of voices.
void ClampCurrentValues(ChunkScratch& c) {
  c.masterTune = WithinRange(c.masterTune, 0.0f, 1.0f);
  c.volume = WithinRange(c.volume, 0.0f, 1.0f);
  c.voiceCount = WithinRange(c.voiceCount, kMinVoiceCount, kMaxVoiceCount);
  for (float& v : c.values) v = WithinRange(v, 0.0f, 1.0f);
}

ParseResult ParseChunk(TInOut& s, uint32_t byteSize, bool isPreset, const Z8Program* existing,
                       ChunkScratch& c) {
  if (!ReadFileHeader(s)) return ParseResult::Refused;
  float reserved = 0;
  if (!ReadF32(s, c.masterTune) || !ReadF32(s, c.volume) || !ReadF32(s, reserved) ||
      !ReadF32(s, c.voiceCount) || !ReadI32(s, c.program)) {
    return ParseResult::BadBody;
  }
  if (c.program < 0 || c.program >= kNumPrograms) c.program = 0;
  if (s.ReadFloats(c.values, kChunkValues) != static_cast<uint32_t>(kChunkValues)) {
    return ParseResult::BadBody;
  }
  ClampCurrentValues(c);
  if (!ReadName(s, c.name, 22)) return ParseResult::BadBody;
  if (!isPreset) {
    // The selection of the chunk's program comes first, so a set of fewer than 512 programs
    // goes where that program lies.
    const int32_t p = c.program;
    const int32_t bank = p / 64, group = (p % 64) / 8, number = p % 8;
    if (!ParseProgramSet(s, true, existing, bank, group, number, c.programs)) {
      return ParseResult::BadBody;
    }
    c.hasPrograms = true;
  }
  int32_t editorSize = 0;
  if (!ReadI32(s, editorSize)) return ParseResult::BadBody;
  IMemoryFile* memory = dynamic_cast<IMemoryFile*>(&s);
  if (memory && memory->GetPosition() < byteSize) {
    if (s.ReadFloats(c.tuning, kTuningClasses) != static_cast<uint32_t>(kTuningClasses)) {
      return ParseResult::BadBody;
    }
    c.hasTuning = true;
  }
  return ParseResult::Good;
}

}  // namespace

int32_t Z8::getChunk(void** data, bool isPreset) {
  if (!data) return 0;
  *data = nullptr;
  try {
    if (!paramValues || !programs || !engine) return 0;
    EPtr<IFileName> name;
    EPtr<IMemoryFile> writer;
    if (!writer->OpenWrite(name.Get())) return 0;
    TInOut& s = *writer.Get();
    {
      // A chunk restored on another thread is seen whole or not at all.
      std::lock_guard<std::mutex> hold(stateLock);
      WriteFileHeader(s);
      s << getParameter(kParamMasterTune) << getParameter(kParamVolume) << 0.0f
        << getParameter(kParamVoices) << curProgram.load();
      float values[kChunkValues];
      for (int32_t i = 0; i < kChunkValues; ++i) values[i] = ShownValue(i);
      s.WriteFloats(values, kChunkValues);
      char programName[32] = {};
      getProgramName(programName);
      s << TStr(programName);
      if (!isPreset) WritePrograms(s, name.Get(), 0, kNumPrograms, true);
      s << static_cast<int32_t>(HasUiFlags(kUiEnlarged) ? 1 : 0);
      float tuning[kTuningClasses];
      for (int32_t i = 0; i < kTuningClasses; ++i) tuning[i] = ShownTuning(i);
      s.WriteFloats(tuning, kTuningClasses);
    }
    void* block = nullptr;
    uint32_t size = 0;
    if (s.WriteFailed() || !writer->GetFileName()->GetMemory(block, size) || !block ||
        size > static_cast<uint32_t>(INT32_MAX)) {
      return 0;
    }
    // The host keeps this thread's copy until this thread asks again.
    *data = chunkStore.Keep(block, size);
    return *data ? static_cast<int32_t>(size) : 0;
  } catch (...) {
    *data = nullptr;
    return 0;
  }
}

int32_t Z8::setChunk(void* data, int32_t byteSize, bool isPreset) {
  try {
    if (!data || byteSize < static_cast<int32_t>(kFileHeaderSize) || !programs || !paramValues) {
      return 0;
    }
    EPtr<IFileName> name;
    EPtr<IMemoryFile> reader;
    name->SetMemory(data, static_cast<uint32_t>(byteSize));
    if (!reader->OpenRead(name.Get())) return 0;

    ChunkScratch c;
    const ParseResult parsed =
        ParseChunk(*reader.Get(), static_cast<uint32_t>(byteSize), isPreset, programs, c);
    reader->Close();
    if (parsed == ParseResult::Refused) return 0;
    if (parsed == ParseResult::BadBody) {
      ShowProgramMessage(kLoadProgramFileFailed, kMessageWarning);
      return 0;
    }

    // One change for the audio thread and for a getChunk on another thread. Values that
    // aren't numbers are skipped: the current value stays.
    std::lock_guard<std::mutex> hold(stateLock);
    Z8WholeChange change(*this);
    if (std::isfinite(c.masterTune)) setParameter(kParamMasterTune, c.masterTune);
    if (std::isfinite(c.volume)) setParameter(kParamVolume, c.volume);
    setProgram(c.program);
    for (int32_t i = 0; i < kChunkValues; ++i) {
      if (std::isfinite(c.values[i])) setParameter(i, c.values[i]);
    }
    if (c.hasPrograms) ApplyProgramSet(c.programs, programs);
    if (c.hasTuning) {
      for (int32_t i = 0; i < kTuningClasses; ++i) {
        if (std::isfinite(c.tuning[i])) SetNoteClassTuning(i, c.tuning[i]);
      }
    }
    setProgramName(c.name);
    if (std::isfinite(c.voiceCount)) setParameter(kParamVoices, c.voiceCount);
    if (editorLink) editorLink->PostUpdate();
    SetUiFlags(kUiChunkRestored);
    return 1;
  } catch (...) {
    return 0;
  }
}
