// Strings: queries, changes, formatting and parsing.
#include "core/tstr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/tmessage.h"
#include "platform/spawn.h"
#include "platform/temp_folder.h"

TEST(TStr, DefaultIsEmptyAndReadable) {
  TStr s;
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.GetPtr(), "");
}

TEST(TStr, Queries) {
  TStr abc("abc");
  EXPECT_STREQ(abc.Mid(2, 100).GetPtr(), "c");
  EXPECT_TRUE(abc.Mid(5, 2).IsEmpty());
  EXPECT_TRUE(abc.Mid(1, -3).IsEmpty());
  EXPECT_STREQ(abc.Mid(0, 2).GetPtr(), "ab");
  EXPECT_EQ(TStr("a/b/c").FindChar('/', 0), 3);
  EXPECT_EQ(TStr("a/b/c").FindChar('/', 1), 1);
  EXPECT_EQ(TStr("a/b/c").FindChar('x', 1), -1);
  EXPECT_EQ(TStr("abcdcd").Find("cd"), 2);
  EXPECT_EQ(TStr("abc").Find("x"), -1);
  EXPECT_FALSE(TStr("abc") == TStr("ABC"));
  EXPECT_TRUE(TStr("abc") != TStr("ab"));
}

TEST(TStr, AssignmentCopiesBeforeItFrees) {
  TStr s("some text that lives on the heap");
  const TStr& same = s;
  s = same;
  EXPECT_STREQ(s.GetPtr(), "some text that lives on the heap");
  s = s.GetPtr() + 5;  // a tail of the string's own text
  EXPECT_STREQ(s.GetPtr(), "text that lives on the heap");
  s.Assign(s.GetPtr(), 5);
  EXPECT_STREQ(s.GetPtr(), "text");
  EXPECT_EQ(s.Length(), 4);
  s.Append(s);
  EXPECT_STREQ(s.GetPtr(), "texttext");
}

TEST(TStr, LongResultsAreNotCut) {
  std::string big(10000, 'x');
  TStr s;
  s.Printf("%s-%d", big.c_str(), 7);
  EXPECT_EQ(s.Length(), 10002);
  EXPECT_EQ(Format("%s", big.c_str()).Length(), 10000);
  TStr whole(big.c_str());
  EXPECT_EQ(whole.Mid(1, 9000).Length(), 9000);
}

TEST(TStr, ReplaceAll) {
  TStr two("a\nb\n");
  TStr::ReplaceAll(two, "\n", "\r\n");
  EXPECT_STREQ(two.GetPtr(), "a\r\nb\r\n");
  TStr none("ab");
  TStr::ReplaceAll(none, "\n", "\r\n");
  EXPECT_STREQ(none.GetPtr(), "ab");
  TStr grow("xx");
  TStr::ReplaceAll(grow, "x", "xx");  // the inserted text is never searched again
  EXPECT_STREQ(grow.GetPtr(), "xxxx");
  std::string big(6000, '\n');
  TStr many(big.c_str());
  TStr::ReplaceAll(many, "\n", "\r\n");
  EXPECT_EQ(many.Length(), 12000);
}

TEST(TStr, TakeLineAndCountLines) {
  TStr s("hello world again\nx");
  EXPECT_STREQ(s.TakeLine(10).GetPtr(), "hello");
  EXPECT_STREQ(s.GetPtr(), "world again\nx");
  TStr n("abcdefghijkl");
  EXPECT_STREQ(n.TakeLine(5).GetPtr(), "abcde");
  EXPECT_STREQ(n.GetPtr(), "fghijkl");
  TStr exact("abcde\nf");
  EXPECT_STREQ(exact.TakeLine(5).GetPtr(), "abcde");
  EXPECT_STREQ(exact.GetPtr(), "f");
  TStr all("abc");
  EXPECT_STREQ(all.TakeLine(0).GetPtr(), "abc");
  EXPECT_TRUE(all.IsEmpty());
  struct {
    const char* text;
    int32_t lines;
  } cases[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"\n\n", 2}, {"a\nb", 2}};
  for (auto& c : cases) EXPECT_EQ(TStr(c.text).CountLines(), c.lines) << c.text;
}

TEST(TStr, PadRemoveLower) {
  TStr a("42");
  a.Pad(5, '0', 1);
  EXPECT_STREQ(a.GetPtr(), "00042");
  TStr b("42");
  b.Pad(5, ' ', 0);
  EXPECT_STREQ(b.GetPtr(), "42   ");
  TStr c("42");
  c.Pad(1, '0', 1);
  EXPECT_STREQ(c.GetPtr(), "42");
  TStr h("hello");
  h.Remove('l');
  EXPECT_STREQ(h.GetPtr(), "heo");
  EXPECT_EQ(h.Length(), 3);
  TStr mixed("AbZ\xC4\xD6-");
  mixed.ToLower();
  EXPECT_STREQ(mixed.GetPtr(), "abz\xC4\xD6-");
}

TEST(TStr, SetReal) {
  struct {
    float v;
    int32_t width;
    const char* text;
  } cases[] = {{0.0005f, 4, "0"},      {12345.0f, 4, ">>"},  {-10000.0f, 4, "<<"},
               {0.5f, 4, "0.5"},       {-0.05f, 4, "-0.05"}, {123.456f, 4, "123.5"},
               {12345.6f, 5, "12346"}, {0.00005f, 5, "0"},   {0.005f, 4, "0.005"},
               {0.5f, 5, "0.5"},       {-100000.0f, 5, "<<"}};
  for (auto& c : cases) {
    TStr s;
    s.SetReal(c.v, c.width);
    EXPECT_STREQ(s.GetPtr(), c.text) << c.v << " width " << c.width;
  }
}

TEST(TStr, ToLengthPrefixed) {
  unsigned char out[257];
  std::string big(300, 'a');
  big[299] = 'z';
  TStr rest = TStr(big.c_str()).ToLengthPrefixed(out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[256], 0);
  EXPECT_EQ(rest.Length(), 45);
  EXPECT_EQ(rest.GetPtr()[44], 'z');
  EXPECT_TRUE(TStr("a\nb").ToLengthPrefixed(out).IsEmpty());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), std::string("\x03"
                                                                      "a\rb\0",
                                                                      5));
}

TEST(TStr, ParseHasThirtyTwoBitSemantics) {
  struct {
    const char* text;
    uint32_t u;
    int32_t l;
    const char* rest;
  } cases[] = {{"123abc", 123, 123, "abc"},
               {"-7 x", 4294967289u, -7, " x"},
               {"4294967295", 4294967295u, 2147483647, ""},
               {"4294967296", 4294967295u, 2147483647, ""},
               {"-2147483649", 2147483647u, -2147483647 - 1, ""},
               {"99999999999999999999", 4294967295u, 2147483647, ""},
               {"", 0, 0, ""}};
  for (auto& c : cases) {
    uint32_t u = 1;
    int32_t l = 1;
    EXPECT_STREQ(TStr(c.text).ParseULong(u).GetPtr(), c.rest) << c.text;
    TStr(c.text).ParseLong(l);
    EXPECT_EQ(u, c.u) << c.text;
    EXPECT_EQ(l, c.l) << c.text;
  }
  float f = 0;
  EXPECT_STREQ(TStr("2.5 rest").ParseReal(f).GetPtr(), " rest");
  EXPECT_EQ(f, 2.5f);
}

// Selects a locale with a decimal comma, compiling one into a scratch folder when none is
// installed; false when that can't be done.
bool SelectDecimalCommaLocale(const ScratchFolder& scratch) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  if (std::setlocale(LC_ALL, "German_Germany.1252")) return true;  // the Windows name
  auto made =
      platform::RunAndCapture({"localedef", "-i", "de_DE", "-f", "UTF-8", scratch / "de_DE.UTF-8"});
  if (!made) return false;
  setenv("LOCPATH", scratch.path.c_str(), 1);
  bool selected = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return selected;
}

TEST(TStr, FormattingAndParsingIgnoreTheHostLocale) {
  ScratchFolder scratch;
  if (!SelectDecimalCommaLocale(scratch)) GTEST_SKIP() << "no locale with a decimal comma";
  ASSERT_EQ(Format("%.1f", 0.5).Length(), 3);
  TStr s;
  s.SetReal(0.5f, 4);
  float f = 0;
  TStr rest = TStr("1.5x").ParseReal(f);
  TMessage m("$1");
  m.SetArg(1, 0.25f);
  TStr text = m.GetText();
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(s.GetPtr(), "0.5");
  EXPECT_EQ(f, 1.5f);
  EXPECT_STREQ(rest.GetPtr(), "x");
  EXPECT_STREQ(text.GetPtr(), "0.25");
}

TEST(TStr, NoteNameAndConcatenation) {
  EXPECT_STREQ(NoteName(60).GetPtr(), "C3");
  EXPECT_STREQ(NoteName(61).GetPtr(), "C#3");
  EXPECT_STREQ(NoteName(0).GetPtr(), "C-2");
  EXPECT_STREQ(NoteName(127).GetPtr(), "G8");
  EXPECT_STREQ((TStr("ab") + TStr("cd")).GetPtr(), "abcd");
}
