/*
 * Sends a component holding a list of lines through the streaming helpers and checks what is filed
 * and what comes back. HolderWith builds the holders, Stream turns one into bytes, optionally
 * against an ancestor, and ReadBack applies those bytes to a second holder whose lines are then
 * compared. The starting lines of that second holder matter, because they show whether reading
 * replaces, clears or leaves them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/rtl/streaming_fixtures.h"

namespace streaming_test {
namespace {

using rtl::Owned;

// A component whose only published property is a list of lines, as an edit's history or a
// combo box's items are.
class TLinesHolder : public rtl::TComponent {
  RTL_CLASS(TLinesHolder, rtl::TComponent)
  RTL_PUBLISHED(TLinesHolder, rtl::TComponent, RTL_PROP_READONLY(Lines))
 public:
  using TComponent::TComponent;
  rtl::TStringList* Lines() const { return FLines.get(); }

 private:
  // The property has no setter, so reading has to fill this list in place; the holder owns it and
  // Lines() only lends the pointer.
  Owned<rtl::TStringList> FLines = rtl::MakeOwned<rtl::TStringList>();
};

std::vector<String> LinesOf(rtl::TStrings* List) {
  std::vector<String> result;
  for (Integer i = 0; i < List->Count(); ++i) result.push_back(List->Strings(i));
  return result;
}

Owned<TLinesHolder> HolderWith(const std::vector<String>& Lines) {
  Owned<TLinesHolder> holder(rtl::Create<TLinesHolder>(nullptr));
  // The name becomes part of the text form, which one test expects to begin with "object Holder:
  // TLinesHolder".
  holder->SetName(u"Holder");
  for (const String& line : Lines) holder->Lines()->Add(line);
  return holder;
}

struct LinesCase {
  const char* Name;
  std::vector<String> Lines;
};

std::vector<String> ManyLines() {
  std::vector<String> lines;
  for (Integer i = 0; i < 1000; ++i) lines.push_back(u"line " + rtl::IntToStr(i));
  return lines;
}

TEST(StringListStreamingTest, TheLinesComeBackExactlyAndAnEmptyListFilesNothing) {
  const LinesCase cases[] = {
      {"empty", {}},
      {"one line", {u"only"}},
      {"empty lines kept in place", {u"", u"middle", u""}},
      {"non-ASCII and quotes", {u"Caf\u00e9 'x'", u"\u65e5\u672c\u8a9e", u"\U0001F600", u"a\r\nb"}},
      {"a lone surrogate", {String(1, u'\xD800')}},
      {"many lines", ManyLines()},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Owned<TLinesHolder> original = HolderWith(c.Lines);
    const std::string bytes = Stream(original.get());
    // No sample line contains the word "Strings", so finding it means the property itself was
    // filed.
    EXPECT_EQ(bytes.find("Strings") == std::string::npos, c.Lines.empty());

    Owned<TLinesHolder> read = HolderWith({});
    ReadBack(bytes, read.get());
    EXPECT_EQ(LinesOf(read->Lines()), c.Lines);
    // What was read files the same bytes again, and so does the text form of the lines.
    EXPECT_EQ(Stream(read.get()), bytes);
    EXPECT_EQ(ToBinary(ToText(bytes)), bytes);
  }
}

TEST(StringListStreamingTest, TheLinesAreAListOfTextsNamedThroughTheOwnersProperty) {
  Owned<TLinesHolder> holder = HolderWith({u"a", u""});
  const std::string bytes = Stream(holder.get());
  // Name, list begin, two UTF-8 texts with their 32-bit counts, list end, end of properties.
  const char expected[] =
      "\x0DLines.Strings\x01\x14\x01\x00\x00\x00"
      "a\x14\x00\x00\x00\x00\x00\x00";
  // The explicit length keeps the embedded zeros in the search, and the -1 drops the literal's own
  // terminator. The leading 0x0D is 13, the length of "Lines.Strings"; each 0x14 is followed by a
  // count, low byte first, so "a" has 01 00 00 00 and the empty text four zeros.
  EXPECT_NE(bytes.find(std::string(expected, sizeof expected - 1)), std::string::npos);
  EXPECT_EQ(ToText(bytes),
            "object Holder: TLinesHolder\n"
            "  Lines.Strings = (\n"
            "    'a'\n"
            "    '')\n"
            "end\n");
}

TEST(StringListStreamingTest, ReadingReplacesTheLinesInOneChange) {
  Owned<TLinesHolder> source = HolderWith({u"new 1", u"new 2"});
  Owned<TLinesHolder> target = HolderWith({u"old 1", u"old 2", u"old 3"});
  Integer changes = 0;
  // The handler is set after the three old lines are added, so only the reading is counted.
  target->Lines()->SetOnChange([&](rtl::TObject*) { ++changes; });
  ReadBack(Stream(source.get()), target.get());
  EXPECT_EQ(LinesOf(target->Lines()), (std::vector<String>{u"new 1", u"new 2"}));
  EXPECT_EQ(changes, 1);

  // A stream without the lines leaves them as they are.
  Owned<TLinesHolder> empty = HolderWith({});
  // An empty list files nothing when there is no ancestor, so this stream cannot clear the target.
  ReadBack(Stream(empty.get()), target.get());
  EXPECT_EQ(LinesOf(target->Lines()), (std::vector<String>{u"new 1", u"new 2"}));
}

TEST(StringListStreamingTest, AgainstAnAncestorTheLinesAreFiledOnlyWhenTheyDiffer) {
  Owned<TLinesHolder> ancestor = HolderWith({u"a", u"b"});
  Owned<TLinesHolder> same = HolderWith({u"a", u"b"});
  EXPECT_EQ(Stream(same.get(), ancestor.get()).find("Strings"), std::string::npos);

  // An emptied list differs from its ancestor's and is filed as an empty list.
  const std::vector<std::vector<String>> differing = {{u"a"}, {u"b", u"a"}, {u"a", u"B"}, {}};
  // The cases are a missing line, a changed order, a difference in case alone, and no lines at
  // all.
  for (const std::vector<String>& lines : differing) {
    Owned<TLinesHolder> descendant = HolderWith(lines);
    const std::string bytes = Stream(descendant.get(), ancestor.get());
    EXPECT_NE(bytes.find("Lines.Strings"), std::string::npos);
    // Reading starts from the ancestor's lines, so the empty case passes only if the stream itself
    // clears them.
    Owned<TLinesHolder> read = HolderWith({u"a", u"b"});
    ReadBack(bytes, read.get());
    EXPECT_EQ(LinesOf(read->Lines()), lines);
  }
}

}  // namespace
}  // namespace streaming_test
