// Filters: the expression language, its options, the record handler, and what a filtered
// dataset counts and numbers.

#include "platform/db/filter_expression.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// Checks filtering by putting a filter on a small in-memory people table and comparing the IDs
// that a walk from First to Eof still reaches. Filtered does this in one call and leaves the
// dataset filtered with its position moved, so later lines in a test build on that state. Where
// the state in between matters, tests call the setters directly, as with a bad text or a handler
// set before filtering is on. The last two tests use no fixture: one compares kept counts and
// record numbers with a fresh walk after pseudo-random changes, the other calls the pattern
// matcher alone.
class DataSetFilterTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    AddPeople({{1, u"Anna", u"Moscow"},
               {2, u"anton", u"Tver"},
               {3, u"Boris", u"Moscow"},
               {4, u"O'Hara", u"Dublin"},
               {5, u"Анна", u"Омск"}});
    // The sixth person has no name at all.
    DataSet->AddRecordData({6, rtl::Variant::Null(), u""});
    DataSet->Open();
  }
  std::vector<int> Filtered(const String& Text, TFilterOptions Options = {}) {
    // Filtering is off while text and options change, so the walk sees only the new pair. Options
    // are set on each call, so none carry over from the previous case.
    DataSet->SetFiltered(false);
    DataSet->SetFilter(Text);
    DataSet->SetFilterOptions(Options);
    DataSet->SetFiltered(true);
    return Ids();
  }
};

TEST_F(DataSetFilterTest, ExpressionsHideTheRightRows) {
  struct Case {
    const char16_t* Text;
    TFilterOptions Options;
    std::vector<int> Expected;
  };
  // Person 6 has a null name: it fails like 'A*' but passes both negated forms, and only "is null"
  // finds it, since "= null" accepts nobody. A trailing star makes = compare the beginning, so
  // 'Mo*' finds Moscow until foNoPartialCompare takes the star literally. A doubled quote stands
  // for one quote, and a blank text passes everyone.
  const Case cases[] = {
      {u"[Name] like 'An*'", {}, {1}},
      {u"[Name] like 'an*'", {foCaseInsensitive}, {1, 2}},
      {u"[Name] like '*o*'", {}, {2, 3}},
      {u"[Name] like 'O''Hara'", {}, {4}},
      {u"Name like 'а%а'", {foCaseInsensitive}, {5}},
      {u"[Name] like 'B_ris'", {}, {3}},
      {u"not [Name] like 'A*'", {}, {2, 3, 4, 5, 6}},
      {u"[Name] not like 'A*'", {}, {2, 3, 4, 5, 6}},
      {u"[City] = 'Moscow'", {}, {1, 3}},
      {u"[City] = 'MOSCOW'", {foCaseInsensitive}, {1, 3}},
      {u"[City] = 'Mo*'", {}, {1, 3}},
      {u"[City] = 'Mo*'", {foNoPartialCompare}, {}},
      {u"[City] <> 'Moscow'", {}, {2, 4, 5, 6}},
      {u"ID > 2 and ID <= 4", {}, {3, 4}},
      {u"ID < 2 or ID >= 6", {}, {1, 6}},
      {u"(ID = 1 or ID = 2) and not (City = 'Tver')", {}, {1}},
      {u"ID <> 3 and City = 'Moscow'", {}, {1}},
      {u"ID = -1 or ID = 1.0", {}, {1}},
      {u"Name is null", {}, {6}},
      {u"Name is not null and ID > 4", {}, {5}},
      {u"Name = null", {}, {}},
      {u"  ", {}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text));
    EXPECT_EQ(Filtered(c.Text, c.Options), c.Expected);
  }
}

TEST_F(DataSetFilterTest, TextsItCannotReadRaiseNamingTheText) {
  const char16_t* texts[] = {u"[Name] like", u"ID = = 2",  u"(ID = 1", u"[Name",
                             u"'open",       u"ID = 1 ID", u"ID # 2",  u"and"};
  for (const char16_t* text : texts) {
    SCOPED_TRACE(rtl::StringToUtf8(text));
    EXPECT_EQ(DatabaseErrorText([&] { Filtered(text); }), u"Invalid filter expression '" + String(text) + u"'");
  }
  // This text is well formed, so the error names the unknown field instead of the whole
  // expression.
  EXPECT_EQ(DatabaseErrorText([&] { Filtered(u"[Nope] = 1"); }), u"Field 'Nope' not found");
}

// Repeats Part Count times, joined by Glue.
String Repeated(const String& Part, int Count, const String& Glue = u"") {
  String text;
  // Glue goes only between parts: "ID = 0" twice with " or " gives "ID = 0 or ID = 0". A Count of
  // zero gives an empty text.
  for (int i = 0; i < Count; ++i) text += (i > 0 ? Glue : String()) + Part;
  return text;
}

TEST_F(DataSetFilterTest, DeepNestingRaisesWhileLongFlatChainsWork) {
  // All three are balanced and would be valid if shallower, so depth alone makes them raise.
  const String deep[] = {
      Repeated(u"(", 10000) + u"ID = 1" + Repeated(u")", 10000),
      Repeated(u"not ", 20000) + u"ID = 1",
      Repeated(u"not (", 5000) + u"ID = 1" + Repeated(u")", 5000),
  };
  for (const String& text : deep)
    EXPECT_EQ(DatabaseErrorText([&] { Filtered(text); }), u"Invalid filter expression '" + text + u"'");

  // ID > 0 holds for all six people, so the last term decides, and it is reached only if the whole
  // chain is read.
  EXPECT_EQ(Filtered(Repeated(u"ID > 0", 20000, u" and ") + u" and ID < 3"), (std::vector<int>{1, 2}));
  EXPECT_EQ(Filtered(Repeated(u"ID = 0", 20000, u" or ") + u" or ID = 4"), (std::vector<int>{4}));
  // Also pins precedence: if "or" bound tighter than "and", the leading ID = 0 would have to hold
  // and person 5 would be lost.
  EXPECT_EQ(Filtered(Repeated(u"ID = 0 and ID > 0", 10000, u" or ") + u" or ID = 5"), (std::vector<int>{5}));
  // Nesting as deep as people write it, and somewhat deeper, still reads.
  EXPECT_EQ(Filtered(Repeated(u"(not ", 50) + u"ID = 2" + Repeated(u")", 50)), (std::vector<int>{2}));
}

TEST_F(DataSetFilterTest, AFilterInErrorLeavesTheCurrentOneInPlace) {
  EXPECT_EQ(Filtered(u"ID > 4"), (std::vector<int>{5, 6}));
  // Called directly because Filtered would first switch filtering off, and the point is a failure
  // while a filter is active.
  EXPECT_THROW(DataSet->SetFilter(u"ID >"), EDatabaseError);
  EXPECT_EQ(DataSet->Filter(), u"ID > 4");
  EXPECT_EQ(Ids(), (std::vector<int>{5, 6}));
}

TEST_F(DataSetFilterTest, HandlerFiltersAndIsComparedByIdentity) {
  struct THolder {
    int Calls = 0;
    void EvenOnly(TDataSet* DataSet, bool& Accept) {
      ++Calls;
      Accept = DataSet->FieldByName(u"ID")->AsInteger() % 2 == 0;
    }
  } holder;
  const TFilterRecordEvent handler(&holder, &THolder::EvenOnly);
  DataSet->SetOnFilterRecord(handler);
  // A second event built from the same object and method compares equal to the first.
  EXPECT_TRUE(DataSet->OnFilterRecord() == TFilterRecordEvent(&holder, &THolder::EvenOnly));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // With filtering off, the walk must not call the handler at all.
  EXPECT_EQ(holder.Calls, 0);
  DataSet->SetFiltered(true);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 6}));
  EXPECT_GT(holder.Calls, 0);
  // Both the text and the handler must accept.
  DataSet->SetFilter(u"ID < 5");
  // Person 6 passes the handler but fails the text.
  EXPECT_EQ(Ids(), (std::vector<int>{2, 4}));
  // The text now filters alone, so 1 and 3 return. This also detaches holder, a local that is
  // destroyed before the fixture's dataset.
  DataSet->SetOnFilterRecord(nullptr);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DataSetFilterTest, FilteredCountsNumbersAndBookmarks) {
  EXPECT_TRUE(DataSet->IsSequenced());
  Filtered(u"City = 'Moscow' or City = 'Dublin'");
  // Numbered among the records the filter passes.
  EXPECT_TRUE(DataSet->IsSequenced());
  EXPECT_EQ(DataSet->RecordCount(), 3);
  DataSet->Last();
  EXPECT_EQ(DataSet->RecNo(), 3);
  DataSet->SetRecNo(2);
  // The filter passes 1, 3 and 4, so record number 2 is person 3.
  EXPECT_EQ(Id(), 3);
  EXPECT_FALSE(DataSet->Locate(u"ID", 2, {}));
  // Person 2 is hidden and cannot be located. This successful Locate puts the position on person
  // 4, the record edited below, and the Lookup in between must not move it.
  EXPECT_TRUE(DataSet->Locate(u"ID", 4, {}));
  EXPECT_TRUE(rtl::VarIsNull(DataSet->Lookup(u"ID", 5, u"Name")));
  // A record edited out of the filter leaves the view.
  DataSet->Edit();
  DataSet->FieldByName(u"City")->SetAsString(u"Cork");
  DataSet->Post();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  DataSet->SetFiltered(false);
  // The edited record left only the view; the table still holds all six.
  EXPECT_EQ(DataSet->RecordCount(), 6);
}

// The counts and numbers a filtered dataset keeps must match a walk through its records
// after any mix of appends, inserts, edits, deletes, filter changes and handler changes.
TEST(DataSetFilterKeptCountsTest, MatchAFreshWalkAfterRandomChanges) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  // IDs run from 0 to 16 with duplicates, the same range the later edits draw from, so changes
  // keep moving records in and out of the filters.
  for (int i = 0; i < 150; ++i) data->AddRecordData({i % 17, u"n", u"c"});
  data->Open();
  struct TOddOnly {
    bool On = true;
    void Accept(TDataSet* DataSet, bool& Accept) {
      Accept = !On || DataSet->FieldByName(u"ID")->AsInteger() % 2 == 1;
    }
  } handler;
  const String filters[] = {u"ID > 8", u"ID < 3 or ID = 12", u"ID >= 0"};
  data->SetFilter(filters[0]);
  data->SetFiltered(true);
  unsigned seed = 12345;
  const auto next = [&seed](unsigned Bound) {
    // The fixed seed repeats the same steps on every run. Unsigned overflow wraps by definition,
    // and the high bits are used because the low ones repeat quickly. Bound must not be zero.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % Bound;
  };
  for (int step = 0; step < 400; ++step) {
    // 0 inserts, 1 appends, 2 to 4 edit, 5 and 6 delete, 7 changes the text, 8 the handler, and 9
    // refreshes. When the view is empty, 2 to 6 fall through to the refresh branch.
    const unsigned op = next(10);
    if (op < 2) {
      // A record that may or may not pass, put in the middle or at the end.
      if (op == 0 && !data->IsEmpty()) data->SetRecNo(static_cast<Integer>(next(20)) + 1);
      if (op == 0) data->Insert(); else data->Append();
      data->FieldByName(u"ID")->SetAsInteger(static_cast<Integer>(next(17)));
      data->Post();
    } else if (op < 5 && !data->IsEmpty()) {
      // Picks a number from 1 to RecordCount; the IsEmpty check keeps the bound above zero.
      data->SetRecNo(static_cast<Integer>(next(static_cast<unsigned>(data->RecordCount()))) + 1);
      data->Edit();
      data->FieldByName(u"ID")->SetAsInteger(static_cast<Integer>(next(17)));
      data->Post();
    } else if (op < 7 && !data->IsEmpty()) {
      data->SetRecNo(static_cast<Integer>(next(static_cast<unsigned>(data->RecordCount()))) + 1);
      data->Delete();
    } else if (op == 7) {
      data->SetFilter(filters[next(3)]);
    } else if (op == 8) {
      data->SetOnFilterRecord(next(2) == 0 ? TFilterRecordEvent(&handler, &TOddOnly::Accept) : nullptr);
    } else {
      // What the handler reads changed outside the dataset: Refresh asks every record again.
      handler.On = !handler.On;
      data->Refresh();
    }
    Integer walked = 0;
    for (data->First(); !data->Eof(); data->Next()) {
      ++walked;
      // ASSERT stops at the first mismatch, since later steps would build on a wrong state.
      ASSERT_EQ(data->RecNo(), walked) << "step " << step;
    }
    ASSERT_EQ(data->RecordCount(), walked) << "step " << step;
    if (walked > 0) {
      const Integer wanted = static_cast<Integer>(next(static_cast<unsigned>(walked))) + 1;
      data->SetRecNo(wanted);
      ASSERT_EQ(data->RecNo(), wanted) << "step " << step;
      // A number past the end goes to the last record.
      data->SetRecNo(walked + 5);
      ASSERT_EQ(data->RecNo(), walked) << "step " << step;
    }
  }
}

TEST(LikePatternTest, MatchesStarsPercentsAndUnderscores) {
  struct Case {
    const char16_t* Text;
    const char16_t* Pattern;
    bool CaseInsensitive;
    bool Expected;
  };
  // The pattern must cover the whole text, so 'a_' fails on "abc". In "mississippi" the star has
  // to retry: "sis" fails at its third letter before "sip" fits.
  const Case cases[] = {
      {u"", u"", false, true},       {u"", u"*", false, true},
      {u"abc", u"a*c", false, true}, {u"abc", u"a*", false, true},
      {u"abc", u"*c", false, true},  {u"abc", u"*b*", false, true},
      {u"abc", u"a_c", false, true}, {u"abc", u"a_", false, false},
      {u"abc", u"A*", false, false}, {u"abc", u"A*", true, true},
      {u"Ёж", u"ёЖ", true, true},    {u"aaab", u"*a*b", false, true},
      {u"ab", u"a**b", false, true}, {u"abd", u"a*c", false, false},
      {u"a*b", u"a*b", false, true}, {u"mississippi", u"*sip*", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text) + " ~ " + rtl::StringToUtf8(c.Pattern));
    EXPECT_EQ(MatchesLikePattern(c.Text, c.Pattern, c.CaseInsensitive), c.Expected);
  }
}

}  // namespace
}  // namespace db::testing
