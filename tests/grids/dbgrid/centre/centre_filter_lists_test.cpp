// The title filter list's contents as the centre fills them: the commands and the shared
// items behind them, the column's values narrowed by the other columns' filters, the key
// and pick list recoding, the special row, the value list the column holds, and a
// registered features object taking either part over.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/tools/data/spec_row.h"
#include "grids/axis/dataset_features.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/filter_text.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/filter_list_fixture.h"

namespace {

using namespace vd;
using vd_test::TFilterListTest;
using vd_test::TRecordingValueList;

using TCommandEntry = std::pair<std::string, rtl::TObject*>;

// Pairs each line's text with the object stored beside it, so a comparison checks the wording, the
// order and the identity of the shared item at once. A line with the right text but another item's
// pointer fails.
std::vector<TCommandEntry> Entries(rtl::TStrings* Items) {
  std::vector<TCommandEntry> entries;
  for (rtl::Integer i = 0; i < Items->Count(); ++i)
    entries.emplace_back(rtl::StringToUtf8(Items->Strings(i)), Items->Objects(i));
  return entries;
}

// Tests call the centre's fill methods directly or go through the grid, and collect the lines in
// Items. Filling adds to what the list already holds, so a test that fills twice either clears
// Items in between or expects both runs.
class CentreFilterLists : public TFilterListTest {
 protected:
  TDBGridVdCenter* Centre() { return Grid->CenterOrDefault(); }
  rtl::Owned<rtl::TStringList> Items{rtl::Create<rtl::TStringList>()};
};

// --- The grid's applying and clearing.

TEST_F(CentreFilterLists, TheGridAppliesThroughItsHandlerElseTheCentreAndKeepsItsPlaceAfterwards) {
  // The test owns this centre; the guard below takes it off the grid before freeing it, because
  // the grid lives on in the fixture and would otherwise keep a dangling pointer.
  auto* centre = rtl::Create<TDBGridVdCenter>();
  rtl::ScopeExit freeCentre([this, centre] {
    Grid->SetCenter(nullptr);
    rtl::Free(centre);
  });
  Grid->SetCenter(centre);
  Grid->SetOnApplyFilter(nullptr);
  // Two columns of 250 give the grid enough width to scroll, so that SetLeftPos(100) below really
  // moves it.
  Column(0)->SetWidth(250);
  Column(1)->SetWidth(250);
  Grid->SumList()->SetActive(true);
  int recalcs = 0;
  Grid->SetOnSumListRecalcAll([&](rtl::TObject*) { ++recalcs; });
  std::vector<std::string> calls;
  // Either way of applying scrolls the grid back to its start.
  centre->SetOnApplyFilter([&](rtl::TObject*) {
    calls.push_back("centre");
    Grid->SetLeftPos(0);
  });
  Grid->SetLeftPos(100);
  const rtl::Int64 place = Grid->HorzRolStartVisPos();
  // A place of zero would prove nothing: the handlers scroll to zero themselves, so a restored
  // place could not be told from a lost one.
  ASSERT_GT(place, 0);

  Grid->ApplyFilter();
  EXPECT_EQ(calls, std::vector<std::string>{"centre"});
  EXPECT_EQ(Grid->HorzRolStartVisPos(), place);
  EXPECT_EQ(recalcs, 1);

  // With both handlers set, the grid's own one wins and the centre's is not called, so calls grows
  // by "grid" alone. This handler scrolls before it throws, which makes the failing path restore
  // the place too.
  Grid->SetOnApplyFilter([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    calls.push_back("grid");
    Grid->SetLeftPos(0);
    throw rtl::Exception(u"the dataset refused the filter");
  });
  // Zeroed here so that the count below covers the failing apply only.
  Grid->Repaints = 0;
  EXPECT_THROW(Grid->ApplyFilter(), rtl::Exception);
  EXPECT_EQ(calls, (std::vector<std::string>{"centre", "grid"}));
  EXPECT_EQ(Grid->HorzRolStartVisPos(), place);
  // One recalculation came from the first apply and one from this failing one, so the sums are
  // refreshed even when the handler throws.
  EXPECT_EQ(recalcs, 2);
  EXPECT_GE(Grid->Repaints, 1);
}

// Covers one text column and one numeric column. Applies must stay at zero: clearing only empties
// the conditions, and putting the result into effect is left to the caller.
TEST_F(CentreFilterLists, ClearingEmptiesEveryColumnsFilterWithoutApplying) {
  Column(0)->STFilter()->SetExpressionStr(u"=a");
  Column(1)->STFilter()->SetExpressionStr(u">1");
  Grid->ClearFilter();
  EXPECT_TRUE(Column(0)->STFilter()->ExpressionStr().empty());
  EXPECT_EQ(Column(1)->STFilter()->Expression().Operator1, foNon);
  EXPECT_EQ(Applies, 0);
}

// --- The commands.

TEST_F(CentreFilterLists, TheCommandsFollowTheGridsSettingsAndCarryTheSharedItems) {
  // Each expected entry names the shared item as well as the caption, since the item is what tells
  // one command from another apart from its text.
  const TCommandEntry asc{"(Order by ascending)", FilterListSortAscItem()};
  const TCommandEntry desc{"(Order by descending)", FilterListSortDescItem()};
  const TCommandEntry line{"-", FilterListLineItem()};
  const TCommandEntry clear{"(Clear filter)", FilterListSpecItem(ptFilterSpecItemClearFilter)};
  const TCommandEntry apply{"(Apply filter)", FilterListSpecItem(ptFilterApply)};
  const TCommandEntry custom{"(Custom...)", FilterListSpecItem(ptFilterSpecItemDialog)};
  const TCommandEntry all{"(All)", FilterListSpecItem(ptFilterSpecItemAll)};
  const TCommandEntry notEmpty{"(Not empty)", FilterListSpecItem(ptFilterSpecItemNotEmties)};
  const TCommandEntry empty{"(Empty)", FilterListSpecItem(ptFilterSpecItemEmpties)};
  // Each row switches settings and lists the exact result. Rows one and two differ only in
  // InstantApply, which drops the apply command. Rows three and four each turn off one of
  // automatic sort marking and the title button, and either is enough to remove both sort commands
  // and the line under them. The last two flags add the not empty and empty commands
  // independently.
  struct {
    bool InstantApply, AutoSortMarking, TitleButton, AddEmpties, AddNotEmpties;
    std::vector<TCommandEntry> Expected;
  } const cases[] = {
      {false, true, true, true, true, {asc, desc, line, clear, apply, custom, all, notEmpty, empty}},
      {true, true, true, true, true, {asc, desc, line, clear, custom, all, notEmpty, empty}},
      {false, true, false, false, true, {clear, apply, custom, all, notEmpty}},
      {false, false, true, true, false, {clear, apply, custom, all, empty}},
      {true, false, false, false, false, {clear, custom, all}},
  };
  for (const auto& c : cases) {
    Grid->STFilter()->SetInstantApply(c.InstantApply);
    // The options are changed in a local set and written back whole, so only the sort marking
    // differs and the grid's other options stay as they were.
    TDBGridVdOptions options = Grid->OptionsVd();
    if (c.AutoSortMarking)
      options.Include(dghAutoSortMarking);
    else
      options.Exclude(dghAutoSortMarking);
    Grid->SetOptionsVd(options);
    Column(0)->Title()->SetTitleButton(c.TitleButton);
    Items->Clear();
    Centre()->StandardFillSTFilterListCommandValues(Grid, Column(0), Items.get(), c.AddEmpties, c.AddNotEmpties);
    EXPECT_EQ(Entries(Items.get()), c.Expected) << c.InstantApply << c.AutoSortMarking << c.TitleButton;
  }
  // The default list offers both empties.
  Items->Clear();
  // The grid still has the last row's settings, instant apply on and sorting off, so neither the
  // apply nor the sort commands appear here.
  Centre()->DefaultFillSTFilterListCommandValues(Grid, Column(0), Items.get());
  EXPECT_EQ(Entries(Items.get()), (std::vector<TCommandEntry>{clear, custom, all, notEmpty, empty}));
}

// --- The values.

TEST_F(CentreFilterLists, TheGridOffersCommandsOnlyUnderTheTitlesAndValuesAfterThem) {
  GiveValues(Column(0), {u"a", u"b"});
  Grid->DefaultFillSTFilterListValues(Column(0), Items.get());
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"(Clear filter)", "(Apply filter)", "(Custom...)", "(All)",
                                                          "(Not empty)", "(Empty)", "a", "b"}));
  // Six commands take indexes 0 to 5, so the two values sit at 6 and 7. Both carry the same data
  // item, which marks a line as a value rather than a command.
  EXPECT_EQ(Items->Objects(6), FilterListDataItem());
  EXPECT_EQ(Items->Objects(7), FilterListDataItem());

  Items->Clear();
  // With the filter in this location the grid skips the commands altogether and lists the values
  // alone.
  Grid->STFilter()->SetLocation(stflInTitleFilterVd);
  Grid->DefaultFillSTFilterListValues(Column(0), Items.get());
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CentreFilterLists, TheValuesPassTheOtherFiltersWhileTheColumnsOwnConditionIsLeftOut) {
  TRecordingValueList* list = GiveValues(Column(0), {u"a", u"b"});
  Column(0)->STFilter()->SetExpressionStr(u"b");
  Column(1)->STFilter()->SetExpressionStr(u">1");
  // A copy to compare with after the fill. The assertion below makes sure it holds a real
  // condition, as an empty one would look restored even if the fill had wiped it.
  const TSTFilterExpressionVd own = Column(0)->STFilter()->Expression();
  ASSERT_NE(own.Operator1, foNon);

  Centre()->StandardFillSTFilterListDataValues(Grid, Column(0), Items.get());
  // Builds the text of column 1's condition by itself. If column 0's own "b" also took part in
  // narrowing its values, the filter the list received would differ from this.
  const rtl::String othersOnly =
      BuildColumnFilterText(Column(1), &DefaultFilterConditionText, nullptr, false, true, false, true);
  ASSERT_FALSE(othersOnly.empty());
  ASSERT_EQ(list->Filters.size(), 1u);
  // The centre's filter text ends with a space after the condition, hence the one added here.
  EXPECT_EQ(rtl::StringToUtf8(list->Filters[0]), rtl::StringToUtf8(othersOnly + u" "));
  // The grid ignored the reading, and follows its dataset again after it.
  EXPECT_EQ(list->SuppressedWhileRead, std::vector<bool>{true});
  EXPECT_FALSE(Grid->SuppressDataSetChanged());
  // The column's own condition is back in full, operator and text, once the values are listed.
  EXPECT_EQ(Column(0)->STFilter()->Expression().Operator1, own.Operator1);
  EXPECT_EQ(Column(0)->STFilter()->ExpressionStr(), u"b");
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"a", "b"}));
}

// A column whose filter fails to name its field while the grid's filter text is built.
class TFailingNameFilter : public TSTColumnFilterVd {
  RTL_CLASS(TFailingNameFilter, TSTColumnFilterVd)
 public:
  explicit TFailingNameFilter(TColumnVd* Column) : TSTColumnFilterVd(Column) {}
  // Throws only when the field name is asked for, so setting an expression on such a column works
  // and the failure waits until the filter text is built.
  rtl::String GetFilterFieldName() override { throw rtl::Exception(u"no field name"); }
};
class TFailingNameColumn : public TDBGridColumnVd {
  RTL_CLASS(TFailingNameColumn, TDBGridColumnVd)
 public:
  explicit TFailingNameColumn(rtl::TCollection* Collection) : TDBGridColumnVd(Collection) {}
  // Columns get their filter from this virtual method, which is how the failing filter reaches a
  // column.
  TSTColumnFilterVd* CreateSTFilter() override { return rtl::Create<TFailingNameFilter>(this); }
};
class TFailingNameGrid : public vd_test::TFilterListGrid {
  RTL_CLASS(TFailingNameGrid, vd_test::TFilterListGrid)
 public:
  explicit TFailingNameGrid(rtl::TComponent* AOwner) : vd_test::TFilterListGrid(AOwner) {}
  // Names the column class the collection creates, so each Columns()->Add() on this grid yields a
  // column with the failing filter.
  TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TDBGridColumnsVd>(this, TFailingNameColumn::StaticClass());
  }
};

TEST_F(CentreFilterLists, AFailingFilterTextOrReadingLeavesTheConditionAndTheGridsFollowingAsTheyWere) {
  auto* grid = Make<TFailingNameGrid>(0, 0, 300, 150);
  rtl::ScopeExit freeGrid([grid] { rtl::Free(grid); });
  grid->Columns()->Add()->SetFieldName(u"s");
  grid->Columns()->Add()->SetFieldName(u"n");
  grid->SetDataSource(Source.get());
  TColumnVd* column = grid->Columns()->Columns(0);
  TRecordingValueList* list = nullptr;
  column->SetFieldValueList(TRecordingValueList::Make({u"a"}, list));
  // This grid is not the fixture's, so the list is pointed at it; the suppression noted during a
  // reading has to be this grid's.
  list->Grid = grid;
  column->STFilter()->SetExpressionStr(u"a");
  // Gives the second column a condition, so that building the other columns' filter text needs its
  // field name and throws.
  grid->Columns()->Columns(1)->STFilter()->SetExpressionStr(u"2");
  const TSTFilterOperatorVd own = column->STFilter()->Expression().Operator1;

  // The other column's condition fails while the text is built.
  EXPECT_THROW(Centre()->StandardFillSTFilterListDataValues(grid, column, Items.get()), rtl::Exception);
  // The column's own condition is set aside while the text is built, so it has to be put back on
  // the exception path as well.
  EXPECT_EQ(column->STFilter()->Expression().Operator1, own);
  EXPECT_FALSE(grid->SuppressDataSetChanged());
  // The failure came before the values were touched: the list was never read.
  EXPECT_EQ(list->Reads, 0);

  // The reading fails: the grid must not go on ignoring its dataset.
  grid->Columns()->Columns(1)->STFilter()->SetExpressionStr(rtl::String());
  list->ThrowOnRead = true;
  // With column 1's condition emptied, no field name is needed and the fill gets as far as the
  // reading, which now throws instead.
  EXPECT_THROW(Centre()->StandardFillSTFilterListDataValues(grid, column, Items.get()), rtl::Exception);
  EXPECT_EQ(list->SuppressedWhileRead, std::vector<bool>{true});
  EXPECT_FALSE(grid->SuppressDataSetChanged());
  EXPECT_EQ(column->STFilter()->Expression().Operator1, own);
  EXPECT_EQ(Items->Count(), 0);
}

// Lines of another kind than a string list: texts only.
class TPlainLines : public rtl::TStrings {
  RTL_CLASS(TPlainLines, rtl::TStrings)
 public:
  // Index may equal the count, which appends; a larger or negative one is outside what the vector
  // accepts.
  void Insert(rtl::Integer Index, const rtl::String& S) override { FLines.insert(FLines.begin() + Index, S); }
  void Delete(rtl::Integer Index) override { FLines.erase(FLines.begin() + Index); }
  void Clear() override { FLines.clear(); }

 protected:
  rtl::String Get(rtl::Integer Index) const override { return FLines[static_cast<std::size_t>(Index)]; }
  rtl::Integer GetCount() const override { return static_cast<rtl::Integer>(FLines.size()); }
  void Put(rtl::Integer Index, const rtl::String& S) override { FLines[static_cast<std::size_t>(Index)] = S; }
  // Drops the object, so a fill into these lines can be checked by text and order only.
  void PutObject(rtl::Integer, rtl::TObject*) override {}

 private:
  std::vector<rtl::String> FLines;
};

TEST_F(CentreFilterLists, KeysShowAsTheirPickTextsAndSortOnlyInAStringList) {
  GiveValues(Column(1), {u"1", u"2", u"3", u"9"});
  // Keys and pick texts pair up by position: "1" goes with "one", "2" with "two", "3" with
  // "three". The value "9" has no key and is shown as it is.
  for (const char16_t* key : {u"1", u"2", u"3"}) Column(1)->KeyList()->Add(key);
  for (const char16_t* pick : {u"one", u"two", u"three"}) Column(1)->PickList()->Add(pick);
  Centre()->StandardFillSTFilterListDataValues(Grid, Column(1), Items.get());
  // Sorting works on the shown texts, not on the keys: "9" comes before the letters, and "three"
  // before "two", although its key is the larger.
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"9", "one", "three", "two"}));

  // A list of another kind keeps the values' order.
  rtl::Owned<TPlainLines> plain(rtl::Create<TPlainLines>());
  Centre()->StandardFillSTFilterListDataValues(Grid, Column(1), plain.get());
  EXPECT_EQ(Texts(plain.get()), (std::vector<std::string>{"one", "two", "three", "9"}));
}

TEST_F(CentreFilterLists, ALookupsVisibleSpecialRowComesFirst) {
  // A lookup table with one record, where id 1 stands for "first". It is local to the test, while
  // the column that refers to it belongs to the fixture's grid.
  rtl::Owned<db::TMemoryDataSet> names(rtl::Create<db::TMemoryDataSet>(nullptr));
  names->FieldDefs()->Add(u"id", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  names->AddRecordData({rtl::Variant(1), rtl::Variant(rtl::String(u"first"))});
  names->Open();
  TColumnVd* column = Column(1);
  column->LookupParams()->SetKeyFieldNames(u"n");
  column->LookupParams()->SetLookupDataSet(names.get());
  column->LookupParams()->SetLookupKeyFieldNames(u"id");
  column->LookupParams()->SetLookupDisplayFieldName(u"name");
  // The special row matters here only for a column with a working lookup, so the setup is checked
  // before anything is concluded from the lists.
  ASSERT_TRUE(column->LookupParams()->LookupActive());
  column->DropDownSpecRow()->SetCellsText(u"(nobody)");
  GiveValues(column, {u"first", u"second"});

  Centre()->StandardFillSTFilterListDataValues(Grid, column, Items.get());
  // The special row has its text by now but is not visible, so it is not offered.
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"first", "second"}));
  Items->Clear();
  column->DropDownSpecRow()->SetVisible(true);
  Centre()->StandardFillSTFilterListDataValues(Grid, column, Items.get());
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"(nobody)", "first", "second"}));
  // Detaches the lookup table before it is freed at the end of the test, as the column outlives
  // it.
  column->LookupParams()->SetLookupDataSet(nullptr);
}

// An in-memory table that answers the value list of a field with a recording one, and
// counts the lists it was asked for.
class TValueListTableDataSet : public vd_test::TMemTableDataSet {
 public:
  explicit TValueListTableDataSet(rtl::TComponent* AOwner) : vd_test::TMemTableDataSet(AOwner) {}
  // Makes a new list on each call, so two fills that end up with the same pointer prove that the
  // column kept the first one.
  rtl::RefPtr<IMemTableDataFieldValueListVd> GetFieldValueList(const rtl::String& FieldName) override {
    Asked.push_back(rtl::StringToUtf8(FieldName));
    TRecordingValueList* list = nullptr;
    return TRecordingValueList::Make({u"x", u"y"}, list);
  }
  std::vector<std::string> Asked;
};

TEST_F(CentreFilterLists, TheTablesValueListIsTakenOnceAndHeldByTheColumn) {
  rtl::Owned<TValueListTableDataSet> table(rtl::Create<TValueListTableDataSet>(nullptr));
  table->FieldDefs()->Add(u"s", db::ftString, 20);
  table->FieldDefs()->Add(u"n", db::ftInteger);
  table->Open();
  Source->SetDataSet(table.get());
  // The grid takes up the new dataset's table interface at this call; the assertion below confirms
  // it, since without it the fill would not ask the table for values.
  Grid->UpdateIntMemTable();
  ASSERT_NE(Grid->IntMemTable(), nullptr);
  // Drops any list the column holds already, so that the first fill has to ask the table.
  Column(0)->ResetFieldValueList();

  Centre()->StandardFillSTFilterListDataValues(Grid, Column(0), Items.get());
  const rtl::RefPtr<IMemTableDataFieldValueListVd> held = Column(0)->FieldValueList();
  Centre()->StandardFillSTFilterListDataValues(Grid, Column(0), Items.get());
  // Two fills, one request: the second reads the list the column kept from the first.
  EXPECT_EQ(table->Asked, std::vector<std::string>{"s"});
  EXPECT_NE(held, nullptr);
  EXPECT_EQ(Column(0)->FieldValueList(), held);
  // Items was not cleared between the fills, so the two values appear twice.
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"x", "y", "x", "y"}));
  // The source returns to the fixture's dataset and the grid lets go of the table's interface
  // before the local table is freed.
  Source->SetDataSet(DataSet.get());
  Grid->UpdateIntMemTable();
  ASSERT_EQ(Grid->IntMemTable(), nullptr);
}

// A dataset class of its own, so that a features object can be registered for it alone.
class TFeaturedDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TFeaturedDataSet, db::TMemoryDataSet)
 public:
  explicit TFeaturedDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
};

// Each override adds a line of its own and then returns its flag: true means the part is done and
// the centre adds nothing, false asks for the standard lines as well. The constructor ties the
// object to TFeaturedDataSet, so grids over other dataset classes are not affected.
class TListFeatures : public TDatasetFeaturesVd {
 public:
  TListFeatures() : TDatasetFeaturesVd(TFeaturedDataSet::StaticClass()) {}
  bool FillSTFilterListDataValues(TCustomDBGridVd*, TColumnVd*, rtl::TStrings* Items) override {
    Items->Add(u"its values");
    return TakeValues;
  }
  bool FillSTFilterListCommandValues(TCustomDBGridVd*, TColumnVd*, rtl::TStrings* Items) override {
    Items->Add(u"its commands");
    return TakeCommands;
  }
  bool TakeValues = true;
  bool TakeCommands = true;
};

TEST_F(CentreFilterLists, ARegisteredFeaturesObjectTakesOverTheListsItFills) {
  rtl::Owned<TFeaturedDataSet> featured(rtl::Create<TFeaturedDataSet>(nullptr));
  featured->FieldDefs()->Add(u"s", db::ftString, 20);
  featured->FieldDefs()->Add(u"n", db::ftInteger);
  featured->Open();
  Source->SetDataSet(featured.get());
  GiveValues(Column(0), {u"v"});
  auto* features = new TListFeatures;
  RegisterDataSetFeatures(features);
  // Unregisters however the test ends, so the object does not stay registered for the tests that
  // follow.
  rtl::ScopeExit unregister([features] { UnregisterDataSetFeatures(features); });

  Grid->DefaultFillSTFilterListValues(Column(0), Items.get());
  // The column does have the value "v" and the grid its usual commands, yet neither shows, because
  // the object reported both parts as filled.
  EXPECT_EQ(Texts(Items.get()), (std::vector<std::string>{"its commands", "its values"}));

  // An object that leaves a part to the centre gets the standard one after its own lines.
  features->TakeCommands = false;
  features->TakeValues = false;
  Items->Clear();
  Grid->DefaultFillSTFilterListValues(Column(0), Items.get());
  // The two parts are decided separately and in order: the object's command line, the six standard
  // commands, then its value line and the column's "v".
  EXPECT_EQ(Texts(Items.get()),
            (std::vector<std::string>{"its commands", "(Clear filter)", "(Apply filter)", "(Custom...)", "(All)",
                                      "(Not empty)", "(Empty)", "its values", "v"}));
  // Puts the fixture's dataset back before the local one is freed, as the source outlives it.
  Source->SetDataSet(DataSet.get());
}

}  // namespace
