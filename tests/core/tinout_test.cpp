// The typed stream: byte orders, arrays, strings, and the read failure of short or refused data.
#include "core/tinout.h"

#include <gtest/gtest.h>

#include "byte_stream.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

std::string Counted(uint32_t count, const std::string& text) {
  std::string s(reinterpret_cast<const char*>(&count), 4);
  return s + text;
}

}  // namespace

TEST(TInOut, IntegerByteOrders) {
  struct {
    uint32_t swap;
    std::string bytes;
  } cases[] = {{0, Bytes({1, 0, 0, 0})}, {1, Bytes({0, 0, 0, 1})}, {2, Bytes({1, 0, 0, 0})}};
  for (auto& c : cases) {
    ByteStream s;
    s.SetSwapBytes(c.swap);
    s << int32_t{1};
    EXPECT_EQ(s.bytes, c.bytes) << c.swap;
    int32_t back = 0;
    s >> back;
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(s.ReadFailed());
  }
}

TEST(TInOut, RealsAreReversedAsBitPatterns) {
  ByteStream s;
  s.SetSwapBytes(1);
  s << 1.0f;
  EXPECT_EQ(s.bytes, Bytes({0x3F, 0x80, 0, 0}));
  float f = 0;
  s >> f;
  EXPECT_EQ(f, 1.0f);
}

TEST(TInOut, ArraysSwapACopyAndReadInPlace) {
  ByteStream s;
  s.SetSwapBytes(1);
  int32_t longs[2] = {1, 2};
  s.WriteLongs(longs, 2);
  EXPECT_EQ(longs[0], 1);
  EXPECT_EQ(longs[1], 2);
  EXPECT_EQ(s.bytes, Bytes({0, 0, 0, 1, 0, 0, 0, 2}));
  double d = 1.0;
  s.WriteDoubles(&d, 1);
  EXPECT_EQ(s.bytes.substr(8), Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  int32_t back[2];
  EXPECT_EQ(s.ReadLongs(back, 2), 2u);
  EXPECT_EQ(back[1], 2);
  double dback;
  EXPECT_EQ(s.ReadDoubles(&dback, 1), 1u);
  EXPECT_EQ(dback, 1.0);
}

TEST(TInOut, ShortArrayReadCountsWholeElementsAndIsDetectable) {
  ByteStream s(Bytes({1, 0, 2, 0, 3}));
  s.SetSwapBytes(1);
  int16_t shorts[3] = {0, 0, 0};
  EXPECT_EQ(s.ReadShorts(shorts, 3), 2u);
  EXPECT_EQ(shorts[0], 0x0100);
  EXPECT_EQ(shorts[1], 0x0200);
  EXPECT_TRUE(s.ReadFailed());
  s.ClearFailures();
  EXPECT_FALSE(s.ReadFailed());
}

TEST(TInOut, ShortScalarReadIsDetectable) {
  ByteStream s(Bytes({7, 0}));
  int32_t v = 0;
  s >> v;
  EXPECT_TRUE(s.ReadFailed());
  ByteStream whole(Bytes({7, 0, 0, 0}));
  whole >> v;
  EXPECT_FALSE(whole.ReadFailed());
  EXPECT_EQ(v, 7);
}

TEST(TInOut, Strings) {
  ByteStream empty;
  empty << TStr();
  EXPECT_EQ(empty.bytes, Bytes({0, 0, 0, 0}));
  TStr e("x");
  empty >> e;
  EXPECT_TRUE(e.IsEmpty());

  ByteStream swapped;
  swapped.SetSwapBytes(1);
  swapped << TStr("abc");
  EXPECT_EQ(swapped.bytes, Bytes({0, 0, 0, 3, 'a', 'b', 'c'}));
  TStr back;
  swapped >> back;
  EXPECT_STREQ(back.GetPtr(), "abc");

  std::string longest(TInOut::kMaxStringRead, 'q');
  ByteStream big;
  big << TStr(longest.c_str());
  big >> back;
  EXPECT_EQ(back.Length(), 9999);
  EXPECT_FALSE(big.ReadFailed());
}

TEST(TInOut, StringCountsTheBufferCantHoldAreRefused) {
  struct {
    const char* what;
    std::string data;
  } cases[] = {{"negative", Counted(0xFFFFFFFFu, "abc")},
               {"above 9999", Counted(10000, std::string(10000, 'a'))},
               {"huge", Counted(0x7FFFFFFF, "abc")},
               {"beyond the data", Counted(8, "abc")},
               {"no count", Bytes({3, 0})}};
  for (auto& c : cases) {
    ByteStream s(c.data);
    TStr target("kept");
    s >> target;
    EXPECT_TRUE(s.ReadFailed()) << c.what;
    EXPECT_STREQ(target.GetPtr(), "kept") << c.what;
  }
}

TEST(TInOut, MacFormatConvertsReadsOnly) {
  ByteStream s;
  s.SetMacFormat(1);
  s << TStr("a\nb\r\nc\x80\xA7");
  EXPECT_EQ(s.bytes.substr(4), "a\nb\r\nc\x80\xA7");
  TStr back;
  s >> back;
  EXPECT_STREQ(back.GetPtr(), "a\r\nb\r\r\nc\xC4\xDF");
  ByteStream plain(Counted(3, "a\nb"));
  plain >> back;
  EXPECT_STREQ(back.GetPtr(), "a\nb");
}

TEST(TInOut, RawTransfersAreNeverSwapped) {
  ByteStream s;
  s.SetSwapBytes(1);
  s.Write("\x01\x02", 2);
  s << 'c';
  EXPECT_EQ(s.bytes,
            "\x01\x02"
            "c");
  char buffer[3];
  EXPECT_EQ(s.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3),
            "\x01\x02"
            "c");
}
