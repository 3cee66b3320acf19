// Checks the panel layout table: every parameter has one control, nothing overlaps, the small
// panel holds everything but the wheels and keys, and the MIDI numbers follow the controller
// function ranges.
#include <gtest/gtest.h>

#include <set>

#include "editor/layout.h"
#include "editor/layout_keys.h"

namespace {

// Treats rectangles as half-open: the strict comparisons let controls share an edge, so one at x
// 20 with width 24 does not overlap a neighbour that starts at 44.
bool Overlap(const Z8LayoutEntry& a, const Z8LayoutEntry& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(Layout, EveryTagOnceWithItsKind) {
  std::set<int32_t> tags;
  int knobs = 0, switches = 0;
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    // insert() returns false in second when the tag is already in the set, so a duplicate is
    // reported by its number.
    EXPECT_TRUE(tags.insert(e.tag).second) << "tag " << e.tag << " twice";
    if (e.tag < kNumParamControls) {
      if (e.kind == Z8ControlKind::kKnob) ++knobs;
      if (e.kind == Z8ControlKind::kSwitch) ++switches;
      EXPECT_EQ(e.bitmapId, e.kind == Z8ControlKind::kSwitch ? kBmpBlackSwitch
                            : (e.tag == 62 || e.tag == 63)   ? kBmpSilverKnob
                                                             : kBmpBlackKnob)
          << e.tag;
    }
  }
  // Together these account for the 64 tags 0 to 63.
  EXPECT_EQ(knobs, 37);
  EXPECT_EQ(switches, 27);
  // Tag 66 is the one gap. The loop finds missing tags, and the size after it finds stray ones
  // outside the slots: 0 to 87 without 66 makes 87.
  for (int32_t tag = 0; tag < kNumControlSlots; ++tag) {
    EXPECT_EQ(tags.count(tag), tag == 66 ? 0u : 1u) << tag;
  }
  EXPECT_EQ(tags.size(), 87u);
  // The lookup must give null for the gap, for one past the last tag and for a negative tag.
  EXPECT_EQ(LayoutForTag(66), nullptr);
  EXPECT_EQ(LayoutForTag(88), nullptr);
  EXPECT_EQ(LayoutForTag(-1), nullptr);
}

TEST(Layout, SpotPositions) {
  struct Case {
    int32_t tag, x, y, w, h, bitmap;
  } cases[] = {
      {0, 20, 24, 24, 22, kBmpBlackKnob},
      {31, 637, 108, 24, 22, kBmpBlackKnob},
      {63, 674, 150, 24, 22, kBmpSilverKnob},
      {29, 716, 72, 13, 17, kBmpBlackSwitch},
      {71, 172, 156, 13, 17, kBmpRecordSwitch},
      {81, 429, 156, 13, 17, kBmpGreySwitch},
      {67, 643, 156, 13, 17, kBmpGreySwitch},
      {82, 716, 156, 11, 11, kBmpLedOn},
      {68, 257, 115, 20, 14, kBmpDigits},
      {86, 247, 157, 30, 14, kBmpDigits},
      {85, 450, 156, 130, 14, 0},
      {87, 279, 157, 9, 14, 0},
      {83, 30, 200, 41, 31, kBmpMakerLogo},
      {84, 624, 200, 100, 23, kBmpProductLogo},
      {65, 27, 258, 10, 71, kBmpWheel},
      {64, 54, 258, 10, 71, kBmpWheel},
  };
  for (const Case& c : cases) {
    const Z8LayoutEntry* e = LayoutForTag(c.tag);
    // An assertion, because the lines below dereference e; a missing tag ends the whole test here.
    ASSERT_NE(e, nullptr) << c.tag;
    EXPECT_EQ(e->x, c.x) << c.tag;
    EXPECT_EQ(e->y, c.y) << c.tag;
    EXPECT_EQ(e->width, c.w) << c.tag;
    EXPECT_EQ(e->height, c.h) << c.tag;
    EXPECT_EQ(e->bitmapId, c.bitmap) << c.tag;
  }
}

TEST(Layout, NoOverlapAndSmallPanelHoldsAllButWheels) {
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& a = kZ8Layout[i];
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.width, kPanelWidth) << a.tag;
    const bool wheel = a.kind == Z8ControlKind::kWheel;
    // Comparing the two booleans checks both directions: a wheel must reach below the small panel
    // (258 + 71 = 329), and anything else must end within it (the logo at 200 + 31 = 231).
    EXPECT_EQ(wheel, a.y + a.height > kPanelHeightSmall) << a.tag;
    EXPECT_LE(a.y + a.height, kPanelHeightLarge) << a.tag;
    // Starting at i + 1 takes each pair once and never compares a control with itself, which would
    // count as an overlap.
    for (int32_t j = i + 1; j < kZ8LayoutCount; ++j) {
      EXPECT_FALSE(Overlap(a, kZ8Layout[j])) << a.tag << " and " << kZ8Layout[j].tag;
    }
  }
}

// Functions rise by one with the tag inside a range: tag 7 lies in the range from 5, so it expects
// 40 + 7 - 5 = 42. The ranges cover tags 0 to 65 without a gap. The last function, 128, lies just
// past the MIDI controller numbers 0 to 127.
TEST(Layout, ControllerFunctionRanges) {
  struct Range {
    int32_t firstTag, lastTag, firstFunction;
  } ranges[] = {{0, 4, 20},    {5, 13, 40},   {14, 17, 70}, {18, 21, 75}, {22, 25, 105},
                {26, 29, 110}, {30, 33, 115}, {34, 38, 25}, {39, 46, 50}, {47, 52, 34},
                {53, 53, 5},   {54, 54, 59},  {55, 58, 80}, {59, 61, 85}, {62, 62, 88},
                {63, 63, 7},   {64, 64, 1},   {65, 65, 128}};
  for (const Range& r : ranges) {
    for (int32_t tag = r.firstTag; tag <= r.lastTag; ++tag) {
      EXPECT_EQ(kEditorControllerFunction[tag], r.firstFunction + tag - r.firstTag) << tag;
    }
  }
}

TEST(LayoutKeys, OriginsAndParts) {
  int white = 0;
  for (int32_t pc = 0; pc < 12; ++pc) {
    const int32_t up = KeyPositionIndex(pc, true);
    const int32_t low = KeyPositionIndex(pc, false);
    // Must hold before the index is used on the table, since -1 stands for a part that does not
    // exist.
    ASSERT_GE(up, 0);
    EXPECT_EQ(kKeyPositions[up].y, 246);
    EXPECT_NE(kKeyUpperBitmap[pc], 0);
    if (IsBlackKey(pc)) {
      // A black key is a single piece: it has no lower position and no lower bitmap, and all black
      // keys share one upper bitmap.
      EXPECT_EQ(low, -1);
      EXPECT_EQ(kKeyUpperBitmap[pc], 10026);
      EXPECT_EQ(kKeyLowerBitmap[pc], 0);
    } else {
      ++white;
      ASSERT_GE(low, 0);
      EXPECT_EQ(kKeyPositions[low].y, 313);
      EXPECT_NE(kKeyLowerBitmap[pc], 0);
    }
  }
  // Guards the branch above: if IsBlackKey gave one answer for every note, one side would go
  // unchecked.
  EXPECT_EQ(white, 7);
  EXPECT_EQ(kKeyPositions[KeyPositionIndex(0, true)].x, 81);
  EXPECT_EQ(kKeyPositions[KeyPositionIndex(9, false)].x, 175);
  EXPECT_EQ(kKeyPositions[KeyPositionIndex(11, true)].x, 201);
  EXPECT_EQ(KeyPositionIndex(12, true), -1);
}

}  // namespace
