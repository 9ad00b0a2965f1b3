// The data grid's layout: the indicator, frozen and trailing columns, the standard row height
// with rows fitted to the text, the in-place button height, the title row, columns fitted to
// the client width, the user's resizing and moving of columns, and the link coming and going.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/base/text_drawing.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/grid_data_link.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/gfx/fixed_metrics_engine.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// The fixed engine's metrics with two pixels of external leading: a line of text is two
// pixels taller than "Wg".
class TLeadingTextEngine : public vd_test::TFixedEngineMetricsVariant {
 public:
  gfx::TTextMetric Metrics(const gfx::TFontDescription& Font) override {
    gfx::TTextMetric tm = TFixedEngineMetricsVariant::Metrics(Font);
    tm.tmExternalLeading = 2;
    return tm;
  }
};

// Columns that are never the dataset's default ones and are rebuilt from the visible fields
// alone: over a dataset without visible fields the grid has no column at all.
class TNoDefaultColumnsVd : public TDBGridColumnsVd {
  RTL_CLASS(TNoDefaultColumnsVd, TDBGridColumnsVd)
 public:
  using TDBGridColumnsVd::TDBGridColumnsVd;
  bool IsDefaultState() override { return false; }
  bool KeepExistingBars() override { return false; }
};

class TNoDefaultColumnsGridVd : public TCustomDBGridVd {
  RTL_CLASS(TNoDefaultColumnsGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TNoDefaultColumnsVd>(this, TDBGridColumnVd::StaticClass());
  }
};

class LayoutTest : public TStdTest {
 protected:
  // A grid of Count integer columns of their own over Records records, with a window.
  template <class T = TCustomDBGridVd>
  T* MakeGrid(int Count = 3, int Records = 3, bool Bound = true) {
    table = std::make_unique<TColumnsTable>(Count, Records);
    T* grid = Make<T>(0, 0, 360, 250);
    for (int i = 0; i < Count; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    if (Bound) {
      table->DataSet->Open();
      grid->SetDataSource(table->Source.get());
    }
    grid->HandleNeeded();
    grid->LayoutChanged();
    return grid;
  }
  // Neither indicator nor column lines, and the client exactly Width pixels wide.
  static void PlainClient(TCustomDBGridVd* Grid, int Width) {
    SetOption(Grid, dgIndicator, false);
    SetOption(Grid, dgColLines, false);
    Grid->SetBounds(0, 0, Grid->Width() + Width - Grid->GridClientWidth(), Grid->Height());
    Grid->LayoutChanged();
    ASSERT_EQ(Grid->GridClientWidth(), Width);
  }
  static std::vector<int> Widths(TCustomDBGridVd* Grid) {
    std::vector<int> widths;
    for (int i = 0; i < Grid->Columns()->Count(); ++i) widths.push_back(Grid->Columns()->Columns(i)->Width());
    return widths;
  }
  static std::vector<int> InitWidths(TCustomDBGridVd* Grid) {
    std::vector<int> widths;
    for (int i = 0; i < Grid->Columns()->Count(); ++i) widths.push_back(Grid->Columns()->Columns(i)->InitWidth());
    return widths;
  }
  static void SetInitWidths(TCustomDBGridVd* Grid, const std::vector<int>& Widths) {
    for (size_t i = 0; i < Widths.size(); ++i)
      Grid->Columns()->Columns(static_cast<rtl::Integer>(i))->SetInitWidth(Widths[i]);
    Grid->LayoutChanged();
  }
  // Field names of the columns, in column order.
  static std::string Order(TCustomDBGridVd* Grid) {
    std::string order;
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
      order += rtl::StringToUtf8(Grid->Columns()->Columns(i)->FieldName()) + " ";
    return order;
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

// --- Indicator, frozen and trailing columns.

TEST_F(LayoutTest, TheIndicatorShowsForAnyOfItsThreeReasons) {
  struct Case {
    bool Indicator, RecNo, Checkboxes;
    int Offset;
  };
  const Case cases[] = {
      {true, false, false, 1}, {false, false, false, 0}, {false, true, false, 1}, {false, false, true, 1}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    SetOption(grid, dgIndicator, c.Indicator);
    SetOptionVd(grid, dghShowRecNo, c.RecNo);
    TDBGridVdIndicatorOptions indicator = grid->IndicatorOptions();
    if (c.Checkboxes) indicator.Include(gioShowRowselCheckboxesVd);
    grid->SetIndicatorOptions(indicator);
    EXPECT_EQ(grid->IndicatorOffset(), c.Offset) << c.Indicator << c.RecNo << c.Checkboxes;
    EXPECT_EQ(grid->FixedColCount(), c.Offset);
    EXPECT_EQ(grid->ColCount(), c.Offset + 3);
    EXPECT_EQ(grid->DataColToGridCol(0), c.Offset);
  }
}

TEST_F(LayoutTest, FrozenAndTrailingColumnsLeaveOneColumnScrolling) {
  struct Case {
    int Frozen, Contra;
    int ExpectedFrozen, ExpectedContra;
  };
  const Case cases[] = {
      {1, 0, 1, 0},
      {5, 0, 2, 0},  // more frozen columns than there are: all but the last
      {1, 1, 1, 1},
      {1, 3, 1, 1},  // more trailing columns than are left: all but one of them
  };
  for (const Case& c : cases) {
    // Columns built from the fields: the frozen count is taken as it comes until the link is
    // active.
    table = std::make_unique<TColumnsTable>(3, 3);
    TCustomDBGridVd* grid = Make<TCustomDBGridVd>(0, 0, 360, 250);
    grid->HandleNeeded();
    grid->SetFrozenCols(c.Frozen);
    grid->SetContraColCount(c.Contra);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->LayoutChanged();
    EXPECT_EQ(grid->FrozenColCount(), c.ExpectedFrozen) << c.Frozen << " " << c.Contra;
    EXPECT_EQ(grid->FixedColCount(), c.ExpectedFrozen + 1);
    EXPECT_EQ(grid->FullColCount() - grid->ColCount(), c.ExpectedContra) << "the trailing columns laid out";
    EXPECT_EQ(grid->ContraColCount(), c.Contra) << "the count asked for stays";
    EXPECT_EQ(grid->FullColCount(), 1 + 3) << "every column keeps its grid column";
  }
}

TEST_F(LayoutTest, AnActiveLinkWithoutColumnsFreezesNone) {
  table = std::make_unique<TColumnsTable>(2, 3);
  TCustomDBGridVd* grid = Make<TNoDefaultColumnsGridVd>(0, 0, 300, 200);
  grid->SetFrozenCols(1);
  table->DataSet->Open();
  for (int f = 0; f < table->DataSet->FieldCount(); ++f) table->DataSet->Fields()->Fields(f)->SetVisible(false);
  grid->SetDataSource(table->Source.get());
  grid->HandleNeeded();
  grid->LayoutChanged();
  ASSERT_TRUE(grid->DataLink()->Active());
  ASSERT_EQ(grid->Columns()->Count(), 0);
  EXPECT_EQ(grid->FrozenColCount(), 0);
  EXPECT_EQ(grid->FixedColCount(), grid->IndicatorOffset());
  EXPECT_EQ(grid->ContraColCount(), 0);
}

TEST_F(LayoutTest, TheVisibleEndsSkipHiddenColumns) {
  TCustomDBGridVd* grid = MakeGrid(5);
  grid->SetFrozenCols(1);
  grid->SetContraColCount(1);
  grid->Columns()->Columns(1)->SetVisible(false);
  grid->Columns()->Columns(3)->SetVisible(false);
  grid->LayoutChanged();
  TDBGridColumnsVd* columns = grid->Columns();
  EXPECT_EQ(columns->FirstScrollVisibleColumn(), columns->Columns(2));
  EXPECT_EQ(columns->LastScrollVisibleColumn(), columns->Columns(2));
  EXPECT_EQ(grid->VisibleAxisBars()->Count(), 3);
}

TEST_F(LayoutTest, TheVisibleColumnsAreTheGridsVisibleBarsTypedInColumnOrder) {
  TCustomDBGridVd* grid = MakeGrid(4);
  TDBGridColumnsVd* columns = grid->Columns();
  TColumnsVdList* visible = grid->VisibleColumns();
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->ClassType(), TColumnsVdList::StaticClass());
  EXPECT_EQ(static_cast<TAxisBarsVdList*>(visible), grid->VisibleAxisBars());
  struct Case {
    std::vector<int> Hidden;
    std::vector<int> Visible;
  };
  for (const Case& c : {Case{{1}, {0, 2, 3}}, Case{{0, 3}, {1, 2}}, Case{{}, {0, 1, 2, 3}}}) {
    for (int i = 0; i < 4; ++i) columns->Columns(i)->SetVisible(true);
    for (int i : c.Hidden) columns->Columns(i)->SetVisible(false);
    grid->LayoutChanged();
    std::vector<int> seen;
    for (rtl::Integer i = 0; i < visible->Count(); ++i) seen.push_back(visible->Column(i)->Index());
    EXPECT_EQ(seen, c.Visible);
  }
}

// --- Row heights and the in-place button.

TEST_F(LayoutTest, TheStandardRowIsWgWithItsMarginsAndLine) {
  struct Case {
    bool Flat, RowLines;
    int Expected;
  };
  const Case cases[] = {{false, true, 17}, {true, true, 15}, {false, false, 16}, {true, false, 14}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    ASSERT_EQ(TextHeightInFontVd(grid, grid->Font(), u"Wg"), 13);
    ASSERT_EQ(grid->GridLineWidth(), 1);
    grid->SetFlat(c.Flat);
    SetOption(grid, dgRowLines, c.RowLines);
    grid->LayoutChanged();
    EXPECT_EQ(grid->StdDefaultRowHeight(), c.Expected) << c.Flat << c.RowLines;
    EXPECT_EQ(grid->StdDefaultTextHeight(), 13);
  }
}

TEST_F(LayoutTest, RowsFittedToTheTextSnapToWholeLines) {
  struct Case {
    int RowHeight;
    int Expected, Lines;
  };
  // "Wg" 13 and 4 of margins and line: 30 is two lines, 33 keeps less than half a line over,
  // 37 more than half.
  const Case cases[] = {{30, 30, 2}, {33, 30, 2}, {37, 43, 3}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    grid->SetRowHeight(c.RowHeight);
    SetOptionVd(grid, dghFitRowHeightToText, true);
    EXPECT_EQ(grid->StdDefaultRowHeight(), c.Expected) << c.RowHeight;
    EXPECT_EQ(grid->RowLines(), c.Lines);
    EXPECT_EQ(grid->RowHeight(), 4) << "what is left over the lines is the margins and the line";
    grid->LayoutChanged();
    EXPECT_EQ(grid->StdDefaultRowHeight(), c.Expected) << "a second layout keeps it";
  }
}

TEST_F(LayoutTest, RowsFittedToTheTextKeepTheirHeightWithExternalLeading) {
  TLeadingTextEngine leading;
  gfx::TTextEngineSaver useLeading{leading};
  TCustomDBGridVd* grid = MakeGrid();
  ASSERT_EQ(TextHeightInFontVd(grid, grid->Font(), u"Wg"), 13);
  ASSERT_EQ(GetFontTextHeightVd(grid->Canvas(), grid->Font(), true), 15);
  SetOptionVd(grid, dghFitRowHeightToText, true);
  grid->SetRowLines(4);
  const int first = grid->StdDefaultRowHeight();
  EXPECT_EQ(first, 4 * 13 + 4);
  for (int i = 0; i < 10; ++i) grid->LayoutChanged();
  EXPECT_EQ(grid->StdDefaultRowHeight(), first);
  EXPECT_EQ(grid->RowLines(), 4);
  // Without fitting, lines are the font's whole lines.
  SetOptionVd(grid, dghFitRowHeightToText, false);
  EXPECT_EQ(grid->StdDefaultRowHeight(), 4 + 4 * 15);
}

TEST_F(LayoutTest, TheInplaceButtonIsAsTallAsTheRowUpToOneAndAHalfWidths) {
  for (bool flat : {false, true}) {
    TCustomDBGridVd* grid = MakeGrid();
    grid->SetFlat(flat);
    grid->RecreateWnd();
    grid->HandleNeeded();
    const int width = grid->InplaceEditorButtonWidth();
    ASSERT_GT(width, 0);
    const int limit = rtl::Round(static_cast<rtl::Extended>(width) * 3 / 2);
    grid->SetRowHeight(limit);
    EXPECT_EQ(grid->InplaceEditorButtonHeight(), limit) << flat;
    grid->SetRowHeight(limit + 1);
    EXPECT_EQ(grid->InplaceEditorButtonHeight(), DefaultButtonHeightVd(width, flat)) << flat;
    // Wrapped text has room once a row holds more than one line.
    EXPECT_TRUE(grid->AllowWordWrap());
    grid->SetRowHeight(0);
    EXPECT_FALSE(grid->AllowWordWrap());
  }
}

// --- Titles.

TEST_F(LayoutTest, TheTitleRowTakesItsLinesItsHeightOrItsLevels) {
  struct Case {
    int TitleLines, TitleHeight;
    int Expected;
  };
  // Lines of the title font are 13 high, plus 2; the row line adds 1.
  const Case cases[] = {{0, 0, 13 + 4}, {2, 0, 2 * 13 + 2 + 1}, {0, 10, 10 + 1}, {1, 5, 13 + 2 + 5 + 1}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    ASSERT_EQ(grid->Interlinear(), 4);
    grid->SetTitleLines(c.TitleLines);
    grid->SetTitleHeight(c.TitleHeight);
    grid->LayoutChanged();
    EXPECT_EQ(grid->TitleRowHeight(), c.Expected) << c.TitleLines << " " << c.TitleHeight;
    EXPECT_EQ(grid->RowHeights(0), c.Expected + 1);
  }
}

TEST_F(LayoutTest, AMultiLevelTitleIsAsTallAsItsBands) {
  TCustomDBGridVd* grid = MakeGrid(2);
  const int single = grid->TitleRowHeight();
  grid->Columns()->Columns(0)->Title()->SetCaption(u"A|X");
  grid->Columns()->Columns(1)->Title()->SetCaption(u"A|Y");
  grid->SetUseMultiTitle(true);
  grid->LayoutChanged();
  ASSERT_EQ(grid->HeadTree()->Root()->Count(), 1);
  EXPECT_GT(grid->TitleRowHeight(), single);
  EXPECT_EQ(grid->RowHeights(0), grid->TitleRowHeight() + 1);
  // A row panel shows its titles inside the master cell.
  grid->RowPanel()->SetActive(true);
  EXPECT_EQ(grid->TitleRowHeight(), grid->RowPanelPart()->MasterCellHeight());
}

// --- Columns fitted to the client.

TEST_F(LayoutTest, FittedColumnsShareTheClientAndTheRestGoesRightmost) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetAutoFitColWidths(true);
  PlainClient(grid, 301);
  SetInitWidths(grid, {100, 100, 100});
  EXPECT_EQ(Widths(grid), (std::vector<int>{100, 100, 101}));
  // The indicator and the lines come off the client first.
  SetOption(grid, dgColLines, true);
  EXPECT_EQ(Widths(grid), (std::vector<int>{99, 99, 100}));
}

TEST_F(LayoutTest, AClampedColumnLeavesTheFittingAndTheRestRefit) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetAutoFitColWidths(true);
  PlainClient(grid, 300);
  grid->Columns()->Columns(0)->SetMaxWidth(50);
  SetInitWidths(grid, {100, 100, 100});
  EXPECT_EQ(Widths(grid), (std::vector<int>{50, 125, 125}));
  EXPECT_TRUE(grid->Columns()->Columns(0)->NotInWidthRange());
  EXPECT_FALSE(grid->Columns()->Columns(1)->NotInWidthRange());
}

TEST_F(LayoutTest, ColumnsWithNothingToScaleKeepTheirWidths) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetAutoFitColWidths(true);
  PlainClient(grid, 300);
  for (int i = 0; i < 3; ++i) grid->Columns()->Columns(i)->SetMaxWidth(0);
  const std::vector<int> before = Widths(grid);
  SetInitWidths(grid, {0, 0, 0});
  EXPECT_EQ(Widths(grid), before);
  // Limits that refuse every pixel of the rest end the spreading too.
  for (int i = 0; i < 3; ++i) grid->Columns()->Columns(i)->SetMaxWidth(10);
  SetInitWidths(grid, {1, 1, 1});
  EXPECT_EQ(Widths(grid), (std::vector<int>{10, 10, 10}));
  // Fixed columns wider than the client leave the fitting nothing, never less.
  for (int i = 0; i < 3; ++i) grid->Columns()->Columns(i)->SetMaxWidth(0);
  grid->Columns()->Columns(0)->SetAutoFitColWidth(false);
  grid->Columns()->Columns(0)->SetWidth(500);
  SetInitWidths(grid, {0, 100, 100});
  EXPECT_EQ(Widths(grid), (std::vector<int>{500, 0, 0}));
  // The lines come off what the fixed column leaves, and that goes no lower than nothing.
  SetOption(grid, dgColLines, true);
  grid->Columns()->Columns(0)->SetWidth(100);
  SetInitWidths(grid, {0, 100, 100});
  ASSERT_GT(Widths(grid)[1], 0);
  grid->Columns()->Columns(0)->SetWidth(299);
  grid->LayoutChanged();
  EXPECT_EQ(Widths(grid), (std::vector<int>{299, 0, 0}));
}

TEST_F(LayoutTest, AFittedRowPanelFillsTheClient) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetAutoFitColWidths(true);
  PlainClient(grid, 301);
  grid->RowPanel()->SetActive(true);
  EXPECT_EQ(grid->RowPanelPart()->MasterCellWidth(), 301);
  EXPECT_EQ(grid->ColWidths(0), 301) << "the panel's one grid column";
  EXPECT_EQ(grid->StdDefaultRowHeight(), grid->RowPanelPart()->MasterCellHeight() + 1)
      << "with the line between records";
}

TEST_F(LayoutTest, SelectedRowsKeepTheirHorizontalPlaceWithinTheNewWidths) {
  TCustomDBGridVd* grid = MakeGrid(5);
  SetOption(grid, dgRowSelect, true);
  for (int i = 0; i < 5; ++i) grid->Columns()->Columns(i)->SetWidth(100);
  grid->SetLeftPos(120);
  ASSERT_EQ(grid->HorzRolStartVisPos(), 120);
  grid->LayoutChanged();
  EXPECT_EQ(grid->HorzRolStartVisPos(), 120);
  {
    auto update = rtl::ScopedUpdate(*grid->Columns());
    for (int i = 0; i < 5; ++i) grid->Columns()->Columns(i)->SetWidth(70);
  }
  EXPECT_LT(grid->HorzRolStartVisPos(), 120) << "no further than the narrower columns reach";
}

// --- The user's resizing.

TEST_F(LayoutTest, AResizedGridColumnGivesItsColumnTheWidth) {
  TCustomDBGridVd* grid = MakeGrid();
  int fired = 0;
  grid->SetOnColWidthsChanged(rtl::TNotifyEvent([&fired](rtl::TObject*) { ++fired; }));
  grid->SetColWidths(2, 81);
  EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 80) << "the column line is the grid column's";
  EXPECT_GT(fired, 0);
  // The column's limits hold against the grid.
  grid->Columns()->Columns(1)->SetMaxWidth(60);
  grid->SetColWidths(2, 91);
  EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 60);
  EXPECT_EQ(grid->ColWidths(2), 61);
  // The table goes before the grid and relays it out: the counter is gone by then.
  grid->SetOnColWidthsChanged(nullptr);
}

TEST_F(LayoutTest, UnderAutoFitAResizedColumnScalesItsShare) {
  struct Case {
    bool WholeRightPart;
    std::vector<int> Init;
    int NewWidth;
    std::vector<int> ExpectedInit;
  };
  const Case cases[] = {
      // The right neighbour gives what the column takes.
      {false, {100, 100, 100}, 130, {130, 70, 100}},
      // A column that had no width starts from the new one, scaling nothing.
      {false, {0, 100, 100}, 50, {50, 50, 100}},
      // The whole right part gives it, each column in proportion: 171 of 201 of 100.
      {true, {100, 100, 100}, 130, {130, 85, 85}},
      // Nothing to the right is wider than nothing: nothing is shared.
      {true, {100, 0, 0}, 200, {66, 0, 0}},
  };
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    grid->SetAutoFitColWidths(true);
    PlainClient(grid, 301);
    SetOptionVd(grid, dghResizeWholeRightPart, c.WholeRightPart);
    SetInitWidths(grid, c.Init);
    grid->SetColWidths(grid->DataColToGridCol(0), c.NewWidth);
    EXPECT_EQ(InitWidths(grid), c.ExpectedInit) << c.WholeRightPart << " " << c.NewWidth;
  }
}

TEST_F(LayoutTest, ASelectedColumnGivesItsWidthToTheWholeSelection) {
  TCustomDBGridVd* grid = MakeGrid(4);
  SetOption(grid, dgMultiSelect, true);
  TDBGridVdSelection* selection = grid->SelectionVd();
  selection->Columns()->Select(grid->Columns()->Columns(0), false);
  selection->Columns()->Select(grid->Columns()->Columns(2), true);
  ASSERT_EQ(selection->SelectionType(), gstColumns);
  grid->SetColWidths(grid->DataColToGridCol(2), 71);
  EXPECT_EQ(Widths(grid)[0], 70);
  EXPECT_EQ(Widths(grid)[2], 70);
  EXPECT_NE(Widths(grid)[1], 70);
  EXPECT_EQ(grid->ColWidths(grid->DataColToGridCol(0)), 71);
}

// --- Moving columns.

TEST_F(LayoutTest, AMovedColumnTakesItsPlaceAndTellsInDataColumns) {
  TCustomDBGridVd* grid = MakeGrid(4);
  std::vector<int> moves;
  grid->SetOnColumnMoved(TMovedEvent([&moves](rtl::TObject*, rtl::Integer From, rtl::Integer To) {
    moves.push_back(From);
    moves.push_back(To);
  }));
  grid->MoveColumn(grid->DataColToGridCol(0), grid->DataColToGridCol(2));
  EXPECT_EQ(Order(grid), "f1 f2 f0 f3 ");
  EXPECT_EQ(moves, (std::vector<int>{0, 2}));
  grid->SetOnColumnMoved(nullptr);
}

TEST_F(LayoutTest, SelectedColumnsMoveAsABlockInSelectionOrder) {
  struct Case {
    int From, To;
    std::string Expected;
  };
  // f3 then f1 are selected; the selection keeps its columns in grid order.
  const Case cases[] = {
      {3, 0, "f1 f3 f0 f2 f4 "},  // to the far left: first
      {1, 2, "f0 f2 f1 f3 f4 "},  // right: after the column it passed
      {3, 2, "f0 f1 f3 f2 f4 "},  // left: before the column it passed
  };
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid(5);
    SetOption(grid, dgMultiSelect, true);
    TDBGridVdSelectionCols* selected = grid->SelectionVd()->Columns();
    selected->Select(grid->Columns()->Columns(3), false);
    selected->Select(grid->Columns()->Columns(1), true);
    grid->MoveColumn(grid->DataColToGridCol(c.From), grid->DataColToGridCol(c.To));
    EXPECT_EQ(Order(grid), c.Expected) << c.From << " " << c.To;
  }
}

TEST_F(LayoutTest, DefaultColumnsMovedAsABlockReorderTheFields) {
  table = std::make_unique<TColumnsTable>(4, 3);
  TCustomDBGridVd* grid = Make<TCustomDBGridVd>(0, 0, 360, 250);
  table->DataSet->Open();
  grid->SetDataSource(table->Source.get());
  grid->HandleNeeded();
  ASSERT_EQ(grid->Columns()->State(), csDefault);
  SetOption(grid, dgMultiSelect, true);
  TDBGridVdSelectionCols* selected = grid->SelectionVd()->Columns();
  selected->Select(grid->Columns()->Columns(2), false);
  selected->Select(grid->Columns()->Columns(3), true);
  grid->MoveColumn(grid->DataColToGridCol(2), grid->DataColToGridCol(0));
  std::string fields;
  for (int f = 0; f < table->DataSet->FieldCount(); ++f)
    fields += rtl::StringToUtf8(table->DataSet->Fields()->Fields(f)->FieldName()) + " ";
  EXPECT_EQ(fields, "f2 f3 f0 f1 ");
  EXPECT_EQ(Order(grid), "f2 f3 f0 f1 ");
}

// --- The link.

TEST_F(LayoutTest, TheLinkComingAndGoingResetsTheSelectionAndTheSums) {
  TCustomDBGridVd* grid = MakeGrid();
  EXPECT_NE(dynamic_cast<TGridDataLinkVd*>(grid->DataLink()), nullptr);
  EXPECT_EQ(grid->SumList()->DataSet(), table->DataSet.get());
  SetOption(grid, dgMultiSelect, true);
  grid->SelectionVd()->SelectAll();
  ASSERT_EQ(grid->SelectionVd()->SelectionType(), gstAll);
  table->DataSet->Close();
  EXPECT_NE(grid->SelectionVd()->SelectionType(), gstAll);
  EXPECT_EQ(grid->SumList()->DataSet(), table->DataSet.get());
  // The scroll bar shows an inactive grid.
  int position = -1, min = -1, max = -1, page = -1;
  grid->GetVertScrollBarParams(position, min, max, page);
  EXPECT_EQ(max, 1);
  table->DataSet->Open();
  grid->GetVertScrollBarParams(position, min, max, page);
  EXPECT_EQ(min, 1) << "a sequenced dataset shows its record numbers through the sum list";
}

// Logs the grid's reaction to the link and every scroll-bar update, in order.
class TLinkLogGridVd : public TCustomDBGridVd {
  RTL_CLASS(TLinkLogGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  void LinkActive(bool Value) override {
    TCustomDBGridVd::LinkActive(Value);
    Log.emplace_back(Value ? "up" : "down");
  }
  void UpdateScrollBars() override {
    Log.emplace_back("bars");
    TCustomDBGridVd::UpdateScrollBars();
  }
  std::vector<std::string> Log;
};

// The grid's own reaction updates the bars too; the link's update comes after it, so a
// descendant's reaction is shown as well.
TEST_F(LayoutTest, TheLinkUpdatesTheScrollBarsAfterTheGridsReaction) {
  TLinkLogGridVd* grid = MakeGrid<TLinkLogGridVd>();
  for (bool open : {false, true}) {
    grid->Log.clear();
    table->DataSet->SetActive(open);
    const auto reaction = std::find(grid->Log.begin(), grid->Log.end(), open ? "up" : "down");
    ASSERT_NE(reaction, grid->Log.end()) << open;
    EXPECT_NE(std::find(reaction, grid->Log.end(), "bars"), grid->Log.end()) << open;
  }
}

TEST_F(LayoutTest, TheSumListFollowsTheDataSetTheLinkComesUpWith) {
  TCustomDBGridVd* grid = MakeGrid();
  TColumnsTable other(3, 2);
  table->DataSet->Close();
  table->Source->SetDataSet(other.DataSet.get());
  ASSERT_EQ(grid->DataSource(), table->Source.get());
  other.DataSet->Open();
  ASSERT_TRUE(grid->DataLink()->Active());
  EXPECT_EQ(grid->SumList()->DataSet(), other.DataSet.get());
  table->Source->SetDataSet(table->DataSet.get());
}

}  // namespace
}  // namespace vd_test
