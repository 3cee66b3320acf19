// The vendor-specific commands of the host interface: the import of a 24-value foreign patch
// record, the load and save dialogs, the about screen and the large editor. Unknown commands
// answer 0.
#include <cstdint>

#include "core/ifilename.h"
#include "plugin/z8.h"
#include "synth/whole_change.h"

namespace {

// Parameter A (low seven bits) and B (bit 7, or -1) of each value of a patch record.
constexpr struct {
  int32_t a, b;
} kPatchRows[24] = {{18, 7},  {19, 6},  {20, 9},  {21, 41}, {55, 42}, {56, 43}, {57, 46}, {58, 54},
                    {14, 2},  {16, 3},  {11, 4},  {44, 36}, {10, 37}, {8, 38},  {12, 17}, {15, 59},
                    {53, 48}, {35, 49}, {47, 50}, {1, 51},  {0, 52},  {5, 45},  {39, -1}, {40, -1}};

// The parameters a patch record does not carry, in the order they are set.
constexpr struct {
  int32_t index;
  float value;
} kPatchDefaults[] = {{60, 0.0f}, {61, 0.33f}, {13, 0.0f}, {34, 0.0f}, {22, 0.3f}, {23, 0.0f},
                      {24, 0.5f}, {25, 0.3f},  {26, 0.0f}, {28, 1.0f}, {27, 0.0f}, {29, 0.0f},
                      {30, 0.0f}, {31, 0.5f},  {32, 0.0f}, {33, 0.0f}, {64, 0.0f}};

}  // namespace

void Z8::ImportPatchDump(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 51 || data[0] != 1 || data[1] != 1) return;
  Z8WholeChange change(*this);
  for (int32_t i = 0; i < 24; ++i) {
    const int32_t v = (data[4 + 2 * i] & 0x0F) * 16 + (data[3 + 2 * i] & 0x0F);
    const int32_t b = v & 0x7F;
    int32_t s = (i == 21 || i == 22) ? (b * 32) / 24 : (b * 127) / 120;
    if (s > 127) s = 127;
    setParameter(kPatchRows[i].a, static_cast<float>(s) * kSevenBitScale);
    if (i <= 21) setParameter(kPatchRows[i].b, (v & 0x80) != 0 ? 1.0f : 0.0f);
  }
  for (const auto& d : kPatchDefaults) setParameter(d.index, d.value);
  if (editorLink != nullptr) editorLink->SetMidiLed(true);
}

intptr_t Z8::vendorSpecific(int32_t lArg1, intptr_t lArg2, void* ptrArg, float) {
  try {
    switch (lArg1) {
      case 0:
        if (!ptrArg || lArg2 < 0 || lArg2 > INT32_MAX) return 0;
        ImportPatchDump(static_cast<const uint8_t*>(ptrArg), static_cast<int32_t>(lArg2));
        return 1;
      case 1:
      case 2:
      case 3:
      case 4:
        LoadProgramsWithDialog();
        return 1;
      case 5:
      case 6:
      case 7:
      case 8:
        SaveProgramsAs(kFileKindProgram + (lArg1 - 5));
        return 1;
      case 9:
        if (editorLink) editorLink->ShowAbout(true);
        return 1;
      case 10:
        SetUiFlags(kUiEnlarged);
        if (editorLink) editorLink->Enlarge();
        resizeAllowed = lArg2 != 0 ? 1 : 0;
        return 1;
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}
