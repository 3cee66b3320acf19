// The intrusive list: every operation against the links it leaves.
#include "core/tlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int gAlive = 0;

class TItem : public TLink {
 public:
  explicit TItem(char n) : name(n) { ++gAlive; }
  ~TItem() override { --gAlive; }
  char name;
};

// The names front to back, checked against the walk back to front and the count.
std::string Names(const TList& list) {
  std::string forward, backward;
  for (TLink* l = list.First(); l; l = l->Next()) forward += static_cast<TItem*>(l)->name;
  for (TLink* l = list.Last(); l; l = l->Prev())
    backward.insert(0, 1, static_cast<TItem*>(l)->name);
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<int32_t>(forward.size()), list.Count());
  EXPECT_EQ(list.IsEmpty(), forward.empty());
  if (list.First()) {
    EXPECT_FALSE(list.First()->HasPrev());
  }
  if (list.Last()) {
    EXPECT_EQ(list.Last()->Next(), nullptr);
  }
  return forward;
}

class ListOf {
 public:
  explicit ListOf(const std::string& names) {
    for (char c : names) {
      items.push_back(new TItem(c));
      list.InsertLast(items.back());
    }
  }
  ~ListOf() {
    list.RemoveAll();
    for (TItem* i : items) i->Destroy();
  }
  TItem* operator[](size_t i) { return items[i]; }
  TList list;
  std::vector<TItem*> items;
};

}  // namespace

TEST(TList, Operations) {
  struct Case {
    const char* what;
    std::string start;
    void (*act)(ListOf&);
    std::string expected;
  } cases[] = {
      {"insert first", "ab",
       [](ListOf& l) {
         l.list.Remove(l[1]);
         l.list.InsertFirst(l[1]);
       },
       "ba"},
      {"remove only", "a", [](ListOf& l) { l.list.Remove(l[0]); }, ""},
      {"remove first of three", "abc", [](ListOf& l) { l.list.Remove(l[0]); }, "bc"},
      {"remove middle", "abc", [](ListOf& l) { l.list.Remove(l[1]); }, "ac"},
      {"remove last of three", "abc", [](ListOf& l) { l.list.Remove(l[2]); }, "ab"},
      {"remove and next", "abc",
       [](ListOf& l) {
         TLink* it = l[0];
         l.list.RemoveAndNext(it);
       },
       "bc"},
      {"remove and prev", "abc",
       [](ListOf& l) {
         TLink* it = l[2];
         l.list.RemoveAndPrev(it);
       },
       "ab"},
      {"remove first", "abc", [](ListOf& l) { l.list.RemoveFirst(); }, "bc"},
      {"remove last", "abc", [](ListOf& l) { l.list.RemoveLast(); }, "ab"},
      {"remove first of empty", "", [](ListOf& l) { l.list.RemoveFirst(); }, ""},
      {"remove last of empty", "", [](ListOf& l) { l.list.RemoveLast(); }, ""},
      {"remove all", "abc", [](ListOf& l) { l.list.RemoveAll(); }, ""},
  };
  for (const Case& c : cases) {
    ListOf l(c.start);
    c.act(l);
    EXPECT_EQ(Names(l.list), c.expected) << c.what;
    for (TItem* i : l.items) {
      bool inList = false;
      for (TLink* e = l.list.First(); e; e = e->Next()) inList = inList || e == i;
      if (!inList) {
        EXPECT_FALSE(i->Next() || i->HasPrev()) << c.what << ": removed but linked";
      }
    }
  }
}

TEST(TList, RemovalsAnswerTheRemovedElement) {
  ListOf l("abc");
  TLink* it = l[1];
  EXPECT_EQ(l.list.RemoveAndNext(it), l[1]);
  EXPECT_EQ(it, l[2]);
  it = l[2];
  EXPECT_EQ(l.list.RemoveAndPrev(it), l[2]);
  EXPECT_EQ(it, l[0]);
  EXPECT_EQ(Names(l.list), "a");
  EXPECT_EQ(l.list.RemoveFirst(), l[0]);
  EXPECT_EQ(l.list.RemoveLast(), nullptr);
}

TEST(TList, SplicingWholeLists) {
  struct {
    std::string into, other;
    bool first;
    std::string expected;
  } cases[] = {{"ab", "", true, "ab"},    {"ab", "", false, "ab"},    {"", "xyz", true, "xyz"},
               {"", "xyz", false, "xyz"}, {"ab", "xy", true, "xyab"}, {"ab", "xy", false, "abxy"}};
  for (auto& c : cases) {
    ListOf into(c.into), other(c.other);
    if (c.first)
      into.list.InsertFirst(other.list);
    else
      into.list.InsertLast(other.list);
    EXPECT_EQ(Names(into.list), c.expected);
    EXPECT_EQ(Names(other.list), "");
    EXPECT_EQ(other.list.First(), nullptr);
    into.items.insert(into.items.end(), other.items.begin(), other.items.end());
    other.items.clear();
  }
}

TEST(TList, DeleteAllDestroysRemoveAllDoesNot) {
  gAlive = 0;
  TList list;
  for (char c : std::string("abc")) list.InsertLast(new TItem(c));
  TItem* kept = new TItem('k');
  list.InsertFirst(kept);
  list.Remove(kept);
  list.DeleteAll();
  EXPECT_EQ(gAlive, 1);
  EXPECT_TRUE(list.IsEmpty());
  list.InsertLast(kept);
  list.RemoveAll();
  EXPECT_EQ(gAlive, 1);
  EXPECT_FALSE(kept->Next() || kept->HasPrev());
  kept->Destroy();
}
