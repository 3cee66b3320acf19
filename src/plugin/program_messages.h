// The texts that the program, chunk and file operations show, and the one way they show them
// (a box captioned with the product name).
#pragma once

#include "core/tmessage.h"

inline constexpr const char* kLoadProgramFileFailed = "Could not load Zel-88 Program File !";
inline constexpr const char* kSaveProgramFileFailed = "Could not save Zel-88 Program File !";
inline constexpr const char* kLoadDefaultFileFailed = "Could not load Zel-88 Default File !";
inline constexpr const char* kNewFileVersion =
    "Don't know how to handle this new file version. Please get a Zel-88 software update!";

inline MessageAnswer ShowProgramMessage(const char* text, MessageKind kind) {
  TMessage message(text);
  return Message(&message, kind);
}
