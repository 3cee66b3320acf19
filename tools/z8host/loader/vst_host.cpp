// The host callback of z8host and the integration tests.
#include "loader/vst_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

thread_local VstHost* tCreatingHost = nullptr;

constexpr const char* kHostVendor = "Zel-88 project";
constexpr const char* kHostProduct = "z8host";
constexpr int32_t kHostVersion = 1000;
constexpr int32_t kMaxRecordedEvents = 1 << 16;

const char* const kHostCanDo[] = {"sendVstEvents",    "sendVstMidiEvent",    "sendVstTimeInfo",
                                  "receiveVstEvents", "receiveVstMidiEvent", "supplyIdle"};

void PutText(void* ptr, const char* text, size_t size) {
  if (!ptr) return;
  char* out = static_cast<char*>(ptr);
  strncpy(out, text, size - 1);
  out[size - 1] = 0;
}

}  // namespace

VstHost::CreationScope::CreationScope(VstHost* host) : previous(tCreatingHost) {
  tCreatingHost = host;
}

VstHost::CreationScope::~CreationScope() {
  tCreatingHost = previous;
}

intptr_t VstHost::Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                           void* ptr, float opt) {
  VstHost* host = effect ? static_cast<VstHost*>(effect->user) : nullptr;
  if (!host) host = tCreatingHost;
  if (!host) return opcode == audioMasterVersion ? kVstVersion : 0;
  return host->Answer(effect, opcode, index, value, ptr, opt);
}

HostRecord VstHost::Record() const {
  std::lock_guard<std::mutex> lock(mutex);
  return record;
}

void VstHost::Clear() {
  std::lock_guard<std::mutex> lock(mutex);
  record = HostRecord();
}

void VstHost::RecordEvents(const VstEvents* events) {
  if (!events || events->numEvents <= 0 || events->numEvents > kMaxRecordedEvents) return;
  std::lock_guard<std::mutex> lock(mutex);
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = VstEventAt(events, i);
    if (!event) continue;
    HostMidiOut out{samplePos, event->deltaFrames, event->type, {}};
    if (event->type == kVstMidiType)
      memcpy(out.bytes, reinterpret_cast<const VstMidiEvent*>(event)->midiData, 4);
    record.midiOut.push_back(out);
  }
}

void VstHost::FillTime() {
  memset(&time, 0, sizeof(time));
  double tempo = config.tempo;
  time.samplePos = static_cast<double>(samplePos);
  time.sampleRate = sampleRate;
  if (sampleRate > 0.0f) time.nanoSeconds = time.samplePos / sampleRate * 1e9;
  time.tempo = tempo;
  if (std::isfinite(tempo) && tempo > 0.0 && sampleRate > 0.0f) {
    time.ppqPos = time.samplePos / sampleRate * tempo / 60.0;
    double quartersPerBar = config.timeSigNumerator * 4.0 / std::max(1, config.timeSigDenominator);
    time.barStartPos = std::floor(time.ppqPos / quartersPerBar) * quartersPerBar;
  }
  time.timeSigNumerator = config.timeSigNumerator;
  time.timeSigDenominator = config.timeSigDenominator;
  time.flags = kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
  if (config.playing) time.flags |= kVstTransportPlaying;
  if (!transportReported) {
    time.flags |= kVstTransportChanged;
    transportReported = true;
  }
}

intptr_t VstHost::Answer(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                         float opt) {
  switch (opcode) {
    case audioMasterAutomate: {
      std::lock_guard<std::mutex> lock(mutex);
      record.automation.push_back({index, opt});
      return 1;
    }
    case audioMasterVersion:
      return config.version;
    case audioMasterCurrentId:
      return 0;
    case audioMasterIdle: {
      std::lock_guard<std::mutex> lock(mutex);
      ++record.idles;
      return 1;
    }
    case audioMasterWantMidi: {
      std::lock_guard<std::mutex> lock(mutex);
      ++record.wantMidi;
      return 1;
    }
    case audioMasterGetTime:
      if (!config.timeAvailable) return 0;
      FillTime();
      return reinterpret_cast<intptr_t>(&time);
    case audioMasterProcessEvents:
      RecordEvents(static_cast<const VstEvents*>(ptr));
      return 1;
    case audioMasterIOChanged: {
      std::lock_guard<std::mutex> lock(mutex);
      ++record.ioChanges;
      return 1;
    }
    case audioMasterSizeWindow: {
      if (!config.canSizeWindow) return 0;
      std::lock_guard<std::mutex> lock(mutex);
      record.sizeWindows.push_back({index, static_cast<int32_t>(value)});
      return 1;
    }
    case audioMasterGetSampleRate:
      return static_cast<intptr_t>(sampleRate);
    case audioMasterGetBlockSize:
      return blockSize;
    case audioMasterGetCurrentProcessLevel:
      if (!inProcess) return kVstProcessLevelUser;
      return config.offline ? kVstProcessLevelOffline : kVstProcessLevelRealtime;
    case audioMasterGetVendorString:
      PutText(ptr, kHostVendor, kVstMaxVendorStrLen);
      return ptr ? 1 : 0;
    case audioMasterGetProductString:
      PutText(ptr, kHostProduct, kVstMaxProductStrLen);
      return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
      return kHostVersion;
    case audioMasterCanDo: {
      if (!ptr) return 0;
      std::string text(static_cast<const char*>(ptr), strnlen(static_cast<const char*>(ptr), 255));
      if (text == "sizeWindow") return config.canSizeWindow ? 1 : -1;
      for (const char* known : kHostCanDo)
        if (text == known) return 1;
      return 0;
    }
    case audioMasterUpdateDisplay: {
      std::lock_guard<std::mutex> lock(mutex);
      ++record.updateDisplays;
      return 1;
    }
    case audioMasterBeginEdit:
    case audioMasterEndEdit: {
      std::lock_guard<std::mutex> lock(mutex);
      (opcode == audioMasterBeginEdit ? record.beginEdits : record.endEdits).push_back(index);
      return 1;
    }
    default: {
      std::lock_guard<std::mutex> lock(mutex);
      record.otherOpcodes.push_back(opcode);
      return 0;
    }
  }
}
