// The key geometry table of the on-screen keyboard.
#include "editor/layout_keys.h"

const Z8KeyPosition kKeyPositions[19] = {
    {81, 246},  {81, 313},  {92, 246},  {104, 246}, {100, 313}, {114, 246}, {127, 246},
    {119, 313}, {137, 246}, {137, 313}, {148, 246}, {160, 246}, {156, 313}, {168, 246},
    {180, 246}, {175, 313}, {188, 246}, {201, 246}, {193, 313},
};

int32_t KeyPositionIndex(int32_t pitchClass, bool upper) {
  static const int32_t kUpper[12] = {0, 2, 3, 5, 6, 8, 10, 11, 13, 14, 16, 17};
  static const int32_t kLower[12] = {1, -1, 4, -1, 7, 9, -1, 12, -1, 15, -1, 18};
  if (pitchClass < 0 || pitchClass > 11) return -1;
  return upper ? kUpper[pitchClass] : kLower[pitchClass];
}

const int32_t kKeyUpperBitmap[12] = {10013, 10026, 10015, 10026, 10017, 10019,
                                     10026, 10021, 10026, 10025, 10026, 10023};
const int32_t kKeyLowerBitmap[12] = {10012, 0,     10014, 0,     10016, 10018,
                                     0,     10020, 0,     10024, 0,     10022};
