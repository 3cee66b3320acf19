// Drives the plug-in through its effect record the way a careless host might: any opcode with
// any index, value and option, null or real pointers, event lists with any bytes and frames,
// render calls of any length, and parameters by any index. Nothing may crash or produce a
// non-finite sample. Closing and the editor opcodes are left out: they end the object or need
// a display.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"

namespace {

constexpr size_t kRecordBytes = 12;
constexpr size_t kBufferBytes = 4096;
constexpr int32_t kMaxFrames = 512;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool HasRecord() const { return size_ - pos_ >= kRecordBytes; }
  uint8_t Byte() { return data_[pos_++]; }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  int16_t Int16() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool SkippedOpcode(int32_t opcode) {
  return opcode == effClose || (opcode >= effEditGetRect && opcode <= effEditSleep) ||
         opcode == effEditKeyDown || opcode == effEditKeyUp;
}

// A float from four input bytes, mostly in the range hosts use but sometimes wild.
float OptionFrom(int32_t bits) {
  if ((bits & 3) == 0) {
    float wild;
    std::memcpy(&wild, &bits, sizeof wild);
    return wild;
  }
  return static_cast<float>(bits & 0xFFFF) / 65535.0f * 2.0f - 0.5f;
}

void Render(AEffect* effect, int32_t frames, bool replacing) {
  static std::vector<float> in(kMaxFrames), left(kMaxFrames), right(kMaxFrames);
  float* inputs[] = {in.data()};
  float* outputs[] = {left.data(), right.data()};
  std::fill(left.begin(), left.end(), 0.0f);
  std::fill(right.begin(), right.end(), 0.0f);
  if (replacing)
    effect->processReplacing(effect, inputs, outputs, frames);
  else
    effect->process(effect, inputs, outputs, frames);
  for (int32_t i = 0; i < frames; ++i) {
    if (!std::isfinite(left[i]) || !std::isfinite(right[i])) {
      std::fprintf(stderr, "non-finite output at frame %d\n", i);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh object for every input, so that a finding replays from its input alone.
  Environment();
  std::unique_ptr<Z8> plugin(new Z8(FuzzHost));
  Z8& z8 = *plugin;
  AEffect* effect = z8.getAeffect();
  Reader input(data, size);
  std::vector<uint8_t> buffer(kBufferBytes);
  VstMidiEvent midi[4];
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[4];
  } list;

  while (input.HasRecord()) {
    const uint8_t kind = input.Byte();
    const int32_t opcode = input.Byte() % 80;
    const int32_t index = input.Int16();
    const int32_t value = input.Int32();
    const float opt = OptionFrom(input.Int32());
    switch (kind % 8) {
      case 0:
      case 1: {  // a dispatcher call
        if (SkippedOpcode(opcode)) break;
        const bool withPointer = (kind & 0x10) != 0;
        std::fill(buffer.begin(), buffer.end(), static_cast<uint8_t>(kind & 0x20 ? 'x' : 0));
        buffer.back() = 0;
        intptr_t hostValue = value;
        void* ptr = withPointer ? buffer.data() : nullptr;
        if (opcode == effSetChunk) hostValue = withPointer ? (value & (kBufferBytes - 1)) : value;
        if (opcode == effProcessEvents) ptr = nullptr;  // event lists come from case 2
        effect->dispatcher(effect, opcode, index, hostValue, ptr, opt);
        break;
      }
      case 2: {  // an event list with up to four MIDI events
        const int32_t count = (kind >> 4) % 5;
        for (int32_t i = 0; i < count; ++i) {
          std::memset(&midi[i], 0, sizeof midi[i]);
          midi[i].type = kVstMidiType;
          midi[i].byteSize = sizeof(VstMidiEvent);
          midi[i].deltaFrames = (i == 0 ? value : index) % 1024;
          midi[i].midiData[0] = static_cast<char>(0x80 | (opcode + i * 17));
          midi[i].midiData[1] = static_cast<char>(index >> (i * 2));
          midi[i].midiData[2] = static_cast<char>(value >> (i * 8));
          list.events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        }
        list.numEvents = count;
        list.reserved = 0;
        effect->dispatcher(effect, effProcessEvents, 0, 0, reinterpret_cast<VstEvents*>(&list),
                           0.0f);
        break;
      }
      case 3:
      case 4:
        Render(effect, static_cast<int32_t>(static_cast<uint32_t>(value) % (kMaxFrames + 1)),
               kind % 8 == 3);
        break;
      case 5:
        effect->setParameter(effect, index, opt);
        break;
      case 6:
        (void)effect->getParameter(effect, index);
        break;
      default:  // what chunks and the panel reach beyond the host's 65: voices, tuning
        z8.setParameter(static_cast<int32_t>(static_cast<uint16_t>(index) % 69), opt * 40.0f);
        z8.SetNoteClassTuning(index, opt);
        break;
    }
  }
  // A host renders the block its events belong to before the list goes away.
  Render(effect, 0, true);
  return 0;
}
