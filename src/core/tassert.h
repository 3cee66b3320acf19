// Debug trace and the assertion report box.
#pragma once

#include <cstdint>

#include "core/tstr.h"

// Hands the text to the platform's debug sink, which discards it.
void Trace(TStr text);
// Shows "Expression '...' in File '...' in Line n is FALSE!" (with the message before it) in a
// warning box captioned "Assertion" and returns.
void ReportAssertion(TStr expression, TStr message, TStr file, int32_t line);
