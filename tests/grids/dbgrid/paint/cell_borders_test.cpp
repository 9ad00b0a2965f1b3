// Which lines of a cell the data grid draws, and in which colour: a table of cases over the
// areas (title, filter row, indicator, data, footer), the sides and the parameter objects'
// settings; the grid's outer boundary, also with a data boundary colour of clNone; the
// recorded painting of the boundary; the group rows of a grouped view over the table double;
// and, since the decision runs for every side of every painted cell, that it allocates nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/support/allocation_count.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TColor;

const TColor kDark = gfx::RGB(40, 40, 40);
const TColor kBright = gfx::RGB(220, 220, 220);
const TColor kTitleV = gfx::RGB(100, 0, 0);
const TColor kTitleH = gfx::RGB(0, 40, 0);  // darker than kTitleV
const TColor kFilterV = gfx::RGB(0, 0, 200);
const TColor kFilterH = gfx::RGB(200, 0, 200);
const TColor kIndV = gfx::RGB(0, 0, 90);     // darker than kIndH
const TColor kIndH = gfx::RGB(150, 150, 0);  // lighter than kTitleV
const TColor kFootV = gfx::RGB(120, 0, 120);  // darker than kFootH
const TColor kFootH = gfx::RGB(0, 130, 130);
const TColor kDataV = gfx::RGB(50, 150, 50);  // darker than kDataH
const TColor kDataH = gfx::RGB(200, 100, 0);
// The case does not look at the colour.
const TColor kAny = gfx::clDefault;

using TBorderSetup = std::function<void(TCustomDBGridVd*)>;
using TPick = std::function<TGridCoord(TCustomDBGridVd*)>;

// Cells the cases look at. The grid shows the indicator, the title, the filter row, four
// data rows and two footer rows.
TGridCoord TitleData(TCustomDBGridVd* G) { return {G->IndicatorOffset(), 0}; }
TGridCoord TitleIndicator(TCustomDBGridVd*) { return {0, 0}; }
TGridCoord TitleLast(TCustomDBGridVd* G) { return {G->ColCount() - 1, 0}; }
TGridCoord FilterData(TCustomDBGridVd* G) { return {G->IndicatorOffset(), 1}; }
TGridCoord Data(TCustomDBGridVd* G) { return {G->IndicatorOffset(), G->TopDataOffset()}; }
TGridCoord DataLast(TCustomDBGridVd* G) { return {G->ColCount() - 1, G->TopDataOffset()}; }
TGridCoord AfterLast(TCustomDBGridVd* G) { return {G->ColCount(), G->TopDataOffset()}; }
TGridCoord IndicatorData(TCustomDBGridVd* G) { return {0, G->TopDataOffset()}; }
TGridCoord Footer0(TCustomDBGridVd* G) { return {G->IndicatorOffset(), G->DataBox().Bottom + 1}; }
TGridCoord Footer1(TCustomDBGridVd* G) { return {G->IndicatorOffset(), G->DataBox().Bottom + 2}; }
TGridCoord IndicatorFooter0(TCustomDBGridVd* G) { return {0, G->DataBox().Bottom + 1}; }
TGridCoord IndicatorFooter1(TCustomDBGridVd* G) { return {0, G->DataBox().Bottom + 2}; }

struct TBorderCase {
  const char* What;
  TBorderSetup Setup;
  TPick Cell;
  TGridCellBorderTypeVd Side;
  bool Drawn;
  TColor Color;
};

void PrintTo(const TBorderCase& Case, std::ostream* Out) { *Out << Case.What; }

// Every line colour set, none a system colour: the table's grid, with the filter row and
// two footer rows.
void SetTableLines(TCustomDBGridVd* Grid) {
  TDBGridLineParamsVd* lines = Grid->GridLineParams();
  lines->SetDarkColor(kDark);
  lines->SetBrightColor(kBright);
  lines->SetDataVertColor(kDataV);
  lines->SetDataHorzColor(kDataH);
  Grid->TitleParams()->SetVertLineColor(kTitleV);
  Grid->TitleParams()->SetHorzLineColor(kTitleH);
  Grid->IndicatorParams()->SetVertLineColor(kIndV);
  Grid->IndicatorParams()->SetHorzLineColor(kIndH);
  Grid->FooterParams()->SetVertLineColor(kFootV);
  Grid->FooterParams()->SetHorzLineColor(kFootH);
  Grid->STFilter()->SetVisible(true);
  Grid->STFilter()->SetVertLineColor(kFilterV);
  Grid->STFilter()->SetHorzLineColor(kFilterH);
  Grid->SetFooterRowCount(2);
  Grid->RecalcRowLayout();
}

class CellBordersTable : public TPaintGridTest<>, public testing::WithParamInterface<TBorderCase> {
 protected:
  CellBordersTable() { SetTableLines(Grid); }
};

const auto kNone = [](TCustomDBGridVd*) {};
const auto kBoundaries = [](TCustomDBGridVd* G) { G->GridLineParams()->SetGridBoundaries(true); };

const TBorderCase kBorderCases[] = {
    // Titles.
    {"title right: the title's vertical colour", kNone, TitleData, cbtRightVd, true, kTitleV},
    {"title bottom: the title's horizontal colour", kNone, TitleData, cbtBottomVd, true, kTitleH},
    {"title right without the title's vertical lines",
     [](TCustomDBGridVd* G) { G->TitleParams()->SetVertLines(false); }, TitleData, cbtRightVd, false, kAny},
    {"border in the fill: no vertical line of a column title",
     [](TCustomDBGridVd* G) { G->TitleParams()->SetBorderInFillStyle(true); }, TitleData, cbtRightVd, false, kAny},
    {"border in the fill: the indicator's title keeps its vertical line",
     [](TCustomDBGridVd* G) { G->TitleParams()->SetBorderInFillStyle(true); }, TitleIndicator, cbtRightVd, true,
     kAny},
    {"border in the fill: no title bottom line",
     [](TCustomDBGridVd* G) { G->TitleParams()->SetBorderInFillStyle(true); }, TitleData, cbtBottomVd, false, kAny},
    {"indicator title: the title's colour while the indicator's horizontal is lighter", kNone, TitleIndicator,
     cbtRightVd, true, kTitleV},
    {"indicator title: the indicator's vertical colour under a darker indicator horizontal",
     [](TCustomDBGridVd* G) { G->IndicatorParams()->SetHorzLineColor(gfx::clBlack); }, TitleIndicator, cbtRightVd,
     true, kIndV},
    // The filter row under the titles.
    {"filter row right: the filter's own colour", kNone, FilterData, cbtRightVd, true, kFilterV},
    {"filter row bottom: the filter's own colour", kNone, FilterData, cbtBottomVd, true, kFilterH},
    {"filter row with clNone keeps the title's colour",
     [](TCustomDBGridVd* G) { G->STFilter()->SetVertLineColor(gfx::clNone); }, FilterData, cbtRightVd, true, kTitleV},
    // The indicator beside data and footer rows.
    {"indicator right: its vertical colour", kNone, IndicatorData, cbtRightVd, true, kIndV},
    {"indicator bottom: its horizontal colour", kNone, IndicatorData, cbtBottomVd, true, kIndH},
    {"indicator right without its vertical lines",
     [](TCustomDBGridVd* G) { G->IndicatorParams()->SetVertLines(false); }, IndicatorData, cbtRightVd, false, kAny},
    {"indicator vertical colour clNone: the grid's line in the dark colour",
     [](TCustomDBGridVd* G) { G->IndicatorParams()->SetVertLineColor(gfx::clNone); }, IndicatorData, cbtRightVd,
     true, kDark},
    {"indicator on the first footer: its darker vertical colour on top", kNone, IndicatorFooter0, cbtTopVd, true,
     kIndV},
    {"indicator on the last footer: the bottom follows the footer's horizontal lines",
     [](TCustomDBGridVd* G) { G->FooterParams()->SetHorzLines(false); }, IndicatorFooter1, cbtBottomVd, false, kAny},
    {"indicator on a footer without its horizontal lines: the footer rule",
     [](TCustomDBGridVd* G) { G->IndicatorParams()->SetHorzLines(false); }, IndicatorFooter0, cbtRightVd, true,
     kFootV},
    {"indicator on a footer, footer rule: a darker indicator horizontal brings its vertical colour",
     [](TCustomDBGridVd* G) {
       G->IndicatorParams()->SetHorzLines(false);
       G->IndicatorParams()->SetHorzLineColor(gfx::clBlack);
     },
     IndicatorFooter0, cbtRightVd, true, kIndV},
    // Data cells.
    {"data right: the data vertical colour", kNone, Data, cbtRightVd, true, kDataV},
    {"data bottom: the data horizontal colour", kNone, Data, cbtBottomVd, true, kDataH},
    {"data bottom without data horizontal lines",
     [](TCustomDBGridVd* G) { G->GridLineParams()->SetDataHorzLines(false); }, Data, cbtBottomVd, false, kAny},
    {"data right without data vertical lines",
     [](TCustomDBGridVd* G) { G->GridLineParams()->SetDataVertLines(false); }, Data, cbtRightVd, false, kAny},
    // Footers.
    {"footer right: the footer's vertical colour", kNone, Footer0, cbtRightVd, true, kFootV},
    {"footer right without its vertical lines: undrawn, in the indicator's colour",
     [](TCustomDBGridVd* G) { G->FooterParams()->SetVertLines(false); }, Footer0, cbtRightVd, false, kIndV},
    {"first footer top: the darker of the footer's colours", kNone, Footer0, cbtTopVd, true, kFootV},
    {"second footer top: the footer's horizontal colour", kNone, Footer1, cbtTopVd, true, kFootH},
    {"last footer bottom: the darker of the footer's colours", kNone, Footer1, cbtBottomVd, true, kFootV},
    {"footer bottom without its horizontal lines",
     [](TCustomDBGridVd* G) { G->FooterParams()->SetHorzLines(false); }, Footer0, cbtBottomVd, false, kFootH},
    // The grid's outer boundary.
    {"boundaries, data colours left alone: the last column's right edge is dark",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetDataVertColor(gfx::clDefault);
       G->GridLineParams()->SetDataHorzColor(gfx::clDefault);
     },
     DataLast, cbtRightVd, true, kDark},
    {"boundaries with data colours: the darker of them", kBoundaries, DataLast, cbtRightVd, true, kDataV},
    {"boundaries with a boundary colour of its own, data lines off",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetDataBoundaryColor(gfx::clRed);
       G->GridLineParams()->SetDataVertLines(false);
     },
     DataLast, cbtRightVd, true, gfx::clRed},
    {"boundary colour clNone: no right edge, whatever the data lines",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetDataBoundaryColor(gfx::clNone);
     },
     DataLast, cbtRightVd, false, kAny},
    {"boundary colour clNone: no line left of the space after the last column",
     [](TCustomDBGridVd* G) { G->GridLineParams()->SetDataBoundaryColor(gfx::clNone); }, AfterLast, cbtLeftVd, false,
     kAny},
    {"column lines close the last column by the darker data colour", kNone, AfterLast, cbtLeftVd, true, kDataV},
    {"the title's right edge: the darker title colour", kNone, TitleLast, cbtRightVd, true, kTitleH},
    {"boundaries without empty space: the last row's bottom in the darker data colour",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetVertEmptySpaceStyle(dessNonVd);
     },
     Footer1, cbtBottomVd, true, kDataV},
    {"boundaries without empty space: the indicator's bottom edge is dark",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetVertEmptySpaceStyle(dessNonVd);
     },
     IndicatorFooter1, cbtBottomVd, true, kDark},
    {"boundary colour clNone: no bottom edge",
     [](TCustomDBGridVd* G) {
       kBoundaries(G);
       G->GridLineParams()->SetVertEmptySpaceStyle(dessNonVd);
       G->GridLineParams()->SetDataBoundaryColor(gfx::clNone);
     },
     Footer1, cbtBottomVd, false, kAny},
    {"a graded empty space leaves the last row's bottom to its area", kBoundaries, Footer1, cbtBottomVd, true,
     kFootV},
};

TEST_P(CellBordersTable, DecidesTheLineAndItsColour) {
  const TBorderCase& c = GetParam();
  c.Setup(Grid);
  Grid->RecalcRowLayout();
  ASSERT_EQ(Grid->IndicatorOffset(), 1);
  ASSERT_EQ(Grid->TopDataOffset(), 2) << "the title and the filter row";
  const TGridCoord cell = c.Cell(Grid);
  bool extend = false;
  bool drawn = !c.Drawn;
  TColor color = 0;
  Grid->GetCellBorderParams(cell.X, cell.Y, c.Side, extend, color, drawn);
  EXPECT_EQ(drawn, c.Drawn);
  EXPECT_TRUE(extend);
  if (c.Color != kAny) {
    EXPECT_EQ(color, c.Color);
  }
}

INSTANTIATE_TEST_SUITE_P(AreasSidesAndSettings, CellBordersTable, testing::ValuesIn(kBorderCases),
                         [](const testing::TestParamInfo<TBorderCase>& Info) {
                           return "Case" + std::to_string(Info.index);
                         });

class CellBordersTest : public TPaintGridTest<> {
 protected:
  bool Drawn(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd Side) {
    return Grid->IsCellBorderVisible(ACol, ARow, Side);
  }
  // The lines drawn at X from the top of grid row ARow down.
  static bool HasVertLineAt(const TPaintLog& Log, int X, const gfx::TRect& Cell, gfx::COLORREF Color) {
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine))
      if (r.Points.size() == 2 && r.Points[0].X == X && r.Points[1].X == X && r.Points[0].Y <= Cell.Top &&
          r.Points[1].Y >= Cell.Bottom - 1 && r.Color == Color)
        return true;
    return false;
  }
};

// A column without width shows no vertical line, not even the grid's boundary.
TEST_F(CellBordersTest, AColumnOfNoWidthHasNoVerticalLines) {
  Grid->GridLineParams()->SetGridBoundaries(true);
  const rtl::Integer last = Grid->ColCount() - 1;
  // A hidden column keeps its grid column, at no width.
  Grid->Columns()->Columns(2)->SetVisible(false);
  Grid->RecalcRowLayout();
  ASSERT_EQ(Grid->ColCount() - 1, last);
  ASSERT_EQ(Grid->ColWidths(last), 0);
  for (rtl::Integer row : {rtl::Integer{0}, Grid->TopDataOffset()}) {
    EXPECT_FALSE(Drawn(last, row, cbtRightVd));
    EXPECT_FALSE(Drawn(last, row, cbtLeftVd));
  }
  // The boundary moves to the last column that shows.
  EXPECT_TRUE(Drawn(last - 1, Grid->TopDataOffset(), cbtRightVd));
  bool extend = false, drawn = false;
  TColor color = 0;
  Grid->GridLineParams()->SetDataVertLines(false);
  Grid->GetCellBorderParams(last - 1, Grid->TopDataOffset(), cbtRightVd, extend, color, drawn);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(color, Grid->GridLineParams()->DarkColor());
}

// The leaves of a multi-level header draw their own vertical lines; the grid's boundary stays.
TEST_F(CellBordersTest, AMultiLevelHeaderDrawsItsOwnVerticalLines) {
  for (int i = 0; i < 3; ++i)
    Grid->Columns()->Columns(i)->Title()->SetCaption(std::u16string(u"Top|") + char16_t(u'A' + i));
  Grid->TitleParams()->SetMultiTitle(true);
  Grid->LayoutChanged();
  ASSERT_TRUE(Grid->IsUseMultiTitle());
  EXPECT_FALSE(Drawn(Grid->IndicatorOffset(), 0, cbtRightVd));
  EXPECT_TRUE(Drawn(Grid->IndicatorOffset(), 0, cbtBottomVd));
  EXPECT_TRUE(Drawn(Grid->IndicatorOffset(), Grid->TopDataOffset(), cbtRightVd)) << "data cells keep theirs";
  Grid->GridLineParams()->SetGridBoundaries(true);
  EXPECT_TRUE(Drawn(Grid->ColCount() - 1, 0, cbtRightVd)) << "the boundary";
}

// Painted: with the boundary on and the default colours, the last column's right edge and
// the last row's bottom edge are dark lines; with a boundary colour of clNone neither shows.
TEST_F(CellBordersTest, TheBoundaryIsPaintedDarkAndNotAtAllWithClNone) {
  TDBGridLineParamsVd* lines = Grid->GridLineParams();
  lines->SetGridBoundaries(true);
  lines->SetVertEmptySpaceStyle(dessNonVd);
  lines->SetDataVertLines(false);
  lines->SetDataHorzLines(false);
  Grid->RecalcRowLayout();
  const rtl::Integer lastCol = Grid->ColCount() - 1;
  const rtl::Integer lastRow = Grid->RowCount() - 1;
  const gfx::TRect cell = Grid->CellRect(lastCol, Grid->TopDataOffset());
  const gfx::TRect bottom = Grid->CellRect(Grid->IndicatorOffset(), lastRow);
  const gfx::COLORREF dark = Rgb(lines->DarkColor());
  const auto hasBottomLine = [&](const TPaintLog& Log) {
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine))
      if (r.Points.size() == 2 && r.Points[0].Y == bottom.Bottom - 1 && r.Points[1].Y == bottom.Bottom - 1 &&
          r.Points[0].X <= bottom.Left && r.Points[1].X >= bottom.Right - 1 && r.Color == dark)
        return true;
    return false;
  };

  TPaintLog log = Paint();
  EXPECT_TRUE(HasVertLineAt(log, cell.Right - 1, cell, dark));
  EXPECT_TRUE(hasBottomLine(log));
  // An inner column shows no line: the data lines are off.
  const gfx::TRect inner = Grid->CellRect(Grid->IndicatorOffset(), Grid->TopDataOffset());
  EXPECT_FALSE(HasVertLineAt(log, inner.Right - 1, inner, dark));

  lines->SetDataBoundaryColor(gfx::clNone);
  log = Paint();
  EXPECT_FALSE(HasVertLineAt(log, cell.Right - 1, cell, dark));
  EXPECT_FALSE(hasBottomLine(log));
}

// The side decisions run for every side of every cell a paint draws: they must not allocate.
std::size_t AllocationsOfEverySide(TCustomDBGridVd* Grid) {
  bool extend = false, drawn = false;
  TColor color = 0;
  const TAllocationCount count;
  for (rtl::Integer row = 0; row < Grid->FullRowCount(); ++row)
    for (rtl::Integer col = 0; col < Grid->FullColCount(); ++col)
      for (TGridCellBorderTypeVd side : {cbtLeftVd, cbtTopVd, cbtRightVd, cbtBottomVd})
        Grid->GetCellBorderParams(col, row, side, extend, color, drawn);
  return count.Allocations();
}

// A system colour is looked up through the platform's colour source, which may allocate: the
// lines here have colours of their own.
TEST_F(CellBordersTest, DecidingEverySideAllocatesNothing) {
  if (!TAllocationCount::Available()) GTEST_SKIP() << "only a sanitized build counts allocations";
  SetTableLines(Grid);
  Grid->GridLineParams()->SetGridBoundaries(true);
  EXPECT_EQ(AllocationsOfEverySide(Grid), 0u);
}

// --- Group rows over the table double.

class CellBordersGrouped : public TMemTableGridTest<> {
 protected:
  CellBordersGrouped() {
    Group(1);
    Tree()->ExpandLevel(1);
  }
  // The grid row of the first flat row of Type after From, -1 when none shows.
  rtl::Integer RowOf(TGroupDataTreeNodeTypeVd Type, rtl::Integer From = 0) {
    for (rtl::Integer i = From; i < Tree()->FlatVisibleCount(); ++i)
      if (Tree()->FlatVisibleItem(i)->NodeType() == Type) return Grid->TopDataOffset() + i;
    return -1;
  }
  bool Drawn(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd Side, TColor* Color = nullptr) {
    bool extend = false, drawn = false;
    TColor color = 0;
    Grid->GetCellBorderParams(ACol, ARow, Side, extend, color, drawn);
    if (Color != nullptr) *Color = color;
    return drawn;
  }
};

TEST_F(CellBordersGrouped, AGroupRowIsOneBandWithoutInnerOrBottomLines) {
  const rtl::Integer group = RowOf(dntDataGroupVd);
  ASSERT_GE(group, Grid->TopDataOffset());
  const rtl::Integer first = Grid->IndicatorOffset();
  EXPECT_FALSE(Drawn(first, group, cbtRightVd));
  EXPECT_FALSE(Drawn(first + 1, group, cbtRightVd));
  EXPECT_FALSE(Drawn(first + 1, group, cbtBottomVd));
  // The last visible column closes the band while data lines or the boundary ask for it.
  const rtl::Integer last = Grid->LastVisibleCol();
  Grid->GridLineParams()->SetDataVertLines(false);
  EXPECT_FALSE(Drawn(last, group, cbtRightVd));
  Grid->GridLineParams()->SetGridBoundaries(true);
  EXPECT_TRUE(Drawn(last, group, cbtRightVd));
  // Reading the rows leaves the dataset where it stood.
  EXPECT_EQ(Data->RecNo(), 1);
}

TEST_F(CellBordersGrouped, TheRecordAboveAGroupRowGetsItsBottomLineAlsoWithoutDataLines) {
  Grid->GridLineParams()->SetDataHorzLines(false);
  const rtl::Integer first = Grid->IndicatorOffset();
  // The last record of the first group, right above the second group's row.
  const rtl::Integer secondGroup = RowOf(dntDataGroupVd, RowOf(dntDataGroupVd) - Grid->TopDataOffset() + 1);
  ASSERT_GT(secondGroup, Grid->TopDataOffset() + 1);
  const rtl::Integer above = secondGroup - 1;
  ASSERT_EQ(Tree()->FlatVisibleItem(above - Grid->TopDataOffset())->NodeType(), dntDataSetRecordVd);
  TColor color = 0;
  EXPECT_TRUE(Drawn(first + 1, above, cbtBottomVd, &color));
  EXPECT_EQ(color, Grid->GridLineParams()->GetDataHorzColor());
  // Between two records of a group the data lines decide; the first column holds the indent
  // and never has a bottom line.
  EXPECT_FALSE(Drawn(first + 1, above - 1, cbtBottomVd));
  EXPECT_FALSE(Drawn(first, above, cbtBottomVd));
  Grid->GridLineParams()->SetDataHorzLines(true);
  EXPECT_TRUE(Drawn(first + 1, above - 1, cbtBottomVd));
  EXPECT_FALSE(Drawn(first, above - 1, cbtBottomVd));
}

// A group footer row follows the footer's lines; the record above it gets the footer's line.
TEST_F(CellBordersGrouped, AGroupFooterFollowsTheFootersLines) {
  Grid->DataGrouping()->Footers()->Add()->SetVisible(true);
  Tree()->RebuildDataTreeEx(Table());
  Tree()->ExpandLevel(1);
  const TColor footV = gfx::RGB(120, 0, 120);
  const TColor footH = gfx::RGB(0, 130, 130);
  Grid->FooterParams()->SetVertLineColor(footV);
  Grid->FooterParams()->SetHorzLineColor(footH);
  Grid->GridLineParams()->SetDataHorzLines(false);
  const rtl::Integer footer = RowOf(dntDataGroupFooterVd);
  ASSERT_GT(footer, Grid->TopDataOffset());
  ASSERT_EQ(Tree()->FlatVisibleItem(footer - 1 - Grid->TopDataOffset())->NodeType(), dntDataSetRecordVd);
  const rtl::Integer first = Grid->IndicatorOffset();
  TColor color = 0;
  EXPECT_TRUE(Drawn(first + 1, footer, cbtRightVd, &color));
  EXPECT_EQ(color, footV);
  EXPECT_TRUE(Drawn(first + 1, footer, cbtBottomVd, &color));
  EXPECT_EQ(color, footH);
  EXPECT_FALSE(Drawn(first, footer, cbtBottomVd)) << "the indent column";
  EXPECT_TRUE(Drawn(first + 1, footer - 1, cbtBottomVd, &color)) << "the record above, data lines off";
  EXPECT_EQ(color, footH);
  // Without the footer's own lines the grid's column lines still close its cells.
  Grid->FooterParams()->SetVertLines(false);
  EXPECT_TRUE(Drawn(first + 1, footer, cbtRightVd));
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgColLines});
  Grid->GridLineParams()->SetDataVertLines(false);
  EXPECT_FALSE(Drawn(first + 1, footer, cbtRightVd));
}

}  // namespace
}  // namespace vd_test
