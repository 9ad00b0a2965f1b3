#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace vd_test {
namespace {

using namespace vd;

constexpr rtl::Integer kChar = gfx::FixedCharWidth;
// Left-aligned text gets 5 pixels of margins, other text 6; a title the marker room of 5.
constexpr rtl::Integer kLeftMargins = 5;
constexpr rtl::Integer kTitleRoom = 5;

// A dataset that does not number its records, as a filtered or server-side one: every
// record answers -1 and the count is no position.
class TUnnumberedDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TUnnumberedDataSet, db::TMemoryDataSet)
 public:
  explicit TUnnumberedDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  rtl::Integer RecNo() const override { return -1; }
  bool IsSequenced() const override { return false; }
};

class TFitGridVd : public TCustomDBGridVd {
  RTL_CLASS(TFitGridVd, TCustomDBGridVd)
 public:
  explicit TFitGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

// A grid on a form over "id" (integer) and "name" (text) records; record r's name is "abc"
// unless Names says otherwise. The grid's one column shows "name" under the title "N".
class ColumnFit : public ::testing::Test {
 protected:
  void Open(int Records, const std::vector<std::pair<int, std::u16string>>& Names = {},
            db::TMemoryDataSet* Data = nullptr) {
    DataSet = Data != nullptr ? Data : Own.get();
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"name", db::ftString, 60);
    std::vector<rtl::String> names(static_cast<std::size_t>(Records), u"abc");
    for (const auto& [index, text] : Names)
      if (index >= 0 && index < Records) names[static_cast<std::size_t>(index)] = text;
    for (int r = 0; r < Records; ++r) DataSet->AddRecordData({rtl::Variant(r), rtl::Variant(names[r])});
    Source->SetDataSet(DataSet);
    DataSet->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source.get());
    Name = Grid->Columns()->Add();
    Name->SetFieldName(u"name");
    Name->Title()->SetCaption(u"N");
    Name->SetWidth(50);
  }
  [[nodiscard]] int CurrentId() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }

  win::headless::THeadless H;
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> Own{rtl::Create<db::TMemoryDataSet>(nullptr)};
  db::TMemoryDataSet* DataSet = nullptr;
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TFitGridVd* Grid = rtl::Create<TFitGridVd>(Form.get());
  TColumnVd* Name = nullptr;
  rtl::Owned<TUnnumberedDataSet> Unnumbered{rtl::Create<TUnnumberedDataSet>(nullptr)};
};

TEST_F(ColumnFit, AnInactiveLinkChangesNoWidthWhileAnActiveOneFitsTitleAndData) {
  Open(3, {{1, u"abcdefgh"}});
  DataSet->Close();
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), 50) << "the title alone is not applied";

  DataSet->Open();
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), kLeftMargins + 8 * kChar);
  Name->Title()->SetCaption(u"A much longer title");
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), kTitleRoom + 19 * kChar) << "the title wins over shorter data";
}

TEST_F(ColumnFit, MaxWidthCapsTitleAndDataExactly) {
  Open(3, {{2, u"a rather long name for the column"}});
  struct Case {
    const char16_t* Caption;
    rtl::Integer MaxWidth, Expected;
  };
  const Case cases[] = {
      {u"A long title", 40, 40},                // the title alone passes the limit
      {u"N", 60, 60},                           // the data passes it
      {u"N", 0, kLeftMargins + 33 * kChar},     // no limit
      {u"N", 1000, kLeftMargins + 33 * kChar},  // a limit not reached
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Caption) + " " + std::to_string(c.MaxWidth));
    Name->SetMaxWidth(c.MaxWidth);
    Name->Title()->SetCaption(c.Caption);
    Name->SetWidth(20);
    Grid->OptimizeAllColsWidth(-1, 0);
    EXPECT_EQ(Name->Width(), c.Expected);
  }
}

// The long name sits in the eleventh record: ten records measured do not see it.
void ExpectCheckRowCountLimits(TFitGridVd* Grid, db::TDataSet* DataSet, TColumnVd* Name) {
  DataSet->First();
  DataSet->MoveBy(4);
  struct Case {
    rtl::Integer CheckRowCount, Expected;
  };
  const Case cases[] = {
      {10, kLeftMargins + 3 * kChar},
      {11, kLeftMargins + 20 * kChar},
      {-1, kLeftMargins + 20 * kChar},
      {0, kLeftMargins + 3 * kChar},  // the first record is measured before any stop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.CheckRowCount);
    Grid->OptimizeAllColsWidth(c.CheckRowCount, 0);
    EXPECT_EQ(Name->Width(), c.Expected);
    EXPECT_EQ(DataSet->FieldByName(u"id")->AsInteger(), 4) << "the current record comes back";
  }
}

TEST_F(ColumnFit, CheckRowCountMeasuresThatManyRecords) {
  Open(30, {{10, u"twenty characters!!!"}});
  ExpectCheckRowCountLimits(Grid, DataSet, Name);
}

// Record numbers of -1 never reach the count: the walk went on to the end.
TEST_F(ColumnFit, CheckRowCountAlsoStopsADatasetWithoutRecordNumbers) {
  Open(30, {{10, u"twenty characters!!!"}}, Unnumbered.get());
  ASSERT_EQ(DataSet->RecNo(), -1);
  ExpectCheckRowCountLimits(Grid, DataSet, Name);
}

// Every move to the next record costs 10 ms of the virtual clock; the long name lies 20
// records in.
TEST_F(ColumnFit, TheTimeBudgetOnTheVirtualClockStopsTheWalk) {
  rtl::VirtualClock clock;
  rtl::ScopedClock scoped(clock);
  Open(30, {{20, u"twenty characters!!!"}});
  DataSet->SetAfterScroll([&clock](db::TDataSet*) { clock.Advance(10); });
  struct Case {
    rtl::Integer Budget, Expected;
  };
  const Case cases[] = {
      {50, kLeftMargins + 3 * kChar},   {189, kLeftMargins + 3 * kChar},  // stops once the 20th move is counted
      {190, kLeftMargins + 20 * kChar},                                   // the record after 190 ms is still measured
      {0, kLeftMargins + 20 * kChar},                                     // no limit
      {-5, kLeftMargins + 20 * kChar},                                    // no limit either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Budget);
    Grid->OptimizeAllColsWidth(-1, c.Budget);
    EXPECT_EQ(Name->Width(), c.Expected);
  }
  DataSet->SetAfterScroll(nullptr);
}

TEST_F(ColumnFit, FootersWidenTheColumnRowByRowWithTheColumnsMargins) {
  Open(3);
  Grid->SetFooterRowCount(2);
  Name->Footer()->SetValueType(fvtStaticText);
  Name->Footer()->SetValue(u"Total");
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), kLeftMargins + 5 * kChar) << "the one footer serves both rows";

  TColumnFooterVd* first = Name->Footers()->Add();
  first->SetValueType(fvtStaticText);
  first->SetValue(u"x");
  TColumnFooterVd* wide = Name->Footers()->Add();
  wide->SetValueType(fvtStaticText);
  wide->SetValue(u"Grand total of all");
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), kLeftMargins + 18 * kChar);

  Name->SetAlignment(rtl::taRightJustify);
  Grid->OptimizeAllColsWidth(-1, 0);
  EXPECT_EQ(Name->Width(), kLeftMargins + 1 + 18 * kChar) << "the column's alignment gives the margins";
}

TEST_F(ColumnFit, DistinctTextsInRealGlyphsFitTheWidestOfThem) {
  // Names that never repeat, in real glyphs: the first thousands are looked up and kept,
  // the rest measured one by one once they show that they do not come back. The widest,
  // far down, is a name whose kerning pairs narrow it, or one of two scripts that only
  // shaping measures; the column is as wide as measuring each name says.
  gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
  const std::u16string widest[] = {u"WAVY AVATAR TOYOTA LTV Pa. To. Yo. AWAY AVATAR",
                                   u"Belov \u0411\u0435\u043b\u043e\u0432 \u0645\u0631\u062d\u0628\u0627 clinic"};
  constexpr int kRecords = 4500;
  const char16_t* const syllables[] = {u"ka", u"lo", u"mi", u"ne", u"ru", u"sa", u"te", u"vi"};
  std::vector<std::pair<int, std::u16string>> names;
  for (int r = 0; r < kRecords; ++r) {
    std::u16string name;
    for (int n = r + 1; n > 0; n /= 8) name += syllables[n % 8];
    names.emplace_back(r, name);
  }
  names.emplace_back(kRecords - 7, u"");
  Open(kRecords, names);
  gfx::TCanvas* canvas = Grid->Canvas();
  for (const std::u16string& text : widest) {
    SCOPED_TRACE(rtl::StringToUtf8(text));
    DataSet->SetRecNo(kRecords - 7);
    DataSet->Edit();
    DataSet->FieldByName(u"name")->SetAsString(text);
    DataSet->Post();
    canvas->Font()->Assign(Name->Font());
    rtl::Integer expected = 0;
    for (const auto& [index, name] : names)
      expected = std::max(expected, canvas->TextWidth(index == kRecords - 7 ? text : name));
    Grid->OptimizeAllColsWidth(-1, 0);
    EXPECT_EQ(Name->Width(), kLeftMargins + expected);
  }
}

// A double click on a sizing edge fits the selected columns and the one under the edge.
TEST_F(ColumnFit, TheSelectedColumnsAndTheGivenOneFitTogether) {
  Open(3, {{1, u"abcdefgh"}});
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  TColumnVd* id = Grid->Columns()->Add();
  id->SetFieldName(u"id");
  id->Title()->SetCaption(u"I");
  TColumnVd* other = Grid->Columns()->Add();
  other->SetFieldName(u"id");
  other->SetWidth(50);
  id->SetWidth(50);
  Grid->SelectionVd()->Columns()->Select(id, false);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstColumns);
  Grid->OptimizeSelectedColsWidth(Name, 0);
  EXPECT_EQ(id->Width(), kLeftMargins + 1 + kChar) << "numbers are right-aligned";
  EXPECT_EQ(Name->Width(), kLeftMargins + 8 * kChar);
  EXPECT_EQ(other->Width(), 50);

  Grid->SelectionVd()->SelectAll();
  Grid->OptimizeSelectedColsWidth(nullptr, 0);
  EXPECT_NE(other->Width(), 50) << "everything selected fits every column";
}

// --- Copying from the previous record.

class CopyFromPrevRecord : public ColumnFit {
 protected:
  void SetUpLookup() {
    Cities->FieldDefs()->Add(u"code", db::ftInteger);
    Cities->FieldDefs()->Add(u"title", db::ftString, 20);
    Cities->AddRecordData({rtl::Variant(1), rtl::Variant(rtl::String(u"Omsk"))});
    Cities->AddRecordData({rtl::Variant(2), rtl::Variant(rtl::String(u"Tver"))});
    Cities->Open();

    Own->FieldDefs()->Add(u"id", db::ftInteger);
    Own->FieldDefs()->Add(u"city", db::ftInteger);
    for (int i = 0; i < Own->FieldDefs()->Count(); ++i) Own->FieldDefs()->Items(i)->CreateField(Own.get());
    db::TField* title = rtl::Create<db::TStringField>(Own.get());
    title->SetFieldName(u"cityTitle");
    title->SetSize(20);
    title->SetFieldKind(db::fkLookup);
    title->SetKeyFields(u"city");
    title->SetLookupDataSet(Cities.get());
    title->SetLookupKeyFields(u"code");
    title->SetLookupResultField(u"title");
    title->SetDataSet(Own.get());
    Own->AddRecordData({rtl::Variant(0), rtl::Variant(2)});
    Own->AddRecordData({rtl::Variant(1), rtl::Variant(1)});
    Own->AddRecordData({rtl::Variant(2), rtl::Variant(1)});
    DataSet = Own.get();
    Source->SetDataSet(DataSet);
    DataSet->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgEditing});
    Grid->SetDataSource(Source.get());
    Grid->Columns()->Add()->SetFieldName(u"id");
    Name = Grid->Columns()->Add();
    Name->SetFieldName(u"cityTitle");
    // Every record buffered, the first at the top.
    Grid->DataLink()->SetBufferCount(3);
  }
  // Record Index current, with the buffer starting at the first record.
  void GoTo(int Index) {
    DataSet->First();
    DataSet->MoveBy(Index);
  }
  [[nodiscard]] int City() const { return static_cast<int>(DataSet->FieldByName(u"city")->AsInteger()); }

  rtl::Owned<db::TMemoryDataSet> Cities{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

TEST_F(CopyFromPrevRecord, ALookupColumnCopiesThePreviousRecordsKey) {
  SetUpLookup();
  GoTo(1);
  Grid->SetSelectedIndex(1);
  ASSERT_EQ(Grid->DataLink()->ActiveRecord(), 1);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  EXPECT_EQ(City(), 2) << "the key, not the text Tver";
  EXPECT_EQ(rtl::StringToUtf8(DataSet->FieldByName(u"cityTitle")->AsString()), "Tver");
  EXPECT_EQ(CurrentId(), 1) << "the record read comes back";
  EXPECT_TRUE(Grid->EditorMode()) << "the editor shows the copied value";
}

TEST_F(CopyFromPrevRecord, TheTopRowAndAReadOnlyColumnDoNothing) {
  SetUpLookup();
  GoTo(0);
  Grid->SetSelectedIndex(1);
  ASSERT_EQ(Grid->DataLink()->ActiveRecord(), 0);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(DataSet->State(), db::dsBrowse) << "the top visible row";
  EXPECT_EQ(City(), 2);

  GoTo(2);
  Name->SetReadOnly(true);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(DataSet->State(), db::dsBrowse) << "a read-only column";
  EXPECT_EQ(City(), 1);

  // A plain column copies the value.
  Name->SetReadOnly(false);
  DataSet->Edit();
  DataSet->FieldByName(u"city")->SetAsInteger(2);
  DataSet->Post();
  GoTo(1);
  Grid->SetSelectedIndex(0);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(CurrentId(), 0);
}

}  // namespace
}  // namespace vd_test
