/*
 * Pins down the results of small helpers for tick counts, big-endian numbers, byte streams and
 * text, mostly through tables of inputs and expected outputs. Some helpers change their arguments:
 * taking a field shortens the value, and joining header lines moves an index. The calls in those
 * tests therefore build on one another and must keep their order. Time comes from a virtual clock,
 * so the wrap of the 32-bit counter can be reached at once.
 */
#include "net/helpers.h"

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

namespace net {
namespace {

TEST(NetTicks, TickSpanCountsForwardAcrossTheWrapAndGivesTheDistanceOfABackwardStep) {
  struct Case {
    Cardinal Old, New, Span;
  };
  // From 0xFFFFFF00 it is 256 ticks to the wrap and 256 more to the new value, 512 in all. A fall
  // from 100 to 50 is no wrap and gives 50 instead of a span near 2^32. The pair starting at
  // 0x7FFFFFFF shows that a drop from just below the top half still counts as a step back.
  const Case cases[] = {
      {5, 5, 0},
      {100, 250, 150},
      {0xFFFFFF00u, 256, 512},  // wrap from the top half into the bottom half
      {0xFFFFFFFFu, 0, 1},
      {100, 50, 50},                   // a real step back
      {0x80000010u, 0x80000000u, 16},  // a step back inside the top half
      {0x7FFFFFFFu, 0x00000000u, 0x7FFFFFFFu},
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(TickSpan(c.Old, c.New), c.Span) << c.Old << " -> " << c.New;
}

TEST(NetTicks, TickCountMsFollowsTheClockModulo2To32) {
  rtl::VirtualClock clock;
  rtl::ScopedClock scope(clock);
  // Ten milliseconds before 2^32 the low 32 bits are 0xFFFFFFF6. After 25 more the count has
  // wrapped to 15, and the span is 10 + 15.
  clock.SetMonotonicMs((rtl::UInt64(1) << 32) - 10);
  const Cardinal before = TickCountMs();
  EXPECT_EQ(before, 0xFFFFFFF6u);
  clock.Advance(25);
  const Cardinal after = TickCountMs();
  EXPECT_EQ(after, 15u);
  EXPECT_EQ(TickSpan(before, after), 25u);
}

TEST(NetBytes, PacksBigEndian) {
  EXPECT_EQ(PackWordBE(0x1234), std::string("\x12\x34", 2));
  EXPECT_EQ(PackLongBE(0x01020304u), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(PackLongBE(0), std::string(4, '\0'));
  EXPECT_EQ(SwapLongBytes(0x01020304u), 0x04030201u);
}

// The index counts from 1. A position without two bytes gives 0, which a caller cannot tell from a
// stored zero.
TEST(NetBytes, UnpackWordBENeedsTwoBytesFromIndex) {
  const std::string data("\x12\x34\xFF", 3);
  EXPECT_EQ(UnpackWordBE(data, 1), 0x1234);
  EXPECT_EQ(UnpackWordBE(data, 2), 0x34FF);
  EXPECT_EQ(UnpackWordBE(data, 3), 0);  // the last byte alone
  EXPECT_EQ(UnpackWordBE(data, 4), 0);
  EXPECT_EQ(UnpackWordBE(data, 0), 0);
  EXPECT_EQ(UnpackWordBE(std::string(), 1), 0);
}

TEST(NetBytes, ReadsAndWritesByteStringsAtTheStreamPosition) {
  auto stream = rtl::MakeOwned<rtl::TMemoryStream>();
  WriteBytesToStream(stream.get(), std::string("ab\0cd", 5));
  WriteBytesToStream(stream.get(), "");
  EXPECT_EQ(stream->Size(), 5);
  stream->SetPosition(1);
  EXPECT_EQ(ReadBytesFromStream(stream.get(), 3), std::string("b\0c", 3));
  EXPECT_EQ(ReadBytesFromStream(stream.get(), 10), "d");  // only what is left
  EXPECT_EQ(ReadBytesFromStream(stream.get(), 10), "");
  EXPECT_EQ(ReadBytesFromStream(stream.get(), -1), "");
}

// Without a delimiter both functions return the whole text, so the result of TextAfter alone does
// not show whether one was found.
TEST(NetText, SplitsAtTheFirstDelimiter) {
  EXPECT_EQ(TextBefore(std::string("a:b:c"), ":"), "a");
  EXPECT_EQ(TextAfter(std::string("a:b:c"), ":"), "b:c");
  EXPECT_EQ(TextBefore(std::string("abc"), ":"), "abc");
  EXPECT_EQ(TextAfter(std::string("abc"), ":"), "abc");
  EXPECT_EQ(TextAfter(std::string("a::b"), "::"), "b");
  EXPECT_EQ(TextBefore(String(u"ä=ö"), u"="), u"ä");
  EXPECT_EQ(TextAfter(String(u"ä=ö"), u"="), u"ö");
}

TEST(NetText, TakeFieldConsumesTheValue) {
  std::string value = "a.b.c";
  EXPECT_EQ(TakeField(value, "."), "a");
  EXPECT_EQ(value, "b.c");
  EXPECT_EQ(TakeField(value, "."), "b");
  EXPECT_EQ(TakeField(value, "."), "c");
  EXPECT_EQ(value, "");  // no delimiter left: the rest is taken whole
  EXPECT_EQ(TakeField(value, "."), "");

  String wide = u" 1 : 2 :3 ";
  EXPECT_EQ(TakeTrimmedField(wide, u":"), u"1");
  // The remainder is trimmed as well as the field, so the space after the first colon is gone.
  EXPECT_EQ(wide, u"2 :3");
  EXPECT_EQ(TakeTrimmedField(wide, u":"), u"2");
  EXPECT_EQ(TakeTrimmedField(wide, u":"), u"3");
  EXPECT_EQ(wide, u"");
}

TEST(NetText, TrimSpacesRemovesOnlyTheSpaceCharacter) {
  EXPECT_EQ(TrimSpaces(std::string("  a b  ")), "a b");
  EXPECT_EQ(TrimSpaces(std::string("\ta\t")), "\ta\t");
  EXPECT_EQ(TrimSpaces(std::string("   ")), "");
  EXPECT_EQ(TrimSpaces(String(u" x ")), u"x");
}

TEST(NetText, CountsCharacters) {
  EXPECT_EQ(CountChar(std::string("a:b::c"), ':'), 3);
  EXPECT_EQ(CountChar(String(u"::1"), u':'), 2);
  EXPECT_EQ(CountChar(std::string(), ':'), 0);
}

TEST(NetText, SubstituteAllReplacesLeftToRightWithoutOverlap) {
  struct Case {
    const char *Value, *Search, *Replace, *Result;
  };
  // Replaced text is not searched again: "aaaa" becomes "aa", not "a", and "." can turn into ".."
  // without end trouble. An empty search text leaves the value as it is.
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"}, {"aaa", "aa", "b", "ba"},  {"aaaa", "aa", "a", "aa"}, {"abc", "", "x", "abc"},
      {"", "a", "b", ""},           {"abcabc", "abc", "", ""}, {"x", "xy", "z", "x"},     {"a.b", ".", "..", "a..b"},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituteAll(c.Value, c.Search, c.Replace), c.Result) << c.Value;
}

TEST(NetText, FindLineBreakReportsThePositionAndTheTerminator) {
  struct Case {
    const char* Value;
    Integer Position;
    const char* Terminator;
  };
  // Positions count from 1, and -1 means no break, with the terminator emptied. Both two-character
  // orders count as one break, while "\r\r\n" yields a single "\r" because the next character is
  // another "\r".
  const Case cases[] = {
      {"a\n\rb", 2, "\n\r"}, {"a\r\nb", 2, "\r\n"}, {"ab\rc", 3, "\r"}, {"ab\n", 3, "\n"},
      {"\r\r\n", 1, "\r"},   {"\n\n", 1, "\n"},     {"abc", -1, ""},    {"", -1, ""},
  };
  for (const auto& c : cases) {
    std::string terminator = "stale";
    EXPECT_EQ(FindLineBreak(c.Value, terminator), c.Position) << c.Value;
    EXPECT_EQ(terminator, c.Terminator) << c.Value;
  }
}

TEST(NetText, JoinHeaderLineAppendsContinuationLines) {
  const std::vector<std::string> lines = {"X: 1", "\t2", "", "Y: a", " \"b\" ", ":c", "=d", "Z: e ", "  f"};
  Integer index = 0;
  EXPECT_EQ(JoinHeaderLine(lines, index), "X: 1 2");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(JoinHeaderLine(lines, index), "");  // an empty line takes nothing after it
  EXPECT_EQ(index, 3);
  // Lines opening with a space, ":" or "=" are joined on, each trimmed and set off by one space;
  // the index goes from 3 past four lines to 7.
  EXPECT_EQ(JoinHeaderLine(lines, index), "Y: a \"b\" :c =d");
  EXPECT_EQ(index, 7);
  // The list's last line is never a continuation.
  EXPECT_EQ(JoinHeaderLine(lines, index), "Z: e");
  EXPECT_EQ(index, 8);
  EXPECT_EQ(JoinHeaderLine(lines, index), "  f");  // only the right side is trimmed
  EXPECT_EQ(index, 9);
  // At the end the result is empty and the index stays put, so only the index tells the end from
  // an empty line.
  EXPECT_EQ(JoinHeaderLine(lines, index), "");
  EXPECT_EQ(index, 9);
}

TEST(NetText, JoinHeaderLineReadsAStringList) {
  auto list = rtl::MakeOwned<rtl::TStringList>();
  list->Add(u"Set-Cookie: a=1;");
  list->Add(u"  path=/");
  list->Add(u"Host: h");
  list->Add(u"");
  Integer index = 0;
  EXPECT_EQ(JoinHeaderLine(list.get(), index), u"Set-Cookie: a=1; path=/");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(JoinHeaderLine(list.get(), index), u"Host: h");
  EXPECT_EQ(index, 3);
}

}  // namespace
}  // namespace net
