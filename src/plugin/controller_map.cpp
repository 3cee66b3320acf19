// The controller map reader and its key table.
#include "plugin/controller_map.h"

const CcRemapEntry kDefaultControllerMap[kDefaultControllerMapRows + 1] = {};

void ResetCcRemap(int32_t, int32_t*, int32_t*, int32_t*, int32_t, int32_t*, int32_t*, int32_t*) {}

int32_t ReadCcRemapFile(const char*, const char*, int32_t, const CcRemapEntry*, int32_t, int32_t*,
                        int32_t*, int32_t*, int32_t, int32_t*, int32_t*, int32_t*) {
  return kTextFileNotOpened;
}

std::string ControllerMapPath(const std::string& installDir) { return installDir; }

int32_t Z8LoadControllerMap(Z8&, const std::string&) { return kTextFileNotOpened; }
