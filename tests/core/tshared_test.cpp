// Observers and shared values: notification order, skipping the requester, detaching during a
// notification, range messages and settings round trips.
#include "core/tshared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "byte_stream.h"
#include "core/registry.h"
#include "platform/settings_store.h"

namespace {

std::string gLog;

class TWatcher : public TNotified {
 public:
  explicit TWatcher(char n) : name(n) {}
  void Changed() {
    gLog += name;
    if (onChange) onChange(this);
  }
  char name;
  void (*onChange)(TWatcher*) = nullptr;
  TShared* value = nullptr;
};

std::string S(const TStr& s) {
  return s.GetPtr();
}

}  // namespace

class Shared : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    RegistryOpen("Zel-88");
  }
  platform::MemorySettingsStore store;
  TSharedStr value{"Name"};
  TWatcher a{'a'}, b{'b'}, c{'c'};
};

TEST_F(Shared, SetNotifiesInOrderAndSkipsTheRequesterOnly) {
  a.Listen(&value, &TWatcher::Changed, "", false);
  b.Listen(&value, &TWatcher::Changed, "", false);
  c.Listen(&value, &TWatcher::Changed, "", false);
  b.Listen(&value, &TWatcher::Changed, "", false);
  value.Set("x", &b);
  EXPECT_EQ(gLog, "ac");
  gLog.clear();
  value.Set("x", nullptr);  // unchanged text still notifies
  EXPECT_EQ(gLog, "abcb");
  EXPECT_EQ(value.GetCurrent(), nullptr);
}

TEST_F(Shared, ListenNowNotifiesAtOnce) {
  a.Listen(&value, &TWatcher::Changed, "", true);
  EXPECT_EQ(gLog, "a");
}

TEST_F(Shared, ASetStringReadsBack) {
  value.Set("hello", nullptr);
  EXPECT_EQ(S(value.Get()), "hello");
  const TReadStr& reader = value;
  EXPECT_EQ(S(reader.Get()), "hello");
  ByteStream out;
  out << value;
  ByteStream expected;
  expected << TStr("hello");
  EXPECT_EQ(out.bytes, expected.bytes);
}

TEST_F(Shared, SlotsMayDetachThemselvesDuringANotification) {
  a.Listen(&value, &TWatcher::Changed, "", false);
  b.Listen(&value, &TWatcher::Changed, "", false);
  c.Listen(&value, &TWatcher::Changed, "", false);
  a.value = &value;
  a.onChange = [](TWatcher* self) { self->Detach(self->value); };
  value.Set("1", nullptr);
  EXPECT_EQ(gLog, "abc");
  EXPECT_EQ(value.GetSlots().Count(), 2);
}

TEST_F(Shared, ASlotMayRemoveTheNextSlotAndSubscribe) {
  static TWatcher* victim = nullptr;
  victim = &c;
  b.Listen(&value, &TWatcher::Changed, "", false);
  c.Listen(&value, &TWatcher::Changed, "", false);
  b.value = &value;
  b.onChange = [](TWatcher* self) {
    self->onChange = nullptr;
    self->Listen(self->value, &TWatcher::Changed, "", false);
    victim->Detach(self->value);  // the slot the walk would visit next
  };
  value.Set("2", nullptr);
  EXPECT_EQ(gLog, "bb");  // c went before its turn; b's new slot is visited in its place
  EXPECT_EQ(value.GetSlots().Count(), 2);
}

TEST_F(Shared, DetachRemovesTheFirstSlotOnly) {
  c.Detach(&value);  // not subscribed: nothing happens
  a.Listen(&value, &TWatcher::Changed, "first", false);
  a.Listen(&value, &TWatcher::Changed, "second", false);
  a.Detach(&value);
  ASSERT_EQ(value.GetSlots().Count(), 1);
  EXPECT_EQ(S(static_cast<TNotified::TSlot*>(value.GetSlots().First())->GetName()), "second");
}

TEST_F(Shared, DestroyingAValueDestroysItsSlotsAndLeavesTheObservers) {
  auto* other = new TSharedStr("Other");
  a.Listen(other, &TWatcher::Changed, "", false);
  b.Listen(other, &TWatcher::Changed, "", false);
  c.Listen(other, &TWatcher::Changed, "", false);
  other->Destroy();
  EXPECT_EQ(a.name, 'a');
  EXPECT_EQ(c.name, 'c');
}

TEST_F(Shared, RangeMessagesNameTheRequester) {
  TSharedCnt count(0, 10, "Voices");
  a.Listen(&count, &TWatcher::Changed, "Poly", false);
  b.Listen(&count, &TWatcher::Changed, "", false);
  for (int32_t v : {0, 10}) EXPECT_TRUE(count.IsValid(v));
  for (int32_t v : {-1, 11}) EXPECT_FALSE(count.IsValid(v));
  struct {
    TNotified* requester;
    const char* text;
  } cases[] = {{&a, "The value of 'Poly' must be between 0 and 10."},
               {&b, "The value of 'Voices' must be between 0 and 10."},
               {&c, "The value of 'Voices' must be between 0 and 10."},
               {nullptr, "The value of 'Voices' must be between 0 and 10."}};
  for (auto& k : cases) EXPECT_EQ(S(count.GetRangeMessage(k.requester).GetText()), k.text);
  TSharedReal real(0.5f, 2.0f, "Gain");
  EXPECT_EQ(S(real.GetRangeMessage(nullptr).GetText()),
            "The value of 'Gain' must be between 0.5 and 2.");
  for (float v : {0.5f, 2.0f}) EXPECT_TRUE(real.IsValid(v));
  for (float v : {0.49f, 2.01f, NAN}) EXPECT_FALSE(real.IsValid(v));
  TSharedCnt big(0, 10000000, "Big");
  EXPECT_EQ(S(big.GetRangeMessage(nullptr).GetText()),
            "The value of 'Big' must be between 0 and 1E+07.");
  TSharedPnt pnt("P");
  EXPECT_TRUE(pnt.GetRangeMessage(nullptr).GetText().IsEmpty());
  a.Detach(&count);
  b.Detach(&count);
}

TEST_F(Shared, LoadWithoutAStoredValueSetsTheDefaultAndNotifies) {
  TSharedCnt count(0, 10, "Voices");
  a.Listen(&count, &TWatcher::Changed, "", false);
  b.Listen(&count, &TWatcher::Changed, "", false);
  count.Load(5);
  EXPECT_EQ(count.Get(), 5);
  EXPECT_EQ(gLog, "ab");
  a.Detach(&count);
  b.Detach(&count);
}

TEST_F(Shared, SettingsRoundTrips) {
  TSharedBoolean flag("Flag");
  TSharedStr text("Text");
  TSharedCnt count(-5, 5, "Count");
  TSharedReal real(0, 1, "Real");
  TSharedPnt pnt("Pos");
  TSharedArea area("Win");
  flag.Load(true);
  text.Set("abc", nullptr);
  count.Load(-3);
  real.Load(0.1f);
  pnt.Load({1, 2});
  area.Load({1, 2, 3, 4});
  flag.Save();
  text.Save();
  count.Save();
  real.Save();
  pnt.Save();
  area.Save();
  float tenth = 0.1f;
  int32_t bits;
  std::memcpy(&bits, &tenth, 4);
  EXPECT_EQ(RegistryReadLong("Real", 0), bits);  // the real is kept as its bit pattern
  EXPECT_EQ(RegistryReadLong("Flag", 0), 1);
  EXPECT_EQ(RegistryReadPnt("Pos", {}), (TPnt{1, 2}));
  TSharedBoolean flag2("Flag");
  TSharedStr text2("Text");
  TSharedCnt count2(-5, 5, "Count");
  TSharedReal real2(0, 1, "Real");
  TSharedPnt pnt2("Pos");
  TSharedArea area2("Win");
  flag2.Load(false);
  text2.Load("");
  count2.Load(0);
  real2.Load(0);
  pnt2.Load({});
  area2.Load({});
  EXPECT_TRUE(flag2.Get());
  EXPECT_EQ(S(text2.Get()), "abc");
  EXPECT_EQ(count2.Get(), -3);
  EXPECT_EQ(real2.Get(), 0.1f);
  EXPECT_EQ(pnt2.Get(), (TPnt{1, 2}));
  EXPECT_EQ(area2.Get(), (TArea{1, 2, 3, 4}));
}
