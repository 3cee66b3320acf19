// The per-user settings key of the product: named string, 32-bit, point and area values. Reads
// never fail (they give the caller's default), writes never report.
#pragma once

#include <cstdint>

#include "core/tarea.h"
#include "core/tstr.h"

// The product whose key is open; empty before RegistryOpen and after it failed. RegistryOpen
// changes it under a lock, only when it differs, so the reads here are safe on any thread.
extern TStr gRegistryKey;

void RegistryOpen(TStr product);
TStr RegistryReadStr(TStr name, TStr defaultValue);
int32_t RegistryReadLong(TStr name, int32_t defaultValue);
TPnt RegistryReadPnt(TStr name, TPnt defaultValue);
TArea RegistryReadArea(TStr name, TArea defaultValue);
void RegistryWriteStr(TStr name, TStr value);
void RegistryWriteLong(TStr name, int32_t value);
void RegistryWritePnt(TStr name, TPnt value);
void RegistryWriteArea(TStr name, TArea value);
void RegistryRemove(TStr name);
