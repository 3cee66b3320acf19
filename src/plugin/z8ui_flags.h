// Bits of the state word that the plug-in shares with its editor.
#pragma once

#include <cstdint>

constexpr uint32_t kUiBankMode = 0x2;          // the number buttons choose the bank
constexpr uint32_t kUiGroupMode = 0x4;         // the number buttons choose the group
constexpr uint32_t kUiRecordMode = 0x8;        // record (store) mode
constexpr uint32_t kUiProgramEdited = 0x10;    // the edit buffer differs from the stored program
constexpr uint32_t kUiBankLock = 0x20;         // bank select MSB is non-zero
constexpr uint32_t kUiEnlarged = 0x40;         // the editor shows the wheels and the keyboard
constexpr uint32_t kUiAutomate = 0x80;         // panel changes reach the host as automation
constexpr uint32_t kUiMidiEcho = 0x100;        // panel changes are also sent as MIDI controllers
constexpr uint32_t kUiChunkRestored = 0x400;   // a chunk was just restored
constexpr uint32_t kUiSendAllOnProgram = 0x8000;  // a program change ends with all controllers sent
