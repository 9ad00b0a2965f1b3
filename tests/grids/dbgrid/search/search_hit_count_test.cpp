// The search panel's hit count from a frozen copy of the in-memory table: the same count as
// the grid's own cell test under every switch, the grid's texts for every field kind and
// display format, the grid's test kept wherever a cell needs it, and a count whose data
// changes under it counted again.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_hit_count.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/sys/thread.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;

// n, g1, g2 and v of the rows: mixed letter case, words between delimiters, letters beyond
// ASCII, Nulls and negative numbers.
const std::vector<std::vector<rtl::Variant>> kRows = {
    {12, u"Anna Karenina", u"Ann Arbor", 10},
    {120, u"anna", u"annex", rtl::Variant::Null()},
    {-12, u"ANNAbel", u"", -120},
    {2012, u"Hanna-Maria", u"a.n.n", 0},
    {7, u"\u0416\u0430\u043d\u043d\u0430", u"\u00dcnal ann", 12},
    {rtl::Variant::Null(), u"\u0416\u0410\u041d\u041d\u0410 \u0438 \u0410\u043d\u043d\u0430", u"stra\u00dfe", 1212},
    {3, rtl::Variant::Null(), u"x anna", 312},
    {412, u"ann", u"Anna", 7},
};

class SearchHitCountTest : public vd_test::TMemTableGridTest<> {
 protected:
  SearchHitCountTest() : TMemTableGridTest<>(0) {
    for (const std::vector<rtl::Variant>& row : kRows) Data->AddRecordData(row);
    Data->Refresh();
    Grid->SearchPanel()->SetEnabled(true);
    Grid->UpdateSearchPanelPlacement();
  }

 public:
  // Public, for the case tables that reach the test through a reference.
  [[nodiscard]] TDBGridSearchPanelVd* Search() const { return Grid->SearchPanel(); }
  [[nodiscard]] TDBGridSearchPanelControlVd* Panel() const { return Grid->SearchPanelControl(); }

  void SetText(const rtl::String& Text) {
    Panel()->FindEditor()->SetTextInternally(Text);
    Search()->StoreSearchingText(Text);
  }

  // Runs the main thread's share until the count is through; false after 30 s.
  bool RunCountToItsEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      sys::TThread* thread = Panel()->SearchResultThread();
      if (thread == nullptr || (thread->Finished() && sys::RunningThreadCount() == 0)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      sys::CheckSynchronize(10);
    }
  }

  // The threaded count, and whether it read the frozen copy; then the count made here and
  // now through the grid's own cell test, which it must equal.
  rtl::Integer ThreadCount(bool& Frozen) {
    Panel()->UpdateFoundInfoInThread();
    Frozen = Panel()->SearchResultFromFrozenView();
    EXPECT_TRUE(RunCountToItsEnd());
    return Panel()->FoundCells();
  }
  rtl::Integer GridCount() {
    Panel()->UpdateFoundInfoNoThread();
    return Panel()->FoundCells();
  }
};

struct TSwitchCase {
  const char16_t* Text;
  bool CaseSensitive;
  bool WholeWords;
  bool BeginsWith;
  bool CurrentColumn;
  rtl::Integer Expected;
};

TEST_F(SearchHitCountTest, TheFrozenCountEqualsTheGridsCellTestUnderEverySwitch) {
  const TSwitchCase kCases[] = {
      {u"ann", false, false, false, false, 10},
      {u"ann", true, false, false, false, 6},
      {u"Ann", true, false, false, false, 3},
      {u"anna", false, true, false, false, 4},
      {u"anna", false, false, true, false, 4},
      {u"anna", false, true, true, false, 3},
      {u"ann", false, true, true, false, 2},
      {u"\u0436\u0430\u043d\u043d\u0430", false, false, false, false, 2},
      {u"\u0416\u0410\u041d\u041d\u0410", true, true, false, false, 1},
      {u"\u0430\u043d\u043d\u0430", false, true, false, false, 1},
      {u"STRA\u00dfE", false, false, false, false, 1},
      {u"12", false, false, false, false, 9},
      {u"12", false, true, false, false, 3},
      {u"2", true, false, false, false, 9},
      {u"-1", false, false, true, false, 2},
      {u"ann", false, false, false, true, 5},
      {u"n", false, true, false, false, 1},
  };
  Grid->SetSelectedIndex(1);
  for (const TSwitchCase& c : kCases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text) + (c.CaseSensitive ? " case" : "") + (c.WholeWords ? " words" : "") +
                 (c.BeginsWith ? " begins" : "") + (c.CurrentColumn ? " column" : ""));
    Search()->SetCaseSensitive(c.CaseSensitive);
    Search()->SetWholeWords(c.WholeWords);
    Search()->SetCellBeginsWithMode(c.BeginsWith);
    Search()->SetSearchScope(c.CurrentColumn ? gssCurrentColumnVd : gssEntireGridVd);
    SetText(c.Text);
    bool frozen = false;
    const rtl::Integer found = ThreadCount(frozen);
    EXPECT_TRUE(frozen);
    EXPECT_EQ(found, c.Expected);
    EXPECT_EQ(GridCount(), found);
  }
  // An empty search text matches every cell.
  Search()->SetSearchScope(gssEntireGridVd);
  Panel()->FindEditor()->SetTextInternally(u"a");
  Search()->StoreSearchingText(u"");
  bool frozen = false;
  EXPECT_EQ(ThreadCount(frozen), static_cast<rtl::Integer>(kRows.size() * 4));
  EXPECT_TRUE(frozen);
}

// Wherever the text of a cell is the grid's to make, the count goes through the grid for
// that cell, and still comes to the same.
TEST_F(SearchHitCountTest, CellsOnlyTheGridCanReadAreCountedThroughIt) {
  struct TCase {
    const char* What;
    std::function<void(SearchHitCountTest&)> Set;
    bool Frozen;
  };
  const std::vector<TCase> cases = {
      {"a hidden column", [](SearchHitCountTest& T) { T.Column(2)->SetVisible(false); }, true},
      {"a column without a field", [](SearchHitCountTest& T) { T.Grid->Columns()->Add(); }, true},
      {"a column's display format",
       [](SearchHitCountTest& T) { T.Column(3)->SetDisplayFormat(u"0.0"); }, true},
      {"a field's display format",
       [](SearchHitCountTest& T) {
         dynamic_cast<db::TNumericField*>(T.Data->FieldByName(u"n"))->SetDisplayFormat(u"#,##0");
       },
       true},
      // The thread counts the other cells; the main thread makes only the handler's.
      {"a field's text handler",
       [](SearchHitCountTest& T) {
         T.Data->FieldByName(u"g1")->SetOnGetText(
             [](db::TField*, rtl::String& Text, bool) { Text = u"ann"; });
       },
       true},
      {"the panel's cell handler",
       [](SearchHitCountTest& T) {
         T.Search()->SetOnCheckCellHitSearch([](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) {
           Accept = Column->Index() == 0;
         });
       },
       false},
  };
  SetText(u"12");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set(*this);
    bool frozen = false;
    const rtl::Integer found = ThreadCount(frozen);
    EXPECT_EQ(frozen, c.Frozen);
    EXPECT_EQ(GridCount(), found);
  }
}

// A value given to a text column as a number is kept whole, and only the grid turns it into
// text: the count asks the main thread for that row and waits there, the frozen copy in
// hand, while the data changes. The count starts again on the changed data.
TEST_F(SearchHitCountTest, ACountWhoseDataChangesUnderItCountsAgain) {
  struct TCase {
    const char* What;
    std::function<void(SearchHitCountTest&)> Change;
  };
  const std::vector<TCase> cases = {
      {"edit and delete",
       [](SearchHitCountTest& T) {
         T.Data->First();
         T.Data->Edit();
         T.Data->FieldByName(u"g2")->SetAsString(u"ann ann");
         T.Data->Post();
         T.Data->Next();
         T.Data->Delete();
       }},
      {"insert", [](SearchHitCountTest& T) { T.Data->InsertRecord({1, u"anna", u"anna", 1}); }},
      {"emptied", [](SearchHitCountTest& T) { T.Data->EmptyTable(); }},
      {"the search filter's view",
       [](SearchHitCountTest& T) {
         T.Search()->StoreSearchingText(u"anna");
         T.Grid->ApplySearchFilter(u"anna");
         T.Search()->StoreSearchingText(u"ann");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (Grid->FilterObj() != nullptr) Grid->CancelSearchFilter();
    Data->EmptyTable();
    for (const std::vector<rtl::Variant>& row : kRows) Data->AddRecordData(row);
    Data->AddRecordData({5, rtl::Variant(55), u"ann", 5});
    Data->Refresh();
    SetText(u"ann");
    const rtl::Integer before = GridCount();
    Panel()->UpdateFoundInfoInThread();
    ASSERT_TRUE(Panel()->SearchResultFromFrozenView());
    c.Change(*this);
    ASSERT_TRUE(RunCountToItsEnd());
    const rtl::Integer found = Panel()->FoundCells();
    EXPECT_TRUE(Panel()->SearchResultFinished());
    const rtl::Integer after = GridCount();
    EXPECT_NE(after, before);
    EXPECT_EQ(found, after);
  }
}

}  // namespace

namespace {

using namespace vd;

// A grid over one field of every kind the count makes texts for, and records of the values
// where texts go wrong: Null, negative, zero, past what a Double holds exactly, dates before
// 1900 and at the calendar's ends.
class SearchHitCountKindsTest : public TStdTest {
 protected:
  SearchHitCountKindsTest() {
    const std::pair<const char16_t*, db::TFieldType> kFields[] = {
        {u"i", db::ftInteger}, {u"big", db::ftLargeint}, {u"f", db::ftFloat},      {u"cur", db::ftCurrency},
        {u"sng", db::ftSingle}, {u"bcd", db::ftBCD},     {u"fmt", db::ftFMTBcd},   {u"d", db::ftDate},
        {u"t", db::ftTime},     {u"dt", db::ftDateTime}, {u"b", db::ftBoolean},    {u"s", db::ftWideString}};
    for (const auto& [name, type] : kFields) Data->FieldDefs()->Add(name, type, type == db::ftWideString ? 20 : 0);
    const auto amount = [](rtl::Int64 Raw) { return rtl::Variant(rtl::Currency::FromRaw(Raw)); };
    const auto date = [](double Value) { return rtl::Variant::FromDate(Value); };
    const rtl::Variant null = rtl::Variant::Null();
    Data->AddRecordData({null, null, null, null, null, null, null, null, null, null, null, null});
    Data->AddRecordData({-7, rtl::Variant(-(1LL << 53) - 1), -1234.5678, -0.005, rtl::Variant(-1.25f), amount(-123456),
                         amount(-1), date(-700.25), date(0.75), date(-36500.5), false, u"minus"});
    Data->AddRecordData({0, rtl::Variant(0LL), 0.0, 0.0, rtl::Variant(0.0f), amount(0), amount(0), date(0), date(0),
                         date(0), true, u""});
    // 123456789012345499 is nearest to the Double ...504: a picture of the value itself
    // and one of its Double round its fifteen digits apart.
    Data->AddRecordData({2147483647, rtl::Variant(123456789012345499LL), 1.5e300, 922337203685477.0, rtl::Variant(3.4e38f),
                         amount(9223372036854775807LL), amount(-9223372036854775807LL), date(2958465),
                         date(0.99998842592), date(100000.123), true, u"\u0416\u0443\u043a"});
    Data->AddRecordData({12, rtl::Variant(1234567LL), 0.1, 1234.5, rtl::Variant(0.3f), amount(999900), amount(5),
                         date(-693593), date(0.5), date(45000.999), false, u"Anna 12"});
    Source->SetDataSet(Data.get());
    Data->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 380, 280);
    for (const auto& field : kFields) Grid->Columns()->Add()->SetFieldName(field.first);
    Grid->SetDataSource(Source.get());
    Grid->SearchPanel()->SetEnabled(true);
    Grid->HandleNeeded();
  }

  [[nodiscard]] TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  [[nodiscard]] int Columns() const { return Grid->Columns()->Count(); }
  template <class TField>
  TField* Field(const char16_t* Name) const {
    return dynamic_cast<TField*>(Data->FieldByName(Name));
  }

  // Pictures on the fields: the field's own display format of every kind.
  void FieldPictures() {
    Field<db::TNumericField>(u"i")->SetDisplayFormat(u"#,##0;(#,##0);zero");
    Field<db::TNumericField>(u"big")->SetDisplayFormat(u"0.00E+00");
    Field<db::TNumericField>(u"f")->SetDisplayFormat(u"#,##0.000");
    Field<db::TNumericField>(u"cur")->SetDisplayFormat(u"0.00 'due'");
    Field<db::TNumericField>(u"bcd")->SetDisplayFormat(u"#,##0.0000");
    Field<db::TNumericField>(u"fmt")->SetDisplayFormat(u"0.0");
    Field<db::TDateTimeField>(u"d")->SetDisplayFormat(u"dddd d mmmm yyyy");
    Field<db::TDateTimeField>(u"t")->SetDisplayFormat(u"hh:nn am/pm");
    Field<db::TDateTimeField>(u"dt")->SetDisplayFormat(u"yyyy-mm-dd hh:nn:ss.zzz");
    Field<db::TBooleanField>(u"b")->SetDisplayValues(u"Yes;");
    Field<db::TFloatField>(u"sng")->SetCurrency(true);
  }
  // Pictures on the columns, which speak before the fields' own; a text or boolean column
  // with one shows nothing.
  void ColumnPictures() {
    const char16_t* kPictures[] = {u"0.0",    u"#,##0", u"0.###", u"000.00", u"0.0#", u"0.00", u"#,##0.00",
                                   u"yy/m/d", u"h:n",   u"c",     u"0",      u"0"};
    for (int i = 0; i < Columns(); ++i) Column(i)->SetDisplayFormat(kPictures[i]);
  }

  // The plan's text of every cell, made from the frozen copy, beside the grid's own: both
  // the general text and the one the cell's picture read once writes.
  void ExpectTheGridsTexts() {
    const rtl::TFormatSettings settings = rtl::FormatSettings();
    TSearchHitCountPlanVd plan(u"x", false, false, false, settings);
    const std::unique_ptr<TMemTableFrozenViewVd> view = Data->FreezeView();
    ASSERT_NE(view, nullptr);
    for (int c = 0; c < Columns(); ++c) {
      rtl::Integer fieldIndex = -1;
      TCellTextFormVd form;
      ASSERT_TRUE(StoredValueDecides(Grid, Column(c), settings, fieldIndex, form)) << c;
      plan.AddCell(fieldIndex, form);
      for (rtl::Integer r = 0; r < view->RecordCount(); ++r) {
        Data->SetRecNo(r + 1);
        const rtl::String shown = Column(c)->DisplayText();
        rtl::String made;
        std::u16string_view written;
        if (fieldIndex >= 0) {
          ASSERT_TRUE(plan.MakeText(view->Value(r, fieldIndex), form, made));
          ASSERT_TRUE(plan.CellText(static_cast<std::size_t>(c), view->Value(r, fieldIndex), written));
        }
        EXPECT_EQ(rtl::StringToUtf8(made), rtl::StringToUtf8(shown))
            << rtl::StringToUtf8(Column(c)->FieldName()) << " record " << r;
        EXPECT_EQ(rtl::StringToUtf8(rtl::String(written)), rtl::StringToUtf8(shown))
            << rtl::StringToUtf8(Column(c)->FieldName()) << " record " << r << ", written";
      }
    }
  }

  // Runs the main thread's share until the count is through; false after 30 s.
  bool RunCountToItsEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      sys::TThread* thread = Grid->SearchPanelControl()->SearchResultThread();
      if (thread == nullptr || (thread->Finished() && sys::RunningThreadCount() == 0)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      sys::CheckSynchronize(10);
    }
  }

  // The threaded count of Text; Frozen tells whether the thread read the frozen copy, Reads
  // how many records the main thread read for it.
  rtl::Integer ThreadCount(const rtl::String& Text, bool& Frozen, int& Reads) {
    TDBGridSearchPanelControlVd* panel = Grid->SearchPanelControl();
    panel->FindEditor()->SetTextInternally(Text);
    Grid->SearchPanel()->StoreSearchingText(Text);
    const int readsBefore = Data->Reads;
    panel->UpdateFoundInfoInThread();
    Frozen = panel->SearchResultFromFrozenView();
    EXPECT_TRUE(RunCountToItsEnd());
    Reads = Data->Reads - readsBefore;
    return panel->FoundCells();
  }
  // The count made here and now through the grid's own cell test.
  rtl::Integer GridCount() {
    Grid->SearchPanelControl()->UpdateFoundInfoNoThread();
    return Grid->SearchPanelControl()->FoundCells();
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

// Every kind without pictures, with the fields' and with the columns' own, under the
// default settings and under settings of another country: the texts the thread makes are
// the grid's, character for character, and the count is the grid's without the main thread
// reading a record.
TEST_F(SearchHitCountKindsTest, TheThreadsTextsAreTheGridsForEveryKindAndPicture) {
  const rtl::TFormatSettingsSaver keep;
  for (const bool otherCountry : {false, true}) {
    if (otherCountry) {
      rtl::TFormatSettings& settings = rtl::FormatSettings();
      settings.DecimalSeparator = u',';
      settings.ThousandSeparator = u'.';
      settings.DateSeparator = u'.';
      settings.ShortDateFormat = u"dd/MM/yyyy";
      settings.LongTimeFormat = u"HH:nn:ss";
      settings.CurrencyString = u"EUR";
      settings.CurrencyFormat = 3;
      settings.NegCurrFormat = 8;
      settings.CurrencyDecimals = 3;
      settings.LongMonthNames[0] = u"Januar";
    }
    for (const char* pictures : {"none", "fields", "columns"}) {
      SCOPED_TRACE(std::string(pictures) + (otherCountry ? ", other country" : ""));
      if (std::string(pictures) == "fields") FieldPictures();
      if (std::string(pictures) == "columns") ColumnPictures();
      ExpectTheGridsTexts();
      for (const char16_t* text : {u"1", u"-", u"9", u"yes", u"e", u"0,", u"jan"}) {
        bool frozen = false;
        int reads = 0;
        const rtl::Integer found = ThreadCount(text, frozen, reads);
        EXPECT_TRUE(frozen);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(found, GridCount()) << rtl::StringToUtf8(text);
      }
    }
  }
}

// A text a program's handler makes is the main thread's to give: it is asked once per
// record, for its own column only, and the count is still the grid's.
TEST_F(SearchHitCountKindsTest, AHandlersTextIsAskedOncePerRecordAndCounted) {
  FieldPictures();
  int calls = 0;
  Data->FieldByName(u"f")->SetOnGetText([&calls](db::TField* Sender, rtl::String& Text, bool) {
    ++calls;
    Text = Sender->IsNull() ? u"none" : u"f" + rtl::FloatToStr(Sender->AsFloat());
  });
  for (const char16_t* text : {u"f1", u"none", u"-", u"1"}) {
    calls = 0;
    bool frozen = false;
    int reads = 0;
    const rtl::Integer found = ThreadCount(text, frozen, reads);
    EXPECT_TRUE(frozen);
    EXPECT_EQ(calls, Data->RecordCount());
    EXPECT_EQ(reads, Data->RecordCount());
    EXPECT_EQ(found, GridCount()) << rtl::StringToUtf8(text);
  }
}

}  // namespace
