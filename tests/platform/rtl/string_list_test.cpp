/*
 * Exercises TStringList as a name and value table, as delimited text, as a sorted or observed
 * list, as an owner of objects and as a file. Most tests fill a list with MakeList, perform an
 * operation and compare the whole content through LinesOf, so misplaced or surplus lines show up
 * too. Failures go through ErrorText, which turns the exception into a comparable string. Sorting,
 * delimiters, encoding and update nesting are state kept in the list, so within a test the order
 * of the calls matters.
 */
#include "platform/rtl/string_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracked_object.h"

namespace {

using rtl::Integer;
using rtl::String;
using rtl::TStringList;
using Lines = std::vector<String>;

rtl::Owned<TStringList> MakeList(const Lines& lines = {}) {
  rtl::Owned<TStringList> list(rtl::Create<TStringList>());
  for (const String& s : lines) list->Add(s);
  return list;
}

Lines LinesOf(const rtl::TStrings& list) {
  Lines result;
  for (Integer i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// Test messages as UTF-8.
std::string Narrow(const String& S) {
  rtl::TBytes bytes = rtl::TEncoding::Default()->GetBytes(S);
  return std::string(bytes.begin(), bytes.end());
}

// Joins class name and message so that one comparison checks both. Only rtl::Exception is caught,
// so anything else escapes and fails the test; an action that raises nothing gives a marker no
// real error matches.
String ErrorText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::Exception& e) {
    return e.ClassName() + u": " + e.Message();
  }
  return u"<no error>";
}

// ---- Names and values -------------------------------------------------------------------

TEST(StringList, ValuesReadTheFirstLineWhoseNameMatchesIgnoringCase) {
  auto list = MakeList({u"plain line", u"Host=one", u"host=two", u"Url=a=b", u"Empty="});
  struct {
    String Name, Expected;
  } cases[] = {
      {u"HOST", u"one"}, {u"url", u"a=b"}, {u"Empty", u""}, {u"missing", u""}, {u"plain line", u""},
  };
  for (const auto& test : cases) EXPECT_EQ(list->Values(test.Name), test.Expected) << Narrow(test.Name);
  EXPECT_EQ(list->Names(1), u"Host");
  EXPECT_EQ(list->Names(0), u"");
  EXPECT_EQ(list->ValueFromIndex(3), u"a=b");
  EXPECT_EQ(list->ValueFromIndex(0), u"");
  EXPECT_EQ(list->IndexOfName(u"URL"), 3);
}

TEST(StringList, SettingValuesReplacesInPlaceAppendsOrDeletesOnEmpty) {
  struct {
    String Name, Value;
    Lines Expected;
  } cases[] = {
      {u"HOST", u"new", {u"a=1", u"HOST=new", u"b=2"}},
      {u"c", u"3", {u"a=1", u"host=x", u"b=2", u"c=3"}},
      {u"host", u"", {u"a=1", u"b=2"}},
      {u"missing", u"", {u"a=1", u"host=x", u"b=2"}},
  };
  // The list is rebuilt for each case. A match rewrites the whole line, so "host=x" set through
  // "HOST" also takes the new spelling of the name.
  for (const auto& test : cases) {
    auto list = MakeList({u"a=1", u"host=x", u"b=2"});
    list->SetValues(test.Name, test.Value);
    EXPECT_EQ(LinesOf(*list), test.Expected) << Narrow(test.Name);
  }
  auto list = MakeList({u"a:1"});
  list->SetNameValueSeparator(u':');
  list->SetValueFromIndex(0, u"2");
  // Index -1 appends a line with an empty name, hence ":3", while index 0 keeps its name and gets
  // the new value.
  list->SetValueFromIndex(-1, u"3");
  EXPECT_EQ(LinesOf(*list), (Lines{u"a:2", u":3"}));
}

// ---- Text --------------------------------------------------------------------------------

TEST(StringList, TextSplitsAtCrLfCrAndLfAndEndsEveryLineWithCrLf) {
  struct {
    String Text;
    Lines Expected;
  } cases[] = {
      {u"", {}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\nb\rc", {u"a", u"b", u"c"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\n\r\n", {u"a", u""}},
      {u"\r\n", {u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {String(u"x\0y\nz", 5), {String(u"x\0y", 3), u"z"}},
  };
  // Only CR followed by LF counts as one break: "a\n\rb" has two and gives an empty line between,
  // and in "a\r\r\nb" the first CR ends "a" while the CR LF pair ends an empty line. A break at
  // the very end closes the last line without starting another. The embedded zero is ordinary
  // text, which is why that case passes explicit lengths.
  for (const auto& test : cases) {
    auto list = MakeList({u"old"});
    list->SetText(test.Text);
    EXPECT_EQ(LinesOf(*list), test.Expected) << Narrow(test.Text);
  }
  EXPECT_EQ(MakeList({u"a", u"", u"b"})->Text(), u"a\r\n\r\nb\r\n");
  EXPECT_EQ(MakeList()->Text(), u"");
}

// ---- Comma and delimited text -------------------------------------------------------------

TEST(StringList, CommaTextQuotesWhatWouldNotReadBackAndRoundTrips) {
  struct {
    Lines Items;
    String Expected;
  } cases[] = {
      {{}, u""},
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"a,b"}, u"\"a,b\""},
      {{u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {{u"tab\there"}, u"\"tab\there\""},
      {{u""}, u"\"\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u"a", u""}, u"a,"},
      {{u"", u""}, u","},
      {{u"Ёлка", u"x=y"}, u"Ёлка,x=y"},
  };
  // A single empty line is written as a pair of quotes, because without them it would look like an
  // empty list. Among several items the commas already show it, so two empty lines become one
  // comma.
  for (const auto& test : cases) {
    auto list = MakeList(test.Items);
    EXPECT_EQ(list->CommaText(), test.Expected);
    auto back = MakeList({u"old"});
    // Starting from "old" shows that reading replaces the content, even when the text is empty.
    back->SetCommaText(list->CommaText());
    EXPECT_EQ(LinesOf(*back), test.Items) << Narrow(test.Expected);
  }
}

TEST(StringList, CommaTextSplitsAtUnquotedCommasAndBlanks) {
  struct {
    String Text;
    Lines Expected;
  } cases[] = {
      {u"a b,c", {u"a", u"b", u"c"}},
      {u"  a , b  ", {u"a", u"b"}},
      {u"\"a, b\" c", {u"a, b", u"c"}},
      {u"\"x\"\"y\",z", {u"x\"y", u"z"}},
      {u"\"open", {u"open"}},
      {u"a\"b", {u"a\"b"}},
      {u",a", {u"", u"a"}},
  };
  // Blanks beside a comma merge with it, so "  a , b  " gives two items and no empty ones. A quote
  // has its special meaning only at the start of an item, so a"b keeps it, and an unclosed quote
  // runs to the end of the text.
  for (const auto& test : cases) {
    auto list = MakeList();
    list->SetCommaText(test.Text);
    EXPECT_EQ(LinesOf(*list), test.Expected) << Narrow(test.Text);
  }
}

TEST(StringList, StrictDelimiterSplitsOnlyAtTheDelimiterAndKeepsBlanks) {
  auto list = MakeList();
  list->SetDelimiter(u';');
  // Without strict mode a blank splits just as the delimiter does, so this gives three items.
  list->SetDelimitedText(u"a b; c");
  EXPECT_EQ(LinesOf(*list), (Lines{u"a", u"b", u"c"}));
  list->SetStrictDelimiter(true);
  // In strict mode blanks belong to the items, so " c" keeps its leading one. Quotes still protect
  // a delimiter, and the final semicolon adds an empty last item.
  list->SetDelimitedText(u"a b; c;\"d;e\";");
  EXPECT_EQ(LinesOf(*list), (Lines{u"a b", u" c", u"d;e", u""}));
  // "a b" needs no quotes here, as a blank no longer separates; only the item holding the
  // delimiter is quoted.
  EXPECT_EQ(list->DelimitedText(), u"a b; c;\"d;e\";");
  // CommaText keeps its own rules whatever the delimiter settings.
  EXPECT_EQ(list->CommaText(), u"\"a b\",\" c\",d;e,");
}

// ---- Sorting, duplicates, case ------------------------------------------------------------

TEST(StringList, SortedListInsertsInOrderAndHandlesDuplicates) {
  auto list = MakeList();
  list->SetSorted(true);
  for (const char16_t* s : {u"pear", u"apple", u"fig"}) list->Add(s);
  EXPECT_EQ(LinesOf(*list), (Lines{u"apple", u"fig", u"pear"}));

  // Duplicates are judged by the list's own comparison, which ignores case here, so "FIG" matches
  // "fig".
  EXPECT_EQ(list->Add(u"FIG"), 1);  // dupIgnore: the index of the line already there
  EXPECT_EQ(list->Count(), 3);
  list->SetDuplicates(rtl::dupError);
  EXPECT_EQ(ErrorText([&] { list->Add(u"Pear"); }), u"EStringListError: String list does not allow duplicates");
  list->SetDuplicates(rtl::dupAccept);
  list->Add(u"fig");
  EXPECT_EQ(list->Count(), 4);

  Integer index = -1;
  // The list is now apple, fig, fig, pear. A failed Find still sets the index to where the text
  // would go, and "banana" belongs at 1.
  EXPECT_FALSE(list->Find(u"banana", index));
  EXPECT_EQ(index, 1);
  // Placing a line by position could break the sort order, so Insert and Move are refused while
  // the list is sorted.
  EXPECT_EQ(ErrorText([&] { list->Insert(0, u"x"); }), u"EStringListError: Operation not allowed on sorted list");
  EXPECT_EQ(ErrorText([&] { list->Move(0, 2); }), u"EStringListError: Operation not allowed on sorted list");
  EXPECT_EQ(list->Count(), 4);
}

TEST(StringList, DupErrorOnAnUnsortedListKeepsDuplicates) {
  auto list = MakeList();
  // The duplicates setting has no effect while the list is unsorted, so the second "a" is added
  // without an error.
  list->SetDuplicates(rtl::dupError);
  list->Add(u"a");
  list->Add(u"a");
  EXPECT_EQ(list->Count(), 2);
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitiveSortedOrNot) {
  for (bool sorted : {false, true}) {
    auto list = MakeList({u"beta", u"Alpha", u"ёж"});
    list->SetSorted(sorted);
    // Sorting moves "Alpha" from index 1 to index 0, ahead of "beta".
    EXPECT_EQ(list->IndexOf(u"ALPHA"), sorted ? 0 : 1);
    EXPECT_GE(list->IndexOf(u"Ёж"), 0);
    // The switch is made on a filled list, so in the sorted pass the search must still find
    // "Alpha" under the new comparison.
    list->SetCaseSensitive(true);
    EXPECT_EQ(list->IndexOf(u"ALPHA"), -1);
    EXPECT_EQ(list->IndexOf(u"Ёж"), -1);
    EXPECT_GE(list->IndexOf(u"Alpha"), 0);
  }
}

TEST(StringList, CustomSortIsTheOriginalUnstableQuickSort) {
  auto list = MakeList({u"3a", u"1a", u"2a", u"1b", u"3b", u"2b", u"1c", u"2c"});
  // Only the leading digit is compared, so lines sharing a digit are ties. The expected order of
  // those ties, 1b, 1c, 1a from an input of 1a, 1b, 1c, pins the algorithm itself; a stable sort
  // would fail here.
  list->CustomSort([](TStringList* l, Integer i, Integer j) -> Integer { return l->Strings(i)[0] - l->Strings(j)[0]; });
  EXPECT_EQ(LinesOf(*list), (Lines{u"1b", u"1c", u"1a", u"2b", u"2c", u"2a", u"3a", u"3b"}));
}

// ---- Change events -----------------------------------------------------------------------

TEST(StringList, ChangeEventsFireOnceAroundAnUpdateAndOnlyWhenSomethingChanged) {
  auto list = MakeList();
  int changing = 0, changed = 0;
  list->SetOnChanging([&](rtl::TObject*) { ++changing; });
  list->SetOnChange([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, list.get());
    ++changed;
  });

  list->Add(u"a");
  list->Add(u"b");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);

  // Updates nest: the inner EndUpdate reports nothing, and the outer one reports SetText and
  // Delete as a single change.
  list->BeginUpdate();
  list->BeginUpdate();
  list->SetText(u"x\r\ny\r\nz");
  list->Delete(0);
  list->EndUpdate();
  EXPECT_EQ(changed, 2);
  list->EndUpdate();
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);

  // A lookup alone raises neither event, so BeginUpdate itself does not fire OnChanging; that
  // waits for a real change.
  list->BeginUpdate();
  list->IndexOf(u"y");
  list->EndUpdate();
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
}

// ---- Objects --------------------------------------------------------------------------------

TEST(StringList, OwningListFreesTheObjectsItDeletesAndClears) {
  int freed = 0;
  {
    rtl::Owned<TStringList> list(rtl::Create<TStringList>(true));
    for (const char16_t* s : {u"a", u"b", u"c", u"d"}) list->AddObject(s, rtl::Create<TTracked>(freed));
    // Follows the object of "a": Move gives b, c, a, d and Exchange gives c, b, a, d, so it stays
    // at index 2 and nothing is freed. Delete(2) then frees it, and Clear frees the other three,
    // making 4.
    rtl::TObject* moved = list->Objects(0);
    list->Move(0, 2);
    list->Exchange(0, 1);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(list->IndexOfObject(moved), 2);
    list->Delete(2);
    EXPECT_EQ(freed, 1);
    list->Clear();
    EXPECT_EQ(freed, 4);
    // Left in the list on purpose, so that destroying the list has an object to free.
    list->AddObject(u"e", rtl::Create<TTracked>(freed));
  }
  EXPECT_EQ(freed, 5);

  {
    // An owning list on the stack must free its objects from its destructor as well.
    TStringList deleted_without_free(true);
    deleted_without_free.AddObject(u"f", rtl::Create<TTracked>(freed));
  }
  EXPECT_EQ(freed, 6);

  // This list is created without ownership, so neither Delete nor its destruction may free the
  // object; the test's own pointer still holds it and would free it a second time.
  rtl::Owned<TTracked> kept(rtl::Create<TTracked>(freed));
  {
    auto list = MakeList();
    list->AddObject(u"k", kept.get());
    list->Delete(0);
    list->AddObject(u"k", kept.get());
  }
  EXPECT_EQ(freed, 6);
}

TEST(StringList, AssignCopiesLinesObjectsAndSettingsAndRefusesOtherClasses) {
  // Declared before the object because the object's destruction still writes to this counter.
  int dummy = 0;
  rtl::Owned<TTracked> object(rtl::Create<TTracked>(dummy));
  auto source = MakeList({u"a", u"b"});
  source->SetObjects(1, object.get());
  source->SetDelimiter(u';');
  auto dest = MakeList({u"old"});
  dest->Assign(source.get());
  EXPECT_EQ(LinesOf(*dest), (Lines{u"a", u"b"}));
  EXPECT_EQ(dest->Objects(1), object.get());
  EXPECT_EQ(dest->Delimiter(), u';');
  EXPECT_TRUE(dest->Equals(source.get()));
  dest->Add(u"c");
  EXPECT_FALSE(dest->Equals(source.get()));
  rtl::Owned<rtl::TPersistent> other(rtl::Create<rtl::TPersistent>());
  // The message names both classes, the source first, and a plain TPersistent has no lines to
  // copy.
  EXPECT_EQ(ErrorText([&] { dest->Assign(other.get()); }),
            u"EConvertError: Cannot assign a TPersistent to a TStringList");
}

TEST(StringList, BadIndexRaisesStringListErrorWithTheIndex) {
  auto list = MakeList({u"a"});
  EXPECT_EQ(ErrorText([&] { list->Strings(1); }), u"EStringListError: List index out of bounds (1)");
  EXPECT_EQ(ErrorText([&] { list->Delete(-1); }), u"EStringListError: List index out of bounds (-1)");
  EXPECT_EQ(ErrorText([&] { list->Insert(2, u"x"); }), u"EStringListError: List index out of bounds (2)");
  // Move reports the bad target 1, as the source index 0 is valid.
  EXPECT_EQ(ErrorText([&] { list->Move(0, 1); }), u"EStringListError: List index out of bounds (1)");
  // None of the refused calls may have changed the list.
  EXPECT_EQ(LinesOf(*list), (Lines{u"a"}));
  list->Insert(0, u"top");
  EXPECT_EQ(LinesOf(*list), (Lines{u"top", u"a"}));
}

// ---- Files ----------------------------------------------------------------------------------

class StringListFiles : public testing::Test {
 protected:
  String PathOf(const char* name) const { return FDir.File(name); }
  void WriteBytes(const char* name, const std::string& bytes) const { FDir.Write(name, bytes); }
  std::string ReadBytes(const char* name) const { return FDir.Read(name); }

  // gtest builds a new fixture object for each test, so every test works in its own directory and
  // file names can repeat.
  TempDir FDir;
};

TEST_F(StringListFiles, LoadDetectsTheByteOrderMarkAndElseReadsAnsi) {
  using namespace std::string_literals;
  struct {
    std::string Bytes;
    rtl::TEncoding* Expected;
  } cases[] = {
      {"\xEF\xBB\xBF\xD0\x81\xD0\xB6\r\nb\r\n"s, rtl::TEncoding::UTF8()},
      {"\xFF\xFE\x01\x04\x36\x04\r\0\n\0b\0"s, rtl::TEncoding::Unicode()},
      {"\xD0\x81\xD0\xB6\nb"s, rtl::TEncoding::Default()},
  };
  // All three inputs spell the same two lines; they differ in encoding, in line breaks and in
  // whether the last line is ended. The s suffix keeps the zero bytes of the UTF-16 case.
  // Comparing the first line also shows that the mark is not left in the text.
  for (const auto& test : cases) {
    WriteBytes("in.txt", test.Bytes);
    auto list = MakeList();
    list->LoadFromFile(PathOf("in.txt"));
    EXPECT_EQ(LinesOf(*list), (Lines{u"Ёж", u"b"}));
    EXPECT_EQ(list->Encoding(), test.Expected);
  }
}

TEST_F(StringListFiles, SaveWritesAnsiWithoutMarkOrTheEncodingReadOrGiven) {
  auto list = MakeList({u"Ё", u"b"});
  // Nothing has been loaded yet, so the default encoding is used: "Ё" becomes the two bytes D0 81
  // and no mark is written.
  list->SaveToFile(PathOf("ansi.txt"));
  EXPECT_EQ(ReadBytes("ansi.txt"), "\xD0\x81\r\nb\r\n");

  using namespace std::string_literals;
  WriteBytes("wide.txt", "\xFF\xFE\x41\0"s);
  list->LoadFromFile(PathOf("wide.txt"));
  list->Add(u"B");
  // With no encoding given, the one found by the last load is used, so the file stays UTF-16 and
  // gets its mark again.
  list->SaveToFile(PathOf("wide.txt"));
  EXPECT_EQ(ReadBytes("wide.txt"),
            "\xFF\xFE"
            "A\0\r\0\n\0B\0\r\0\n\0"s);

  // An encoding passed in takes precedence over the remembered UTF-16.
  list->SaveToFile(PathOf("utf8.txt"), rtl::TEncoding::UTF8());
  EXPECT_EQ(ReadBytes("utf8.txt"),
            "\xEF\xBB\xBF"
            "A\r\nB\r\n");
  // Turning the mark off changes only the first three bytes; the text is still written as UTF-8.
  list->SetWriteBOM(false);
  list->SaveToFile(PathOf("utf8.txt"), rtl::TEncoding::UTF8());
  EXPECT_EQ(ReadBytes("utf8.txt"), "A\r\nB\r\n");
}

TEST_F(StringListFiles, LoadingAMissingFileRaisesTheOpenErrorAndKeepsTheLines) {
  auto list = MakeList({u"kept"});
  // The file has to be opened before the list is cleared, otherwise a failed load would lose the
  // lines.
  EXPECT_THROW(list->LoadFromFile(PathOf("missing.txt")), rtl::EFOpenError);
  EXPECT_EQ(LinesOf(*list), (Lines{u"kept"}));
}

}  // namespace
