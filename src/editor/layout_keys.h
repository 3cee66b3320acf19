// Geometry of the on-screen keyboard: the origin and bitmap of each key part in the lowest
// octave (notes 36..47); every higher octave lies 130 pixels further right. A part's size is
// its bitmap's width and the height of one of its two images.
#pragma once

#include <cstdint>

constexpr int32_t kLowestKey = 36;
constexpr int32_t kHighestKey = 96;
constexpr int32_t kNumKeysByNote = 62;    // slots for notes 36 + i (61 used)
constexpr int32_t kNumKeyControls = 103;  // slots for key views (96 used)
constexpr int32_t kKeyOctaveWidth = 130;

struct Z8KeyPosition {
  int32_t x, y;
};

// The origins in keyboard order: C upper, C lower, C sharp, D upper, D lower, D sharp, E upper,
// E lower, F upper, F lower, F sharp, G upper, G lower, G sharp, A upper, A lower, A sharp,
// B upper, B lower.
extern const Z8KeyPosition kKeyPositions[19];

// Index into kKeyPositions of a part; -1 for the lower part of a black key.
int32_t KeyPositionIndex(int32_t pitchClass, bool upper);

// Bitmap of the upper part of each pitch class (the whole key of a black one) and of the lower
// part of each white one (0 for black keys).
extern const int32_t kKeyUpperBitmap[12];
extern const int32_t kKeyLowerBitmap[12];

// The single view of the top C (note 96), the full height of the keyboard.
constexpr Z8KeyPosition kTopKeyPosition = {732, 246};
constexpr int32_t kTopKeyBitmap = 10027;

inline bool IsBlackKey(int32_t pitchClass) {
  return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 ||
         pitchClass == 10;
}
