// Row panel mode: each record is one master cell with the columns laid out on lines inside
// it: the placements, width scaling and fitting, hit tests, the column order, the switch,
// painting the master cells through the single-cell painters, and scrolling a sub-cell into
// view.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// One line is 19 pixels, a line step 20 with row lines: round numbers for the placements.
constexpr int kLine = 19;

// One recorded painter call. Equality compares each member, so comparing a whole Calls vector with
// an expected one checks the order of the sub-cells, their rectangles, states and indexes, and the
// pen colour in force at the moment of the call.
struct TCellCall {
  char Kind;  // 'T'itle, 'D'ata, 'F'ooter
  rtl::Integer Col, Row;
  gfx::TRect Rect;
  TGridDrawState State;
  rtl::Integer AreaRow, DataCol;
  gfx::TColor Pen;
  bool operator==(const TCellCall&) const = default;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of TCellCall. The four
// digits after "state" are selected, focused, current and fixed. gdHotTrack is not printed, so two
// calls that differ in that flag alone look the same in a failure message. The stream goes back to
// decimal after the hex pen.
void PrintTo(const TCellCall& C, std::ostream* Os) {
  *Os << C.Kind << " cell " << C.Col << ":" << C.Row << " rect " << C.Rect.Left << "," << C.Rect.Top << ","
      << C.Rect.Right << "," << C.Rect.Bottom << " state " << C.State.Contains(gdSelected)
      << C.State.Contains(gdFocused) << C.State.Contains(gdCurrent) << C.State.Contains(gdFixed) << " area row "
      << C.AreaRow << " col " << C.DataCol << " pen " << std::hex << static_cast<long>(C.Pen) << std::dec;
}

// Records the single-cell painting a master cell asks for, and answers a fixed line height
// unless told to measure.
class TPanelGridVd : public TCustomDBGridVd {
  RTL_CLASS(TPanelGridVd, TCustomDBGridVd)
 public:
  explicit TPanelGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // A fixed 19 keeps the expected rectangles independent of the font. A test of the measuring
  // itself sets MeasureLines to reach the base computation.
  rtl::Integer InRowPanelLineHeight() override {
    return MeasureLines ? TCustomDBGridVd::InRowPanelLineHeight() : kLine;
  }
  void DrawTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd&, TGridDrawState AState,
                     const gfx::TRect& ARect, rtl::Integer AreaRow, rtl::Integer DataCol) override {
    // The base painter is not called, so nothing is drawn and the call leaves a record instead.
    // The pen colour is read here and now because it belongs to the canvas and can differ by the
    // next sub-cell.
    Calls.push_back({'T', ACol, ARow, ARect, AState, AreaRow, DataCol, Canvas()->Pen()->Color()});
  }
  void DrawDataCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd&, TGridDrawState AState,
                    const gfx::TRect& ARect, rtl::Integer DataRow, rtl::Integer DataCol) override {
    Calls.push_back({'D', ACol, ARow, ARect, AState, DataRow, DataCol, Canvas()->Pen()->Color()});
  }
  void DrawFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd&, TGridDrawState AState,
                      const gfx::TRect& ARect, rtl::Integer FooterRow, rtl::Integer DataCol) override {
    Calls.push_back({'F', ACol, ARow, ARect, AState, FooterRow, DataCol, Canvas()->Pen()->Color()});
  }
  void LayoutChanged() override {
    // A call made under a layout lock is passed on to the base but not counted, so the counter
    // shows the layouts asked for while no lock was held.
    if (LayoutLock() == 0) ++LayoutChanges;
    TCustomDBGridVd::LayoutChanged();
  }
  bool MeasureLines = false;
  std::vector<TCellCall> Calls;
  int LayoutChanges = 0;
};

// A column: its first line, its lines, its width and whether it shows.
struct TColSpec {
  // The defaults give a visible one-line column on the first line, 50 wide. Line counts from 0,
  // and Lines is how many lines the cell covers: 2 lines are 2 * 19 + 1 = 39 pixels high with row
  // lines on.
  int Line = 0, Lines = 1, Width = 50;
  bool Visible = true;
};

class RowPanelTest : public TStdTest {
 protected:
  // Columns bound to an open table of 10 records, the grid 300 wide on the form.
  TPanelGridVd* MakeGrid(int Columns) {
    // Replaces the table of an earlier call, which destroys it. A test that calls MakeGrid more
    // than once must free the previous grid first, as that one is still bound to the old table.
    table = std::make_unique<TColumnsTable>(Columns, 10);
    TPanelGridVd* grid = Make<TPanelGridVd>(0, 0, 300, 200);
    for (int i = 0; i < Columns; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    // The grid's column count includes the indicator in front, so data column i stands at
    // IndicatorOffset() + i.
    grid->SetColCount(grid->IndicatorOffset() + Columns);
    grid->SetFixedColCount(1);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->HandleNeeded();
    grid->RecalcRowLayout();
    return grid;
  }
  // Specs go to the columns by their current index, and there must not be more specs than columns.
  // With the panel active the columns may have been reordered, so index 1 need not be the column
  // that was added second. The relayout at the end places all the columns at once from the
  // finished settings.
  static void Apply(TCustomDBGridVd* Grid, const std::vector<TColSpec>& Specs) {
    for (size_t i = 0; i < Specs.size(); ++i) {
      TColumnVd* column = Grid->Columns()->Columns(static_cast<rtl::Integer>(i));
      column->SetInRowLinePos(Specs[i].Line);
      column->SetInRowLineHeight(Specs[i].Lines);
      column->SetWidth(Specs[i].Width);
      column->SetVisible(Specs[i].Visible);
    }
    Grid->Columns()->RelayoutCellsInRowPanel();
  }
  // Each column as "Left,Top,Width,Height/DataCellLeft,DataCellWidth", then the master cell.
  static std::string Placements(TCustomDBGridVd* Grid) {
    std::ostringstream out;
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) {
      const TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(i)->RowPlacement();
      out << p.Left << "," << p.Top << "," << p.Width << "," << p.Height << "/" << p.DataCellLeft << ","
          << p.DataCellWidth << " ";
    }
    // The master cell's size ends the text, so one string comparison catches a wrong sub-cell as
    // well as a wrong total.
    out << "master " << Grid->RowPanelPart()->MasterCellWidth() << "x" << Grid->RowPanelPart()->MasterCellHeight();
    return out.str();
  }
  static std::string Widths(TCustomDBGridVd* Grid) {
    std::string out;
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
      out += (i > 0 ? " " : "") + std::to_string(Grid->Columns()->Columns(i)->Width());
    return out;
  }
  // The name is built from the index the column has now, with "h" for a hidden one. It can't
  // follow a column through a sort, so the sorting tests tell columns apart by width or by
  // pointer.
  static std::string NameOf(TColumnVd* Column) {
    if (Column == nullptr) return "nil";
    return "c" + std::to_string(Column->Index()) + (Column->Visible() ? "" : "h");
  }

  // Keeps the fixed text engine in place for the length of a test, so that text measures the same
  // whatever fonts the machine has.
  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

// Row and column lines on, one pixel wide: the line step is 20.
TEST_F(RowPanelTest, EdgeCases) {
  // Run sets up its own columns and turns the outcome into text, which lets cases as different as
  // placements, hits and errors share one loop and one comparison.
  struct Case {
    const char* Name;
    int Columns;
    std::function<std::string(TPanelGridVd*)> Run;
    std::string Expected;
  };
  const Case cases[] = {
      {"a column spanning two lines starts right of the line-0 columns; a line-1 column follows it", 4,
       [](TPanelGridVd* G) {
         Apply(G, {{0, 1, 50}, {0, 1, 30}, {0, 2, 40}, {1, 1, 20}});
         return Placements(G);
       },
       "0,0,50,19/0,50 51,0,30,19/51,30 82,0,40,39/82,40 123,20,20,19/123,20 master 143x39"},
      {"a hidden column takes its left edge from its lines and advances none", 3,
       [](TPanelGridVd* G) {
         Apply(G, {{0, 1, 50}, {0, 2, 70, false}, {1, 1, 30}});
         return Placements(G);
       },
       "0,0,50,19/0,50 51,0,0,39/51,0 0,20,30,19/0,30 master 50x39"},
      {"a negative line reads as 0, a height of 0 as 1", 1,
       [](TPanelGridVd* G) {
         TColumnVd* c = G->Columns()->Columns(0);
         // Starting from 2 tells clamping from ignoring: a setter that ignored -3 would leave the
         // 2 in place. The height is raised to 3 first for the same reason.
         c->SetInRowLinePos(2);
         c->SetInRowLinePos(-3);
         c->SetInRowLineHeight(3);
         c->SetInRowLineHeight(0);
         return std::to_string(c->InRowLinePos()) + " " + std::to_string(c->InRowLineHeight());
       },
       "0 1"},
      {"with no visible column the master cell is 0 wide and one line high", 2,
       [](TPanelGridVd* G) {
         // The second column reaches down to 59, yet the master cell stays 19 high: hidden columns
         // add neither width nor height to it, and one line is the least it can have.
         Apply(G, {{0, 1, 50, false}, {1, 2, 30, false}});
         return Placements(G);
       },
       "0,0,0,19/0,0 0,20,0,39/0,0 master 0x19"},
      {"ScaleWidths(100, 200) doubles every right edge, lines included", 3,
       [](TPanelGridVd* G) {
         Apply(G, {{0, 1, 50}, {0, 1, 30}, {1, 1, 81}});
         G->Columns()->ScaleWidths(100, 200);
         return Widths(G) + " | " + Placements(G);
       },
       "101 61 163 | 0,0,101,19/0,101 102,0,61,19/102,61 0,20,163,19/0,163 master 163x39"},
      {"the auto-fit fix-up never leaves a width of 0", 3,
       [](TPanelGridVd* G) {
         Apply(G, {{0, 1, 240}, {0, 1, 1}, {0, 1, 100}});
         // The first column keeps its 240 because it takes no part in the fitting. Of the 10
         // pixels left of 250, the second column holds on to its 1 and the third gets the
         // remaining 9.
         G->Columns()->Columns(0)->SetAutoFitColWidth(false);
         G->Columns()->Columns(1)->SetAutoFitColWidth(true);
         G->Columns()->Columns(2)->SetAutoFitColWidth(true);
         G->Columns()->FixupAutoFitColWidths(250);
         return Widths(G);
       },
       "240 1 9"},
      {"a point on the line right of a sub-cell hits it only with column lines", 2,
       [](TPanelGridVd* G) {
         Apply(G, {{0, 1, 50}, {1, 1, 50}});
         // c0 covers x 0 to 49, so 50 is its line. c1 lies on the next line of the panel, which
         // leaves nothing else at this height to take the point once the column lines are off.
         std::string out = NameOf(G->GetColumnInRowPanelAtPos({50, 5}, true));
         SetOption(G, dgColLines, false);
         G->Columns()->RelayoutCellsInRowPanel();
         return out + " " + NameOf(G->GetColumnInRowPanelAtPos({50, 5}, true));
       },
       "c0 nil"},
      {"RowPanel := nil at run time raises the assignment error", 1,
       [](TPanelGridVd* G) {
         // The result also tells whether the panel is still off, so a refused assignment that
         // switched it on regardless would show. If nothing is raised, the text "no error" fails
         // the comparison.
         try {
           G->SetRowPanel(nullptr);
         } catch (const rtl::EConvertError& e) {
           return rtl::StringToUtf8(e.Message()) + (G->RowPanel()->Active() ? " on" : " off");
         }
         return std::string("no error");
       },
       "Cannot assign a nil to a TGridRowPanelVd off"},
      {"among equal left and top edges the hidden columns sort first", 4,
       [](TPanelGridVd* G) {
         // Sorting does nothing while the panel is off, so it has to be switched on before the
         // columns are placed and sorted.
         G->RowPanel()->SetActive(true);
         Apply(G, {{0, 1, 50}, {0, 1, 40, false}, {0, 1, 30}, {0, 1, 20, false}});
         // Placed by hand: a layout puts a hidden column level with a visible one only
         // before it.
         const int places[4][2] = {{0, 0}, {0, 0}, {51, 0}, {0, 20}};
         for (int i = 0; i < 4; ++i) {
           TColumnVdInRowPanelPlacement p;
           p.Left = places[i][0];
           p.Top = places[i][1];
           G->Columns()->Columns(i)->SetRowPlacement(p);
         }
         G->SortColumnsByPanelPlacement();
         // The widths serve as names, since sorting changes the indexes. By left edge and then
         // top, 40h and 50 tie at 0,0 and the hidden one goes first. 20h follows at 0,20 and 30
         // comes last at 51,0.
         std::string out;
         for (rtl::Integer i = 0; i < G->Columns()->Count(); ++i) {
           TColumnVd* c = G->Columns()->Columns(i);
           out += (i > 0 ? " " : "") + std::to_string(c->Width()) + (c->Visible() ? "" : "h");
         }
         return out;
       },
       "40h 50 20h 30"},
  };
  for (const Case& c : cases) {
    TPanelGridVd* grid = MakeGrid(c.Columns);
    EXPECT_EQ(c.Run(grid), c.Expected) << c.Name;
    // The grid goes before the next MakeGrid replaces the table it is bound to.
    rtl::Free(grid);
  }
}

// The counterpart of the run-time case that raises an error: with csLoading set, assigning nil is
// accepted and leaves the panel active.
TEST_F(RowPanelTest, NilWhileLoadingSwitchesThePanelOn) {
  TPanelGridVd* grid = MakeGrid(1);
  TPanelGridVd* other = Make<TPanelGridVd>(0, 0, 10, 10);
  other->RowPanel()->SetActive(true);
  grid->SetRowPanel(other->RowPanel());
  EXPECT_TRUE(grid->RowPanel()->Active());
  // Switched off again so that the last check can't pass on the value copied from the other grid's
  // panel.
  grid->RowPanel()->SetActive(false);
  grid->IncludeState(rtl::csLoading);
  grid->SetRowPanel(nullptr);
  grid->ExcludeState(rtl::csLoading);
  EXPECT_TRUE(grid->RowPanel()->Active());
}

TEST_F(RowPanelTest, SwitchingOnMakesThePanelColumnCurrentAndLaysOutAgain) {
  TPanelGridVd* grid = MakeGrid(3);
  grid->SetCol(3);
  // Read after SetCol, so that a layout caused by moving the column isn't taken for one caused by
  // the switch.
  const int before = grid->LayoutChanges;
  grid->RowPanel()->SetActive(true);
  EXPECT_EQ(grid->Col(), grid->IndicatorOffset());
  EXPECT_EQ(grid->LayoutChanges, before + 1);
  grid->RowPanel()->SetActive(true);
  EXPECT_EQ(grid->LayoutChanges, before + 1) << "unchanged";
  grid->RowPanel()->SetActive(false);
  EXPECT_EQ(grid->LayoutChanges, before + 2);
}

TEST_F(RowPanelTest, TheLineHeightIsWgInTheTitleFontWithItsMargins) {
  TPanelGridVd* grid = MakeGrid(1);
  grid->MeasureLines = true;
  // The title font is made larger than the grid's, as with equal heights a measurement in the
  // wrong font would go unnoticed. The last expectation confirms that the two really differ.
  grid->GetTitleFont()->SetSize(grid->GetTitleFont()->Size() + 6);
  const rtl::Integer wg = TextHeightInFontVd(grid, grid->GetTitleFont(), u"Wg");
  grid->SetFlat(false);
  EXPECT_EQ(grid->InRowPanelLineHeight(), wg + 5);
  grid->SetFlat(true);
  EXPECT_EQ(grid->InRowPanelLineHeight(), wg + 4);
  EXPECT_NE(wg, TextHeightInFontVd(grid, grid->Font(), u"Wg")) << "the title font, not the grid's";
}

// A panel of hidden columns without lines measures 0: the layout's scaling must not divide by
// it.
TEST_F(RowPanelTest, ScalingByNoWidthChangesNothing) {
  TPanelGridVd* grid = MakeGrid(2);
  SetOption(grid, dgColLines, false);
  Apply(grid, {{0, 1, 50, false}, {0, 1, 30, false}});
  // The rest of the test means nothing unless the width is really 0, so it stops here otherwise.
  ASSERT_EQ(grid->RowPanelPart()->MasterCellWidth(), 0);
  const std::string before = Widths(grid) + " | " + Placements(grid);
  // Zero and a negative divisor both have to leave widths and placements as they were.
  for (int divisor : {0, -5}) {
    grid->Columns()->ScaleWidths(divisor, 280);
    EXPECT_EQ(Widths(grid) + " | " + Placements(grid), before) << divisor;
  }
}

TEST_F(RowPanelTest, HitTestsWithAndWithoutLines) {
  TPanelGridVd* grid = MakeGrid(4);
  // c0 | c1 on line 0, c2 hidden at c1's place on line 1, c3 on line 1 after it.
  Apply(grid, {{0, 1, 50}, {0, 1, 30}, {1, 1, 40, false}, {1, 1, 40}});
  grid->Columns()->Columns(2)->SetInRowLinePos(1);
  struct Case {
    int X, Y;
    bool ColLines, RowLines;
    const char* Expected;
  };
  // With both lines on, c0 owns x 0 to 50 and y 0 to 19, c1 owns x 51 to 81, and c3 owns x 0 to 40
  // and y 20 to 39, each including its line. Hence 81,5 is c1 and 82,5 is nothing. Without column
  // lines c1 starts at 50, and without row lines c3 starts at 19, which turns the answers for 50,5
  // and 40,19 around.
  const Case cases[] = {
      {0, 0, true, true, "c0"},   {49, 18, true, true, "c0"},  {50, 5, true, true, "c0"},   {50, 5, false, true, "c1"},
      {40, 19, true, true, "c0"}, {40, 19, true, false, "c3"}, {81, 5, true, true, "c1"},   {82, 5, true, true, "nil"},
      {0, 20, true, true, "c3"},  {40, 20, true, true, "c3"},  {41, 20, true, true, "nil"}, {5, 40, true, true, "nil"},
  };
  for (const Case& c : cases) {
    SetOption(grid, dgColLines, c.ColLines);
    SetOption(grid, dgRowLines, c.RowLines);
    // The options change the step from one cell to the next, so each case needs placements made
    // under its own options.
    grid->Columns()->RelayoutCellsInRowPanel();
    EXPECT_EQ(NameOf(grid->GetColumnInRowPanelAtPos({c.X, c.Y}, true)), c.Expected)
        << c.X << "," << c.Y << " col lines " << c.ColLines << " row lines " << c.RowLines;
  }
  // The hidden column shares c3's left edge and comes first, yet never takes the point.
  SetOption(grid, dgColLines, true);
  SetOption(grid, dgRowLines, true);
  grid->Columns()->RelayoutCellsInRowPanel();
  ASSERT_EQ(grid->Columns()->Columns(2)->RowPlacement().Left, grid->Columns()->Columns(3)->RowPlacement().Left);
  EXPECT_EQ(NameOf(grid->GetColumnInRowPanelAtPos({0, 25}, false)), "c3");

  // The rectangle form: lines only when asked; a miss leaves the last column's rectangle.
  gfx::TRect r;
  // The rectangle is no sign of a hit: after a miss it holds the last column tried, here c3, so a
  // caller has to look at the returned column. When lines are asked for, the rectangle grows by
  // one pixel to the right and one down, from 0,20,40,39 to 0,20,41,40.
  EXPECT_EQ(NameOf(grid->GetCellRectInRowPanelAtPos({50, 5}, r, false)), "nil");
  EXPECT_EQ(r, (gfx::TRect{0, 20, 40, 39}));
  EXPECT_EQ(NameOf(grid->GetCellRectInRowPanelAtPos({50, 5}, r, true)), "c0");
  EXPECT_EQ(r, (gfx::TRect{0, 0, 51, 20}));
  EXPECT_EQ(NameOf(grid->GetCellRectInRowPanelAtPos({200, 5}, r, true)), "nil");
  EXPECT_EQ(r, (gfx::TRect{0, 20, 41, 40}));
}

TEST_F(RowPanelTest, RightToLeftHitTestsMirrorTheMasterCell) {
  TPanelGridVd* grid = MakeGrid(2);
  Apply(grid, {{0, 1, 50}, {0, 1, 30}});
  grid->SetBiDiMode(ui::bdRightToLeft);
  ASSERT_TRUE(grid->UseRightToLeftAlignment());
  // The master cell is 50 + 1 + 30 = 81 wide. Mirrored in it, x 5 falls near 76, inside c1, and x
  // 75 falls near 6, inside c0.
  EXPECT_EQ(NameOf(grid->GetColumnInRowPanelAtPos({5, 5}, true)), "c1");
  EXPECT_EQ(NameOf(grid->GetColumnInRowPanelAtPos({75, 5}, true)), "c0");
  gfx::TRect r;
  EXPECT_EQ(NameOf(grid->GetCellRectInRowPanelAtPos({5, 5}, r, true)), "c0") << "never mirrored";
}

TEST_F(RowPanelTest, SortingFollowsThePanelOnlyWhileItIsActive) {
  TPanelGridVd* grid = MakeGrid(3);
  // c0 below, c1 right, c2 top left.
  Apply(grid, {{1, 1, 50}, {0, 1, 30}, {0, 1, 40}});
  // Pointers are kept because the index is the very thing a sort changes.
  std::vector<TColumnVd*> columns;
  for (int i = 0; i < 3; ++i) columns.push_back(grid->Columns()->Columns(i));
  grid->SortColumnsByPanelPlacement();
  EXPECT_EQ(columns[0]->Index(), 0);
  grid->RowPanel()->SetActive(true);
  grid->Columns()->RelayoutCellsInRowPanel();
  grid->SortColumnsByPanelPlacement();
  // Left 0: top 0 then top 20; then left 31.
  EXPECT_EQ(columns[1]->Index(), 0);
  EXPECT_EQ(columns[0]->Index(), 1);
  EXPECT_EQ(columns[2]->Index(), 2);
}

// The mouse sizing asks what it may do: the base grid's options at run time; at design time
// sizing, moving once the columns are customised, and row sizing in a panel.
TEST_F(RowPanelTest, SizingOptionsAtRunAndDesignTime) {
  TPanelGridVd* grid = MakeGrid(2);
  // The qualified call reads the base grid's own option set, which is what must come through
  // unaltered at run time.
  EXPECT_EQ(grid->GetActualGridOptions(), grid->TCustomGridVd::Options());
  grid->IncludeState(rtl::csDesigning);
  // Adding columns by hand in MakeGrid made them customised, and column moving at design time
  // depends on that.
  ASSERT_EQ(grid->Columns()->State(), csCustomized);
  EXPECT_EQ(grid->GetActualGridOptions(), (TGridOptionsVd{goColSizingVd, goColMovingVd}));
  grid->RowPanel()->SetActive(true);
  EXPECT_EQ(grid->GetActualGridOptions(), (TGridOptionsVd{goColSizingVd, goColMovingVd, goRowSizingVd}));
  grid->ExcludeState(rtl::csDesigning);
}

// --- Painting.

class RowPanelPaintTest : public RowPanelTest {
 protected:
  void SetUp() override {
    grid = MakeGrid(3);
    // c0 c1 on line 0, c2 over lines 1 and 2 below c0. Switching the panel on lays it out,
    // which orders the columns by their place: c0, c2, c1.
    Apply(grid, {{0, 1, 50}, {0, 1, 30}, {1, 2, 40}});
    grid->RowPanel()->SetActive(true);
    grid->SetSelectedIndex(1);
    ASSERT_EQ(grid->SelectedIndex(), 1);
    // Drops whatever painting the set-up may have recorded, so each test starts from an empty
    // list.
    grid->Calls.clear();
  }
  // Moves a rectangle given relative to the master cell to where the master cell stands in the
  // grid.
  static gfx::TRect At(const gfx::TRect& R, int DX, int DY) {
    return gfx::TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
  }
  TPanelGridVd* grid = nullptr;
  // Exactly the size of the laid out panel: 50 + 1 + 30 = 81 wide, and three lines of 19 with two
  // row lines between them make 59 high.
  const gfx::TRect master{100, 50, 100 + 81, 50 + 59};
};

TEST_F(RowPanelPaintTest, TitlesAreTheSubCellsWithTheStateLessSelectionFocusAndHotTracking) {
  const TGridDrawState in{gdFixed, gdSelected, gdFocused, gdHotTrack};
  grid->DrawTitleMasterCell(1, 0, TCellAreaTypeVd{hctDataVd, vctTitleVd}, in, master, 0, 0);
  const gfx::TColor dark = grid->GridLineParams()->GetDarkColor();
  // The calls come in column order, so c2 is drawn before c1. Each sub-cell keeps the grid column
  // and row of the master cell and gets its own data column, and of the four flags passed in just
  // gdFixed is left.
  const std::vector<TCellCall> expected = {
      {'T', 1, 0, At({0, 0, 50, 19}, 100, 50), {gdFixed}, 0, 0, dark},
      {'T', 1, 0, At({0, 20, 40, 59}, 100, 50), {gdFixed}, 0, 1, dark},
      {'T', 1, 0, At({51, 0, 81, 19}, 100, 50), {gdFixed}, 0, 2, dark},
  };
  EXPECT_EQ(grid->Calls, expected);
}

TEST_F(RowPanelPaintTest, DataCellsMarkTheSelectedColumnOfTheCurrentRow) {
  const TCellAreaTypeVd area{hctDataVd, vctDataVd};
  const int current = grid->Row();
  // The flags passed in cover the whole master cell. The first and third sub-cells must come out
  // with none, as selection belongs to a single column inside it.
  grid->DrawDataMasterCell(1, current, area, {gdSelected, gdCurrent}, master, current - 1, 0);
  ASSERT_EQ(grid->Calls.size(), 3u);
  EXPECT_EQ(grid->Calls[0].State, TGridDrawState{});
  EXPECT_EQ(grid->Calls[1].State, (TGridDrawState{gdCurrent, gdSelected}));
  EXPECT_EQ(grid->Calls[1].Rect, At({0, 20, 40, 59}, 100, 50));
  EXPECT_EQ(grid->Calls[1].AreaRow, current - 1);
  EXPECT_EQ(grid->Calls[2].State, TGridDrawState{});
  // Focused as well once the grid is the active control.
  grid->Calls.clear();
  grid->SetFocus();
  // An empty state goes in and three flags come out for the selected column, so they are derived
  // from the grid's row, selected index and focus and not from the argument.
  grid->DrawDataMasterCell(1, current, area, {}, master, current - 1, 0);
  EXPECT_EQ(grid->Calls[1].State, (TGridDrawState{gdCurrent, gdSelected, gdFocused}));
  EXPECT_EQ(grid->Calls[0].State, TGridDrawState{});
  // Row selection focuses every sub-cell of the current row, and no cell of another row.
  SetOption(grid, dgRowSelect, true);
  grid->Calls.clear();
  grid->DrawDataMasterCell(1, current, area, {}, master, current - 1, 0);
  EXPECT_EQ(grid->Calls[0].State, TGridDrawState{gdFocused});
  grid->Calls.clear();
  // The gdSelected passed in is dropped here as well, because this row isn't the current one.
  grid->DrawDataMasterCell(1, current + 1, area, {gdSelected}, master, current, 0);
  for (const TCellCall& c : grid->Calls) {
    EXPECT_EQ(c.State, TGridDrawState{}) << c.DataCol;
  }
}

TEST_F(RowPanelPaintTest, DataLinesOfOtherRecordsAreSoftenedInMultiLinePanels) {
  const TCellAreaTypeVd area{hctDataVd, vctDataVd};
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  const gfx::TColor bright = style->GetSystemColor(grid->GridLineParams()->GetBrightColor());
  const gfx::TColor soft = MixColorsByPercentVd(bright, style->GetSystemColor(gfx::clWindow), 66);
  // If the theme gave both the same colour, the test could not tell softened lines from plain
  // ones.
  ASSERT_NE(bright, soft);
  const int current = grid->Row();
  grid->DrawDataMasterCell(1, current, area, {}, master, current - 1, 0);
  grid->DrawDataMasterCell(1, current + 1, area, {}, master, current, 0);
  ASSERT_EQ(grid->Calls.size(), 6u);
  EXPECT_EQ(grid->Calls[0].Pen, bright);
  // Each master cell makes three calls, so 0 is the first sub-cell of the current row and 3 the
  // first one of the row below.
  EXPECT_EQ(grid->Calls[3].Pen, soft);
  // One line high: no softening.
  Apply(grid, {{0, 1, 50}, {0, 1, 30}, {0, 1, 40}});
  grid->Calls.clear();
  // The rectangle passed in is still 59 high. It is the panel's layout that decides about
  // softening, not the size of the area painted.
  grid->DrawDataMasterCell(1, current + 1, area, {}, master, current, 0);
  EXPECT_EQ(grid->Calls[0].Pen, bright);
}

TEST_F(RowPanelPaintTest, FootersKeepTheirStateAndHiddenColumnsAreNotDrawn) {
  // Hiding c0 also changes the order set up before: c1 now stands at 0,0 and c2 at 0,20, so c1
  // gets index 1 and c2 index 2. The hidden column keeps index 0 and is skipped, which is why the
  // expected data columns start at 1.
  grid->Columns()->Columns(0)->SetVisible(false);
  grid->Columns()->RelayoutCellsInRowPanel();
  const TGridDrawState in{gdSelected, gdFocused};
  grid->DrawFooterMasterCell(1, 12, TCellAreaTypeVd{hctDataVd, vctFooterVd}, in, master, 0, 0);
  const gfx::TColor bright = grid->GridLineParams()->GetBrightColor();
  // c1 moved to the left edge of line 0.
  const std::vector<TCellCall> expected = {
      {'F', 1, 12, At({0, 0, 30, 19}, 100, 50), in, 0, 1, bright},
      {'F', 1, 12, At({0, 20, 40, 59}, 100, 50), in, 0, 2, bright},
  };
  EXPECT_EQ(grid->Calls, expected);
}

// --- Scrolling a sub-cell into view.

class RowPanelScrollTest : public RowPanelTest {
 protected:
  void SetUp() override {
    grid = MakeGrid(3);
    Apply(grid, {{0, 1, 400}, {0, 1, 400}, {0, 1, 400}});
    grid->RowPanel()->SetActive(true);
    grid->UpdateBarsMetrics();
    visible = grid->HorzAxis()->RolClientLen();
    ASSERT_LT(visible, 300);
    // Three sub-cells of 400 with a line each make 3 * 401 = 1203, and they start at 0, 401 and
    // 802. Along with the check above, this makes sure that each one is wider than the view.
    ASSERT_EQ(grid->HorzAxis()->RolLen(), 1203);
  }
  TPanelGridVd* grid = nullptr;
  rtl::Int64 visible = 0;
};

TEST_F(RowPanelScrollTest, TargetsBringTheDataSubCellIntoView) {
  struct Case {
    rtl::Int64 From;
    int Index;
  };
  // Every sub-cell is wider than the view: its start is put in view, from either side, and
  // one that starts where the view does stays.
  const Case cases[] = {{0, 0}, {0, 1}, {0, 2}, {800, 0}, {802, 2}, {500, 1}};
  for (const Case& c : cases) {
    grid->SetLeftPos(c.From);
    grid->ScrollToPanelColumn(c.Index);
    const rtl::Int64 start = grid->Columns()->Columns(c.Index)->RowPlacement().DataCellLeft;
    // The expected start goes through the axis's own range check, so the test holds for whatever
    // view width the scroll bars leave.
    EXPECT_EQ(grid->HorzRolStartVisPos(), grid->HorzAxis()->CheckRolStartVisPos(start)) << c.From << " to " << c.Index;
  }
}

TEST_F(RowPanelScrollTest, ANarrowSubCellBeyondTheRightEdgeEndsAtIt) {
  Apply(grid, {{0, 1, 400}, {0, 1, 400}, {0, 1, 40}});
  grid->UpdateBarsMetrics();
  grid->SetLeftPos(0);
  grid->ScrollToPanelColumn(2);
  // 802 + 40 - visible + the column line, clamped by the axis.
  const rtl::Int64 target = grid->HorzAxis()->CheckRolStartVisPos(842 - visible + 1);
  EXPECT_EQ(grid->HorzRolStartVisPos(), target);
  // Already in view: nothing moves.
  grid->ScrollToPanelColumn(2);
  EXPECT_EQ(grid->HorzRolStartVisPos(), target);
}

TEST_F(RowPanelScrollTest, FocusCellInPanelModeScrollsToTheSelectedSubCellAndClicks) {
  int clicks = 0;
  grid->SetOnClick([&clicks](rtl::TObject*) { ++clicks; });
  grid->SetSelectedIndex(2);
  ASSERT_EQ(grid->SelectedIndex(), 2);
  grid->SetLeftPos(0);
  // Selecting a column may scroll and click by itself. The position and the counter are reset so
  // that what follows measures FocusCell alone.
  clicks = 0;
  const int row = grid->Row() + 1;
  // The target is the master cell's grid column, which says nothing about a sub-cell. The scroll
  // position of 802 therefore has to come from the selected index 2.
  grid->FocusCell(grid->IndicatorOffset(), row, true);
  EXPECT_EQ(grid->Row(), row);
  EXPECT_EQ(grid->HorzRolStartVisPos(), grid->HorzAxis()->CheckRolStartVisPos(802));
  EXPECT_EQ(clicks, 1);
  // A new panel column is scrolled to at once; the same one again changes nothing.
  grid->SetLeftPos(0);
  grid->SetInRowPanelCol(1);
  EXPECT_EQ(grid->HorzRolStartVisPos(), 401);
  grid->SetLeftPos(0);
  // The view was moved back to 0 by hand and stays there, as setting the column it already has
  // doesn't scroll.
  grid->SetInRowPanelCol(1);
  EXPECT_EQ(grid->HorzRolStartVisPos(), 0);
}

TEST_F(RowPanelScrollTest, APanelScrollsSidewaysByPixels) {
  // With smooth steps off an ordinary grid moves by columns. In a panel the columns share one
  // master cell, so the setting is overruled while the panel is active.
  grid->HorzScrollBar()->SetSmoothStep(false);
  EXPECT_TRUE(grid->IsSmoothHorzScroll());
  grid->RowPanel()->SetActive(false);
  EXPECT_FALSE(grid->IsSmoothHorzScroll());
}

}  // namespace
}  // namespace vd_test
