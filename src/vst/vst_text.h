// Bounded text and number handling for the dispatcher: texts written into host buffers are cut
// to the buffer's size and always terminated; texts read from the host are read up to a limit.
#pragma once

#include <cstdint>

namespace vsttext {

// Scratch size handed to the plug-in's text operations: more than any host buffer.
constexpr int32_t kScratchSize = 256;

// Copies src into dest of destSize bytes (terminator included); nothing when destSize <= 0.
void CopyText(char* dest, int32_t destSize, const char* src);

// Copies at most maxRead bytes of the host's text (stopping at its terminator) into dest of
// kScratchSize bytes and terminates it.
void ReadHostText(char* dest, const char* src, int32_t maxRead);

// The host's intptr value as an int32, false when it does not fit.
bool ToInt32(intptr_t value, int32_t* out);

}  // namespace vsttext
