// Column footers: the text of a footer cell for every value type in its field's format, the
// sum each aggregate footer keeps in the grid's sum list, the defaults a footer reads from
// its grid, and the look of a footer cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Qty integer, Price a currency float, Amt a plain float, Name a string: three records.
class TFooterTable {
 public:
  TFooterTable() {
    DataSet->FieldDefs()->Add(u"Qty", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Price", db::ftFloat);
    DataSet->FieldDefs()->Add(u"Amt", db::ftFloat);
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 10);
    DataSet->AddRecordData({2, 1.5, 10.25, u"a"});
    DataSet->AddRecordData({3, 2.25, 0.5, u"b"});
    DataSet->AddRecordData({5, 4.0, 1.0, u"c"});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    static_cast<db::TFloatField*>(DataSet->FieldByName(u"Price"))->SetCurrency(true);
  }
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

// A grid with one column per field of the table, its sum list on.
class TFooterGrid {
 public:
  explicit TFooterGrid(bool Bound = true) {
    for (const char16_t* name : {u"Qty", u"Price", u"Amt", u"Name"}) Grid->Columns()->Add()->SetFieldName(name);
    if (Bound) Grid->SetDataSource(Table.Source.get());
    Grid->SumList()->SetActive(true);
  }
  ~TFooterGrid() { rtl::Free(Grid); }
  TColumnVd* Column(const rtl::String& FieldName) const {
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
      if (Grid->Columns()->Columns(i)->FieldName() == FieldName) return Grid->Columns()->Columns(i);
    return nullptr;
  }

  win::headless::THeadless Headless;
  TFooterTable Table;
  TCustomDBGridVd* Grid = rtl::Create<TCustomDBGridVd>(nullptr);
};

// The system's currency pinned to three decimals, so that a currency text shows it read them.
class FootersTest : public ::testing::Test {
 protected:
  FootersTest() {
    rtl::TFormatSettings& fs = rtl::FormatSettings();
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.CurrencyString = u"$";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 3;
  }
  rtl::TFormatSettingsSaver Saved;
};

TEST_F(FootersTest, FooterTexts) {
  enum TSetup { Plain, Unbound, FieldFormat, SumDropped, SecondRecord, SumsOff };
  struct Case {
    const char* What;
    const char16_t* Column;
    TFooterValueType Type;
    const char16_t* FieldName;
    const char16_t* Format;
    TSetup Setup;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {"sum without a dataset", u"Qty", fvtSum, u"", u"", Unbound, u"0"},
      {"sum of an integer field", u"Qty", fvtSum, u"", u"", Plain, u"10"},
      {"sum of a currency field", u"Price", fvtSum, u"", u"", Plain, u"$7.750"},
      {"sum of a plain float field", u"Amt", fvtSum, u"", u"", Plain, u"11.75"},
      {"the footer's format", u"Qty", fvtSum, u"", u"0.0", Plain, u"10.0"},
      {"the field's format before the currency", u"Price", fvtSum, u"", u"", FieldFormat, u"7.8"},
      {"average", u"Qty", fvtAvg, u"", u"", Plain, u"3.3333"},
      {"average of a currency field", u"Price", fvtAvg, u"", u"", Plain, u"$2.583"},
      {"another field than the column's", u"Amt", fvtSum, u"qty", u"", Plain, u"10"},
      {"a field the dataset has not", u"Qty", fvtSum, u"Nope", u"", SumsOff, u"0"},
      {"aggregate whose sum is missing", u"Price", fvtSum, u"", u"0.00", SumDropped, u"0"},
      {"count", u"Name", fvtCount, u"", u"", Plain, u"3"},
      {"count in a format", u"Name", fvtCount, u"", u"0.00", Plain, u"3.00"},
      {"field value without a field name", u"Name", fvtFieldValue, u"", u"", Plain, u""},
      {"field value", u"Qty", fvtFieldValue, u"Name", u"", SecondRecord, u"b"},
      {"field value in a format", u"Name", fvtFieldValue, u"Amt", u"0.000", Plain, u"10.250"},
      {"field value without a dataset", u"Name", fvtFieldValue, u"Name", u"", Unbound, u""},
      {"static text", u"Qty", fvtStaticText, u"", u"", Plain, u"Total:"},
      {"no value", u"Qty", fvtNon, u"", u"", Plain, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TFooterGrid f(c.Setup != Unbound);
    if (c.Setup == FieldFormat)
      static_cast<db::TFloatField*>(f.Table.DataSet->FieldByName(u"Price"))->SetDisplayFormat(u"0.0");
    if (c.Setup == SecondRecord) f.Table.DataSet->Next();
    // An active list sums every field its footers name, and raises for one the dataset has not.
    if (c.Setup == SumsOff) f.Grid->SumList()->SetActive(false);
    TColumnVd* column = f.Column(c.Column);
    ASSERT_NE(column, nullptr);
    TColumnFooterVd* footer = column->Footer();
    footer->SetValueType(c.Type);
    footer->SetFieldName(c.FieldName);
    footer->SetDisplayFormat(c.Format);
    footer->SetValue(u"Total:");
    if (c.Setup == SumDropped) {
      ASSERT_NE(footer->DBSum(), nullptr);
      rtl::Free(footer->DBSum());
      EXPECT_EQ(footer->DBSum(), nullptr);
      EXPECT_TRUE(rtl::VarIsNull(footer->SumValue()));
    }
    EXPECT_EQ(rtl::StringToUtf8(f.Grid->GetFooterValue(0, column)), rtl::StringToUtf8(c.Expected));
  }
}

TEST_F(FootersTest, AnAggregateFooterKeepsOneSumOfItsOwn) {
  TFooterGrid f;
  TDBSumCollection* sums = f.Grid->SumList()->SumCollection();
  TColumnFooterVd* footer = f.Column(u"Price")->Footer();
  EXPECT_EQ(sums->Count(), 0);
  EXPECT_TRUE(rtl::VarIsNull(footer->SumValue()));

  footer->SetValueType(fvtSum);
  ASSERT_EQ(sums->Count(), 1);
  TDBSum* sum = footer->DBSum();
  EXPECT_EQ(sum->GroupOperation(), goSum);
  EXPECT_EQ(sum->FieldName(), u"Price");
  EXPECT_EQ(footer->SumValue().AsCurrency(), rtl::Currency::FromDouble(7.75));

  footer->SetFieldName(u"Amt");
  footer->SetValueType(fvtAvg);
  EXPECT_EQ(footer->DBSum(), sum);
  EXPECT_EQ(sum->GroupOperation(), goAvg);
  EXPECT_EQ(sum->FieldName(), u"Amt");
  footer->SetValueType(fvtCount);
  EXPECT_EQ(sum->GroupOperation(), goCount);
  EXPECT_EQ(sum->FieldName(), u"");

  footer->SetValueType(fvtStaticText);
  EXPECT_EQ(sums->Count(), 0);
  EXPECT_EQ(footer->DBSum(), nullptr);
  EXPECT_TRUE(rtl::VarIsNull(footer->SumValue()));
  footer->SetValueType(fvtSum);
  EXPECT_EQ(sums->Count(), 1);
  EXPECT_NE(footer->DBSum(), nullptr);

  // Every footer row's footer keeps its own; a freed footer takes its sum along.
  TColumnFooterVd* row0 = f.Column(u"Qty")->Footers()->Add();
  row0->SetValueType(fvtCount);
  EXPECT_EQ(sums->Count(), 2);
  rtl::Free(row0);
  EXPECT_EQ(sums->Count(), 1);
}

// A sum list assigned over the grid's replaces its sums: the footers take new ones instead
// of holding on to the freed.
TEST_F(FootersTest, AssigningASumListKeepsEveryFooterWithASum) {
  TFooterGrid f;
  f.Column(u"Qty")->Footer()->SetValueType(fvtSum);
  rtl::Owned<TDBGridVdSumList> other(rtl::Create<TDBGridVdSumList>(nullptr));
  f.Grid->SetSumList(other.get());
  TDBSum* sum = f.Column(u"Qty")->Footer()->DBSum();
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(f.Grid->SumList()->SumCollection()->Count(), 1);
  EXPECT_EQ(sum->FieldName(), u"Qty");
}

TEST_F(FootersTest, TheRowsOfAColumnUseItsFootersThenItsFooter) {
  TFooterGrid f;
  f.Grid->SetFooterRowCount(3);
  TColumnVd* column = f.Column(u"Name");
  column->Footer()->SetValueType(fvtStaticText);
  column->Footer()->SetValue(u"single");
  for (const char16_t* text : {u"first", u"second"}) {
    TColumnFooterVd* footer = column->Footers()->Add();
    footer->SetValueType(fvtStaticText);
    footer->SetValue(text);
  }
  EXPECT_EQ(column->UsedFooter(0), column->Footers()->GetFooter(0));
  EXPECT_EQ(column->UsedFooter(1), column->Footers()->GetFooter(1));
  EXPECT_EQ(column->UsedFooter(2), column->Footer());
  EXPECT_EQ(f.Grid->GetFooterValue(0, column), u"first");
  EXPECT_EQ(f.Grid->GetFooterValue(1, column), u"second");
  EXPECT_EQ(f.Grid->GetFooterValue(2, column), u"single");
}

TEST_F(FootersTest, DefaultsComeFromTheGridUntilAssigned) {
  TFooterGrid f;
  TColumnFooterVd* footer = f.Column(u"Qty")->Footer();
  TColumnFooterVd* row0 = f.Column(u"Qty")->Footers()->Add();

  EXPECT_EQ(footer->Alignment(), rtl::taRightJustify);
  EXPECT_EQ(f.Column(u"Name")->Footer()->Alignment(), rtl::taLeftJustify);
  EXPECT_EQ(footer->Color(), f.Grid->FooterParams()->Color());
  f.Grid->FooterParams()->SetColor(gfx::clYellow);
  EXPECT_EQ(footer->Color(), gfx::clYellow);

  EXPECT_FALSE(footer->ToolTips());
  f.Grid->ColumnDefValues()->Footer()->SetToolTips(true);
  EXPECT_TRUE(footer->ToolTips());
  EXPECT_TRUE(row0->ToolTips());
  row0->SetToolTips(false);
  EXPECT_FALSE(row0->ToolTips());
  EXPECT_TRUE(row0->AssignedValues().Contains(cvFooterToolTips));
  EXPECT_FALSE(row0->IsToolTipsStored());

  // The grid's footer font changes; reading the footer's takes it without a notice of change.
  f.Grid->FooterParams()->SetParentFont(false);
  f.Grid->FooterParams()->Font()->SetSize(17);
  f.Grid->FooterParams()->Font()->SetName(u"Footer Face");
  // A notice would have counted as the user's font.
  gfx::TFont* font = footer->Font();
  EXPECT_EQ(font->Size(), 17);
  EXPECT_EQ(font->Name(), u"Footer Face");
  EXPECT_FALSE(footer->AssignedValues().Contains(cvFooterFont));
  EXPECT_FALSE(footer->IsFontStored());

  footer->Font()->SetSize(9);
  EXPECT_TRUE(footer->AssignedValues().Contains(cvFooterFont));
  f.Grid->FooterParams()->Font()->SetSize(21);
  EXPECT_EQ(footer->Font()->Size(), 9);
  footer->SetAlignment(rtl::taCenter);
  footer->RestoreDefaults();
  EXPECT_EQ(footer->AssignedValues(), TColumnFooterValues());
  EXPECT_EQ(footer->Font()->Size(), 21);
  EXPECT_EQ(footer->Alignment(), rtl::taRightJustify);
}

TEST(FooterWithoutGridTest, DefaultsWithoutAGrid) {
  rtl::Owned<TDBGridColumnsVd> columns(rtl::Create<TDBGridColumnsVd>(nullptr, TDBGridColumnVd::StaticClass()));
  TColumnVd* column = columns->Add();
  column->Font()->SetSize(15);
  TColumnFooterVd* footer = column->Footer();
  EXPECT_EQ(footer->Color(), gfx::clWindow);
  EXPECT_FALSE(footer->ToolTips());
  EXPECT_EQ(footer->Alignment(), rtl::taLeftJustify);
  EXPECT_EQ(footer->Font()->Size(), 15);
  footer->SetValueType(fvtSum);
  EXPECT_EQ(footer->DBSum(), nullptr);
  EXPECT_TRUE(rtl::VarIsNull(footer->SumValue()));
}

TEST_F(FootersTest, TheSumListNotifiesThroughTheGrid) {
  TFooterGrid f;
  std::vector<std::string> events;
  f.Grid->SetOnSumListRecalcAll(rtl::TNotifyEvent([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, f.Grid->SumList());
    events.push_back("recalc");
  }));
  f.Grid->SetOnSumListAfterRecalcAll(rtl::TNotifyEvent([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, f.Grid->SumList());
    events.push_back("after");
  }));
  f.Column(u"Qty")->Footer()->SetValueType(fvtSum);
  EXPECT_EQ(events, (std::vector<std::string>{"recalc", "after"}));
  EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Qty")), u"10");
  f.Table.DataSet->Edit();
  f.Table.DataSet->FieldByName(u"Qty")->SetAsInteger(12);
  f.Table.DataSet->Post();
  EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Qty")), u"20");
}

// A float near the largest a double holds under a Sum or an Average footer: the footer cell
// says the total overflowed, never "inf" or a wrong amount, and has no value; the other
// footers go on; a post that takes the value away brings the total back.
TEST_F(FootersTest, AFooterWhoseTotalOverflowsShowsTheErrorInItsCellAlone) {
  for (const double huge : {1e308, -1e308, 1.7976931348623157e308}) {
    SCOPED_TRACE(huge);
    TFooterGrid f;
    f.Column(u"Qty")->Footer()->SetValueType(fvtSum);
    TColumnFooterVd* amt = f.Column(u"Amt")->Footer();
    amt->SetValueType(fvtSum);
    f.Column(u"Price")->Footer()->SetValueType(fvtAvg);
    db::TDataSet* data = f.Table.DataSet.get();
    data->Edit();
    ASSERT_NO_THROW(data->FieldByName(u"Amt")->SetAsFloat(huge));
    ASSERT_NO_THROW(data->FieldByName(u"Price")->SetAsFloat(huge));
    ASSERT_NO_THROW(data->Post());
    EXPECT_EQ(rtl::StringToUtf8(f.Grid->GetFooterValue(0, f.Column(u"Amt"))), "Floating point overflow");
    EXPECT_EQ(rtl::StringToUtf8(f.Grid->GetFooterValue(0, f.Column(u"Price"))), "Floating point overflow");
    EXPECT_TRUE(rtl::VarIsNull(amt->SumValue()));
    EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Qty")), u"10");
    // Opened with the value in it, the scan fails the same cells.
    data->Close();
    ASSERT_NO_THROW(data->Open());
    static_cast<db::TFloatField*>(data->FieldByName(u"Price"))->SetCurrency(true);
    EXPECT_EQ(rtl::StringToUtf8(f.Grid->GetFooterValue(0, f.Column(u"Amt"))), "Floating point overflow");

    data->First();
    data->Edit();
    data->FieldByName(u"Amt")->SetAsFloat(1);
    data->FieldByName(u"Price")->SetAsFloat(1.5);
    ASSERT_NO_THROW(data->Post());
    EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Amt")), u"2.5");
    EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Price")), u"$2.583");
  }
}

// A grid reads sums only once asked for them, and gives back the dataset's handlers.
TEST_F(FootersTest, TheSumListStartsInactiveAndLetsTheDatasetGo) {
  win::headless::THeadless headless;
  TFooterTable table;
  db::TDataSetNotifyEvent afterPost([](db::TDataSet*) {});
  table.DataSet->SetAfterPost(afterPost);
  auto* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  EXPECT_FALSE(grid->SumList()->Active());
  EXPECT_TRUE(grid->SumList()->DesignTimeWork());
  grid->SetDataSource(table.Source.get());
  EXPECT_EQ(grid->SumList()->DataSet(), table.DataSet.get());
  EXPECT_FALSE(grid->SumList()->EventsOverloaded());
  grid->SumList()->SetActive(true);
  EXPECT_TRUE(grid->SumList()->EventsOverloaded());
  rtl::Free(grid);
  EXPECT_TRUE(table.DataSet->AfterPost() == afterPost);
}

// A dataset freed before the grid is let go of: the grid then destroys without touching it.
TEST_F(FootersTest, ADatasetFreedFirstLeavesTheSumList) {
  TFooterGrid f;
  auto* table = new TFooterTable;
  f.Grid->SetDataSource(table->Source.get());
  f.Column(u"Qty")->Footer()->SetValueType(fvtSum);
  EXPECT_EQ(f.Grid->SumList()->DataSet(), table->DataSet.get());
  delete table;
  EXPECT_EQ(f.Grid->SumList()->DataSet(), nullptr);
  EXPECT_EQ(f.Grid->GetFooterValue(0, f.Column(u"Qty")), u"0");
}

// A designed form keeps its dataset's handlers as the user set them: the list only notes
// that it has the events, and a grid being read sums nothing yet.
TEST_F(FootersTest, ADesignedOrLoadingGridLeavesTheDatasetAlone) {
  TFooterGrid f;
  f.Grid->SumList()->SetActive(false);
  db::TDataSetNotifyEvent afterPost([](db::TDataSet*) {});
  f.Table.DataSet->SetAfterPost(afterPost);
  f.Grid->IncludeState(rtl::csDesigning);
  f.Grid->SumList()->SetActive(true);
  EXPECT_TRUE(f.Grid->SumList()->EventsOverloaded());
  EXPECT_TRUE(f.Table.DataSet->AfterPost() == afterPost);
  f.Grid->SumList()->SetActive(false);
  EXPECT_FALSE(f.Grid->SumList()->EventsOverloaded());
  EXPECT_TRUE(f.Table.DataSet->AfterPost() == afterPost);
  f.Grid->ExcludeState(rtl::csDesigning);

  int recalcs = 0;
  f.Grid->SetOnSumListRecalcAll(rtl::TNotifyEvent([&](rtl::TObject*) { ++recalcs; }));
  f.Grid->SumList()->SetActive(true);
  EXPECT_EQ(recalcs, 1);
  f.Grid->IncludeState(rtl::csLoading);
  f.Grid->SumList()->RecalcAll();
  EXPECT_EQ(recalcs, 1);
  f.Grid->ExcludeState(rtl::csLoading);
  f.Grid->SumList()->RecalcAll();
  EXPECT_EQ(recalcs, 2);
}

class FooterCellTest : public TStdTest {
 protected:
  // Wrapping is measured with the window; this grid always has room for it.
  class TWrappingGrid : public TCustomDBGridVd {
   public:
    explicit TWrappingGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
    bool AllowWordWrap() override { return true; }
  };

  FooterCellTest() {
    Grid = Make<TWrappingGrid>(0, 0, 300, 120);
    Grid->Columns()->Add()->SetFieldName(u"Name");
    Grid->SetDataSource(Table.Source.get());
    Grid->SetFooterRowCount(2);
    Grid->HandleNeeded();
    Column = Grid->Columns()->Columns(0);
    Served = Column->Footers()->Add();
    Served->SetValueType(fvtStaticText);
    Served->SetAlignment(rtl::taLeftJustify);
  }
  // The texts drawn for footer row Row in a cell of Width.
  std::vector<gfx::TDrawRecord> Draw(int Row, int Width) {
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    Grid->DefaultDrawFooterCell(gfx::TRect{0, 0, Width, 60}, 0, Row, Column, TGridDrawState());
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    return log.OfKind(gfx::dkText);
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TFooterTable Table;
  TWrappingGrid* Grid = nullptr;
  TColumnVd* Column = nullptr;
  TColumnFooterVd* Served = nullptr;
};

// A row served by Footers[0] shows that footer's text, but aligns, wraps and cuts it as the
// column's Footer says.
TEST_F(FooterCellTest, TheLookOfARowServedByFootersComesFromFooter) {
  Served->SetValue(u"served");
  Column->Footer()->SetAlignment(rtl::taRightJustify);
  std::vector<gfx::TDrawRecord> texts = Draw(0, 200);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"served");
  EXPECT_GT(texts[0].Points[0].X, 100);
  Column->Footer()->SetAlignment(rtl::taLeftJustify);
  Served->SetAlignment(rtl::taRightJustify);
  texts = Draw(0, 200);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_LT(texts[0].Points[0].X, 10);

  Served->SetValue(u"alpha beta gamma delta");
  Served->SetWordWrap(true);
  Served->SetEndEllipsis(true);
  texts = Draw(0, 60);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"alpha beta gamma delta");

  Served->SetWordWrap(false);
  Served->SetEndEllipsis(false);
  Column->Footer()->SetWordWrap(true);
  texts = Draw(0, 60);
  EXPECT_GT(texts.size(), 1u);

  Column->Footer()->SetWordWrap(false);
  Column->Footer()->SetEndEllipsis(true);
  texts = Draw(0, 60);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].Text.find(u"..."), rtl::String::npos) << rtl::StringToUtf8(texts[0].Text);
}

// A changed sum repaints the footer rows, the trailing rows of the grid, and nothing else.
TEST_F(FooterCellTest, AChangedSumRepaintsTheFooterRows) {
  Grid->SetRowCount(4);
  Grid->SetFixedRowCount(1);
  Grid->SetContraRowCount(2);
  Column->Footer()->SetValueType(fvtCount);
  Grid->SumList()->SetActive(true);
  H.ClearInvalidations();
  Grid->SumList()->RecalcAll();
  EXPECT_EQ(Grid->GetFooterValue(1, Column), u"3");
  std::vector<rtl::Integer> tops;
  for (const auto& r : H.Invalidations())
    if (r.Wnd == Grid->Handle()) tops.push_back(r.Rect.Top);
  ASSERT_FALSE(tops.empty());
  // Both footer rows repaint; the current row the recount's walk came back to may repaint too.
  const rtl::Integer firstFooterTop = Grid->CellRect(0, Grid->FullRowCount() - 2).Top;
  EXPECT_GE(std::count_if(tops.begin(), tops.end(), [&](rtl::Integer Top) { return Top >= firstFooterTop; }), 2);
}

// The handler sees the footer text and the Footer's alignment and may change both.
TEST_F(FooterCellTest, TheFooterParamsHandlerChangesTextAndAlignment) {
  Served->SetValue(u"served");
  Column->Footer()->SetAlignment(rtl::taCenter);
  rtl::TAlignment seen = rtl::taLeftJustify;
  Grid->SetOnGetFooterParams(TDBGridVdFooterParamsEvent(
      [&](rtl::TObject*, rtl::Integer, rtl::Integer Row, TColumnVd*, gfx::TFont*, gfx::TColor& Background,
          rtl::TAlignment& Alignment, TGridDrawState, rtl::String& Text) {
        seen = Alignment;
        EXPECT_EQ(Row, 0);
        EXPECT_EQ(Text, u"served");
        Text = u"changed";
        Alignment = rtl::taLeftJustify;
        Background = gfx::clRed;
      }));
  std::vector<gfx::TDrawRecord> texts = Draw(0, 200);
  EXPECT_EQ(seen, rtl::taCenter);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"changed");
  EXPECT_LT(texts[0].Points[0].X, 10);
  EXPECT_EQ(Grid->Canvas()->Brush()->Color(), gfx::clRed);
}

}  // namespace
}  // namespace vd_test
