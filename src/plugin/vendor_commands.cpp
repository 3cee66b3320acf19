// The vendor-specific commands of the host interface: patch import, the load and save dialogs,
// the about screen and the large editor. Unknown commands answer 0.
#include <cstdint>

#include "core/ifilename.h"
#include "plugin/z8.h"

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
