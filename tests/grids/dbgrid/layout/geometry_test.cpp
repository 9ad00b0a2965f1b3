// The data grid's title and row geometry: the standard row height, the row height asked for
// and the one the user sized, automatic column fitting, the pressed title and title filter
// button under a moving mouse (in a row panel too), the bands of a multi-level title, and the
// data and footer row heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "components/base/text_drawing.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"
#include "tests/platform/ui/std_fixture.h"
#include "tests/support/test_values.h"

namespace vd_test {
namespace {

using namespace vd;

class GeometryTest : public TStdTest {
 protected:
  // A grid of Count integer columns over Records records, with a window.
  TCustomDBGridVd* MakeGrid(int Records = 5, int Count = 2) {
    table = std::make_unique<TColumnsTable>(Count, Records);
    TCustomDBGridVd* grid = Make<TCustomDBGridVd>(0, 0, 300, 250);
    for (int i = 0; i < Count; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    grid->SetColCount(grid->IndicatorOffset() + Count);
    grid->SetFixedColCount(1);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->HandleNeeded();
    grid->RecalcRowLayout();
    return grid;
  }
  static int Wg(TCustomDBGridVd* Grid, gfx::TFont* Font) { return TextHeightInFontVd(Grid, Font, u"Wg"); }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

TEST_F(GeometryTest, StandardRowHeightIsWgWithMarginsAndTheRowLine) {
  struct Case {
    bool Flat;
    bool RowLines;
    int FontSize;
    int Extra;  // besides "Wg" and the line
  };
  const Case cases[] = {{false, true, 8, 3}, {false, false, 8, 3}, {true, true, 8, 1}, {true, false, 14, 1}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    grid->SetFlat(c.Flat);
    SetOption(grid, dgRowLines, c.RowLines);
    grid->Font()->SetSize(c.FontSize);
    const int line = c.RowLines ? grid->GridLineWidth() : 0;
    const int expected = Wg(grid, grid->Font()) + c.Extra + line;
    EXPECT_EQ(grid->CalcStdDefaultRowHeight(), expected) << c.Flat << c.RowLines << c.FontSize;
    // The standard height is the layout's; the rows take it from there.
    grid->LayoutChanged();
    EXPECT_EQ(grid->StdDefaultRowHeight(), expected);
    // Stored rows carry one line more.
    EXPECT_EQ(grid->RowHeights(grid->TopDataOffset()), expected + line);
    EXPECT_EQ(grid->RowHeightWithoutLine(grid->TopDataOffset()), expected);
  }
}

TEST_F(GeometryTest, RowHeightAndRowLinesSetTheStandardHeightNegativesAreZero) {
  TCustomDBGridVd* grid = MakeGrid();
  const int standard = grid->StdDefaultRowHeight();
  const int line = grid->GridLineWidth();
  grid->SetRowHeight(-5);
  grid->SetRowLines(-5);
  EXPECT_EQ(grid->RowHeight(), 0);
  EXPECT_EQ(grid->RowLines(), 0);
  EXPECT_EQ(grid->StdDefaultRowHeight(), standard);

  grid->SetRowHeight(30);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->StdDefaultRowHeight(), 30);
  EXPECT_EQ(grid->RowHeights(grid->TopDataOffset() + 1), 30 + line);

  grid->SetRowLines(2);
  const int lineHeight = GetFontTextHeightVd(grid->Canvas(), grid->Font(), true);
  EXPECT_EQ(grid->StdDefaultRowHeight(), 30 + 2 * lineHeight);
  EXPECT_EQ(grid->StdDefaultTextHeight(), lineHeight);
  grid->SetRowHeight(0);
  grid->SetRowLines(0);
  EXPECT_EQ(grid->StdDefaultRowHeight(), standard);
}

// Heights and line counts near the top of the int range lay out rows of the highest height
// there is, for the data rows, the rows fitted to the text, the titles and the footers alike.
TEST_F(GeometryTest, HeightsAndLineCountsAtTheEndsOfTheIntRangeStayInRange) {
  struct Case {
    int Height;
    int Lines;
    bool FitToText;
  };
  const Case cases[] = {{0, INT_MAX - 1, false},
                        {INT_MAX, 0, false},
                        {INT_MAX, INT_MAX, false},
                        {0, INT_MAX - 1, true},
                        {INT_MAX, INT_MAX, true}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    grid->SetFooterRowCount(1);
    SetOptionVd(grid, dghFitRowHeightToText, c.FitToText);
    grid->SetRowHeight(c.Height);
    grid->SetRowLines(c.Lines);
    grid->SetTitleHeight(c.Height);
    grid->SetTitleLines(c.Lines);
    grid->FooterParams()->SetRowHeight(c.Height);
    grid->FooterParams()->SetRowLines(c.Lines);
    grid->LayoutChanged();
    grid->UpdateAllDataRowHeights();
    const std::string what =
        std::to_string(c.Height) + " " + std::to_string(c.Lines) + " " + std::to_string(c.FitToText);
    EXPECT_GT(grid->StdDefaultRowHeight(), kMaxRowHeightVd / 2) << what;
    EXPECT_LE(grid->StdDefaultRowHeight(), kMaxRowHeightVd) << what;
    EXPECT_GT(grid->TitleRowHeight(), kMaxRowHeightVd / 2) << what;
    EXPECT_LE(grid->TitleRowHeight(), kMaxRowHeightVd) << what;
    EXPECT_EQ(grid->FooterParams()->CalculatedRowHeights(), (std::vector<rtl::Integer>{kMaxRowHeightVd})) << what;
  }
  // Lines below the int range take the row to nothing, not round past it.
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetFooterRowCount(1);
  grid->FooterParams()->SetRowHeight(1);
  grid->FooterParams()->SetRowLines(INT_MIN);
  grid->UpdateAllDataRowHeights();
  EXPECT_EQ(grid->FooterParams()->CalculatedRowHeights(), (std::vector<rtl::Integer>{0}));
}

TEST_F(GeometryTest, ASizedRowIsAdoptedOnlyWithoutAutoFitAndWithoutHandler) {
  struct Case {
    bool AutoFit;
    bool Handler;
    bool Adopted;
  };
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    TCustomDBGridVd* grid = MakeGrid();
    const int standard = grid->StdDefaultRowHeight();
    SetOptionVd(grid, dghAutoFitRowHeight, c.AutoFit);
    if (c.Handler) grid->SetOnGetRowHeight([](rtl::TObject*, rtl::Integer&) {});
    grid->PressState().DefaultRowChanged = true;
    grid->SetRowHeightWithLine(grid->TopDataOffset() + 2, standard + 9);
    EXPECT_EQ(grid->RowHeight(), c.Adopted ? standard + 9 : 0) << c.AutoFit << c.Handler;
    EXPECT_EQ(grid->RowLines(), 0);
    if (c.Adopted) {
      EXPECT_FALSE(grid->PressState().DefaultRowChanged);
      EXPECT_EQ(grid->StdDefaultRowHeight(), standard + 9);
    }
  }
}

// The filter row under the titles has a larger font and so its own height: it stands above
// the sized row and must not be taken for it.
TEST_F(GeometryTest, TheFilterRowIsNeverTakenForTheSizedRow) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->STFilter()->SetVisible(true);
  grid->STFilter()->Font()->SetSize(grid->Font()->Size() + 6);
  grid->RecalcRowLayout();
  const int standard = grid->StdDefaultRowHeight();
  ASSERT_EQ(grid->TopDataOffset(), 2);
  ASSERT_NE(grid->RowHeightWithoutLine(1), standard);
  ASSERT_NE(grid->RowHeightWithoutLine(1), standard + 5);
  grid->PressState().DefaultRowChanged = true;
  grid->SetRowHeightWithLine(3, standard + 5);
  EXPECT_EQ(grid->RowHeight(), standard + 5);
}

TEST_F(GeometryTest, SwitchingAutoFitOffRestoresTheInitialWidths) {
  TCustomDBGridVd* grid = MakeGrid();
  TDBGridColumnsVd* columns = grid->Columns();
  columns->Columns(0)->SetWidth(50);
  columns->Columns(1)->SetWidth(60);
  grid->SetAutoFitColWidths(true);
  EXPECT_EQ(columns->Columns(0)->InitWidth(), 50);
  EXPECT_EQ(columns->Columns(1)->InitWidth(), 60);
  // Fitted widths stand apart from the initial ones; a column sized by the user meanwhile
  // moves the initial widths with it.
  columns->Columns(0)->SetInitWidth(70);
  columns->Columns(1)->SetInitWidth(40);
  columns->Columns(0)->SetWidth(120);
  const rtl::Integer init0 = columns->Columns(0)->InitWidth();
  const rtl::Integer init1 = columns->Columns(1)->InitWidth();
  ASSERT_NE(init0, 120);
  grid->SetAutoFitColWidths(false);
  EXPECT_EQ(columns->Columns(0)->Width(), init0);
  EXPECT_EQ(columns->Columns(1)->Width(), init1);
  EXPECT_FALSE(grid->AutoFitColWidths());
  // Switched on again, the widths as they stand become the initial ones.
  columns->Columns(1)->SetWidth(33);
  grid->SetAutoFitColWidths(true);
  EXPECT_EQ(columns->Columns(1)->InitWidth(), 33);
}

TEST_F(GeometryTest, APressedTitleShowsPressedOnlyWhileTheMouseIsOverIt) {
  TCustomDBGridVd* grid = MakeGrid();
  const gfx::TRect title = grid->CellRect(1, 0);
  const gfx::TRect data = grid->CellRect(1, grid->TopDataOffset());
  const gfx::TRect other = grid->CellRect(2, 0);
  grid->SetTracking(true);
  grid->PressState().PressedCol = 1;
  grid->PressState().PressedDataCol = 0;
  grid->TrackTitleButton(title.Left + 3, title.Top + 3);
  EXPECT_TRUE(grid->Pressed());
  grid->TrackTitleButton(data.Left + 3, data.Top + 3);
  EXPECT_FALSE(grid->Pressed());
  grid->TrackTitleButton(other.Left + 3, other.Top + 3);
  EXPECT_FALSE(grid->Pressed());
  grid->TrackTitleButton(title.Left + 3, title.Top + 3);
  EXPECT_TRUE(grid->Pressed());
  grid->TrackTitleButton(-5, title.Top + 3);
  EXPECT_FALSE(grid->Pressed());
  grid->TrackTitleButton(title.Left + 3, title.Top + 3);
  grid->PressState().State = dgsTitleDown;
  grid->EndMouseTracking();
  EXPECT_FALSE(grid->Pressed());
  EXPECT_FALSE(grid->Tracking());
  EXPECT_EQ(grid->PressState().PressedCol, -1);
  EXPECT_EQ(grid->PressState().PressedDataCol, -1);
  EXPECT_EQ(grid->PressState().State, dgsNormal);
}

TEST_F(GeometryTest, CheckTitleButtonRefusesColumnsOutOfRangeAndAsksTheHandler) {
  TCustomDBGridVd* grid = MakeGrid();
  std::vector<rtl::Integer> asked;
  grid->SetOnCheckButton([&asked](rtl::TObject*, rtl::Integer ACol, TColumnVd*, bool& Enabled) {
    asked.push_back(ACol);
    Enabled = ACol == 0;
  });
  for (rtl::Integer col : {-1, 0, 1, 2}) {
    bool enabled = true;
    grid->CheckTitleButton(col, enabled);
    EXPECT_EQ(enabled, col == 0) << col;
  }
  EXPECT_EQ(asked, (std::vector<rtl::Integer>{0, 1}));
}

// --- A held title or filter button under the moving mouse.

// A point the mouse moves to, and whether the held element then shows pressed. The grid's hot
// tracking repaints the title row itself where the mouse enters or leaves it: such a step
// does not count the repaints.
struct TTrackStep {
  const char* Name;
  gfx::TPoint At;
  bool Pressed;
  bool CountRepaints = true;
};

// How many of the grid's invalidations since the last clear take in its whole title row.
int TitleRowRepaints(win::headless::THeadless& H, TCustomDBGridVd* Grid) {
  const gfx::TRect first = Grid->CellRect(0, 0);
  const gfx::TRect last = Grid->CellRect(Grid->ColCount() - 1, 0);
  int n = 0;
  for (const win::TInvalidateRecord& i : H.Invalidations())
    if (i.Wnd == Grid->Handle() && i.Rect.Left <= first.Left && i.Rect.Right >= last.Right && i.Rect.Top <= first.Top &&
        i.Rect.Bottom >= first.Bottom)
      ++n;
  return n;
}

// Moves the mouse along Steps: each shows the pressed look asked for, and the title row is
// repainted once where the look changes and not at all where it stays.
void WalkTrackSteps(win::headless::THeadless& H, TCustomDBGridVd* Grid, const std::vector<TTrackStep>& Steps) {
  for (const TTrackStep& step : Steps) {
    const bool before = Grid->Pressed();
    H.ClearInvalidations();
    H.MoveTo(Grid->ClientToScreen(step.At));
    EXPECT_EQ(Grid->Pressed(), step.Pressed) << step.Name;
    if (step.CountRepaints) {
      EXPECT_EQ(TitleRowRepaints(H, Grid), before != step.Pressed ? 1 : 0) << step.Name;
    }
  }
}

// The filter button of Column in Cell, the rectangle the title's hit test gives it.
gfx::TRect FilterButtonIn(TCustomDBGridVd* Grid, const gfx::TRect& Cell, TColumnVd* Column) {
  gfx::TRect button;
  Grid->PointInTitleFilterButton(gfx::TPoint{}, Cell, button, Column);
  return button;
}

void ShowFilterButtonsInTitles(TCustomDBGridVd* Grid) {
  Grid->STFilter()->SetVisible(true);
  Grid->STFilter()->SetLocation(stflInTitleFilterVd);
  Grid->LayoutChanged();
}

// A filter button held down: the mouse moving on it, beside it in its title, onto the next
// column's button and back.
TEST_F(GeometryTest, AHeldFilterButtonShowsPressedOnlyWhileTheMouseIsOnIt) {
  TCustomDBGridVd* grid = MakeGrid(5, 3);
  ShowFilterButtonsInTitles(grid);
  const rtl::Integer col = grid->DataColToGridCol(1);
  const gfx::TRect cell = grid->CellRect(col, 0);
  const gfx::TRect button = FilterButtonIn(grid, cell, grid->Columns()->Columns(1));
  const gfx::TRect next = FilterButtonIn(grid, grid->CellRect(col + 1, 0), grid->Columns()->Columns(2));
  ASSERT_GT(button.Left, cell.Left + 4);
  const gfx::TPoint on = Middle(button);
  const gfx::TPoint beside{cell.Left + 2, on.Y};
  H.MoveTo(grid->ClientToScreen(beside));
  grid->PressState().State = dgsTitleFilterButtonDown;
  grid->SetTracking(true);
  grid->PressState().PressedCol = col;
  grid->PressState().PressedDataCol = 1;
  WalkTrackSteps(H, grid,
                 {{"on the button", on, true},
                  {"elsewhere on it", {button.Left, button.Top}, true},
                  {"beside it in its title", beside, false},
                  {"on the next column's button", Middle(next), false},
                  {"back on it", on, true},
                  {"under it in the data", {on.X, grid->CellRect(col, grid->TopDataOffset()).Top + 2}, false, false},
                  {"back from the data", on, true, false},
                  {"past its right edge", {button.Right, on.Y}, false},
                  {"back again", on, true}});
  // A held button never turns into a column drag, however far the mouse went.
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  grid->EndMouseTracking();
  EXPECT_FALSE(grid->Pressed());
  EXPECT_EQ(grid->PressState().State, dgsNormal);
}

class TitlePressPanelTest : public TRowPanelTest<TRowPanelGridVd> {
 protected:
  // Columns 0 and 1 side by side on the first line, column 2 under them: all three titles
  // lie in the one master title cell.
  TRowPanelGridVd* MakeTitles() {
    TRowPanelGridVd* grid = MakePanel({{0, 1, 60}, {0, 1, 60}, {1, 1, 120}});
    // Without column moving a drag over the titles stays a press.
    SetOptionVd(grid, dghColumnMove, false);
    return grid;
  }
  gfx::TRect SubTitle(TRowPanelGridVd* Grid, int Index) {
    const gfx::TRect cell = Grid->CellRect(Grid->IndicatorOffset(), 0);
    const TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(Index)->RowPlacement();
    return {cell.Left + p.Left, cell.Top + p.Top, cell.Left + p.Left + p.Width, cell.Top + p.Top + p.Height};
  }
};

TEST_F(TitlePressPanelTest, AHeldTitleShowsPressedOnlyOverItsOwnSubCell) {
  TRowPanelGridVd* grid = MakeTitles();
  std::vector<rtl::Integer> clicked;
  grid->SetOnTitleBtnClick([&clicked](rtl::TObject*, rtl::Integer ACol, TColumnVd*) { clicked.push_back(ACol); });
  // The look the painter gives each title: its button down or not.
  std::vector<rtl::Integer> down;
  grid->SetOnGetBtnParams(
      [&down](rtl::TObject*, TColumnVd* Column, gfx::TFont*, gfx::TColor&, TSortMarkerVd&, bool IsDown) {
        if (IsDown) down.push_back(Column->Index());
      });
  auto paintedDown = [&] {
    down.clear();
    RecordPaint(grid);
    std::sort(down.begin(), down.end());
    down.erase(std::unique(down.begin(), down.end()), down.end());
    return down;
  };
  for (int i = 0; i < 3; ++i) grid->Columns()->Columns(i)->Title()->SetTitleButton(true);
  const gfx::TPoint first = Middle(SubTitle(grid, 0));
  H.MouseDown(grid->ClientToScreen(first));
  ASSERT_TRUE(grid->Tracking());
  EXPECT_TRUE(grid->Pressed());
  EXPECT_EQ(grid->PressState().PressedDataCol, 0);
  EXPECT_EQ(paintedDown(), (std::vector<rtl::Integer>{0}));
  WalkTrackSteps(H, grid,
                 {{"further on its own title", {first.X + 10, first.Y}, true},
                  {"on the title beside it", Middle(SubTitle(grid, 1)), false},
                  {"on the title under both", Middle(SubTitle(grid, 2)), false},
                  {"back on its own", first, true},
                  {"on a data row", {first.X, grid->CellRect(1, grid->TopDataOffset()).Top + 2}, false},
                  {"back again", first, true},
                  {"on the title beside it again", Middle(SubTitle(grid, 1)), false}});
  // The title under the mouse is not pressed for being in the same master cell.
  EXPECT_TRUE(paintedDown().empty());
  H.MoveTo(grid->ClientToScreen(first));
  EXPECT_EQ(paintedDown(), (std::vector<rtl::Integer>{0}));
  H.MouseUp(grid->ClientToScreen(first));
  EXPECT_EQ(clicked, (std::vector<rtl::Integer>{0}));
  EXPECT_FALSE(grid->Pressed());
  EXPECT_FALSE(grid->Tracking());
}

TEST_F(TitlePressPanelTest, AHeldFilterButtonShowsPressedOnlyOnItsOwnColumnsButton) {
  TRowPanelGridVd* grid = MakeTitles();
  ShowFilterButtonsInTitles(grid);
  const gfx::TRect own = FilterButtonIn(grid, SubTitle(grid, 0), grid->Columns()->Columns(0));
  const gfx::TRect beside = FilterButtonIn(grid, SubTitle(grid, 1), grid->Columns()->Columns(1));
  grid->PressState().State = dgsTitleFilterButtonDown;
  grid->SetTracking(true);
  grid->PressState().PressedCol = grid->IndicatorOffset();
  grid->PressState().PressedDataCol = 0;
  const gfx::TPoint on = Middle(own);
  WalkTrackSteps(H, grid,
                 {{"on the button", on, true},
                  {"beside it in its title", {SubTitle(grid, 0).Left + 2, on.Y}, false},
                  {"back on it", on, true},
                  {"on the next column's button", Middle(beside), false},
                  {"on the title under both", Middle(SubTitle(grid, 2)), false},
                  {"back again", on, true}});
  grid->EndMouseTracking();
  EXPECT_FALSE(grid->Pressed());
}

// --- Title bands.

class TitleBandsTest : public GeometryTest {
 protected:
  // Two columns under one super-title and a third on its own, without lines between them.
  TCustomDBGridVd* MakeHeader(const char16_t* Super, int Width0, int Width1) {
    TCustomDBGridVd* grid = MakeGrid(5, 3);
    SetOption(grid, dgColLines, false);
    grid->TitleParams()->SetVertLines(false);
    grid->Columns()->Columns(0)->Title()->SetCaption(rtl::String(Super) + u"|X");
    grid->Columns()->Columns(1)->Title()->SetCaption(rtl::String(Super) + u"|Y");
    grid->Columns()->Columns(2)->Title()->SetCaption(u"B");
    grid->Columns()->Columns(0)->SetWidth(Width0);
    grid->Columns()->Columns(1)->SetWidth(Width1);
    grid->Columns()->Columns(2)->SetWidth(70);
    grid->SetUseMultiTitle(true);
    grid->LayoutChanged();
    return grid;
  }
};

TEST_F(TitleBandsTest, AWrappingSuperTitleTakesTwoLinesAboveTheColumnCaptions) {
  TCustomDBGridVd* probe = MakeGrid();
  const int cw = TextWidthInFontVd(probe, probe->TitleParams()->Font(), u"W");
  // Each word fits the super-title's width, two do not: "Wwwwww Wwwwww" wraps to two lines.
  TCustomDBGridVd* grid = MakeHeader(u"Wwwwww Wwwwww", 5 * cw + 2, 5 * cw + 2);
  const int L = Wg(grid, grid->TitleParams()->Font());
  const int m = grid->VTitleMargin();
  TDBGridMultiTitleNodeVd* root = grid->HeadTree()->Root();
  TDBGridMultiTitleNodeVd* super = root->FirstChild();
  ASSERT_EQ(super->Count(), 2);
  EXPECT_EQ(super->Height, 2 * L + m);
  EXPECT_EQ(super->GetItem(0)->Height, L + m);
  EXPECT_EQ(super->GetItem(1)->Height, L + m);
  // The column on its own spans both bands.
  EXPECT_EQ(root->GetItem(1)->Height, 3 * L + 2 * m);
  EXPECT_EQ(root->Height, 3 * L + 2 * m);
  // With the title's own lines and the rows', the title row is the header less the line the
  // rows add.
  grid->TitleParams()->SetHorzLines(true);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->TitleRowHeight(), root->Height - 1);
}

TEST_F(TitleBandsTest, AColumnIsPressedOnlyBelowItsSuperTitle) {
  TCustomDBGridVd* grid = MakeHeader(u"A", 60, 60);
  grid->TitleParams()->SetHorzLines(true);
  grid->RecalcRowLayout();
  const gfx::TRect title = grid->CellRect(1, 0);
  const rtl::Integer leaf = grid->LeafFieldArr()[0].Leaf->Height;
  ASSERT_GT(title.Height(), leaf + 2);
  grid->SetTracking(true);
  grid->PressState().PressedCol = 1;
  grid->PressState().PressedDataCol = 0;
  grid->TrackTitleButton(title.Left + 3, title.Bottom - 2);
  EXPECT_TRUE(grid->Pressed());
  grid->TrackTitleButton(title.Left + 3, title.Top + 2);
  EXPECT_FALSE(grid->Pressed());
  grid->TrackTitleButton(title.Left + 3, title.Bottom - leaf + 1);
  EXPECT_TRUE(grid->Pressed());
}

TEST_F(TitleBandsTest, ZeroWidthGivesTheMarginAndTheBorderInFillAddsOneAtTheRoot) {
  TCustomDBGridVd* grid = MakeGrid();
  const int L = Wg(grid, grid->TitleParams()->Font());
  const int m = grid->VTitleMargin();
  rtl::Owned<TDBGridMultiTitleTreeListVd> tree(
      rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass()));
  TDBGridMultiTitleNodeVd* narrow = tree->AddChild(tree->Root(), u"Q", 0, 0, naAddChildVd);
  EXPECT_EQ(grid->CalcTitleLevelHeights(tree->Root()), m);
  EXPECT_EQ(narrow->Height, m);

  narrow->Width = 100;
  TDBGridMultiTitleNodeVd* leaf = tree->AddChild(narrow, u"R", 0, 100, naAddChildVd);
  grid->TitleParams()->SetBorderInFillStyle(true);
  // One more at the root's level only, not in the band below it.
  EXPECT_EQ(grid->CalcTitleLevelHeights(tree->Root()), 2 * (L + m) + 1);
  EXPECT_EQ(narrow->Height, L + m + 1);
  EXPECT_EQ(leaf->Height, L + m);
  EXPECT_EQ(grid->CalcTitleLevelHeights(leaf), 0);
}

// --- Data and footer row heights.

TEST_F(GeometryTest, ClassicGridsSetOnlyTheFirstDataRow) {
  TCustomDBGridVd* grid = MakeGrid();
  const int top = grid->TopDataOffset();
  grid->SetRowHeights(top, 70);
  grid->SetRowHeights(top + 1, 50);
  grid->UpdateAllGridDataRowHeights();
  EXPECT_EQ(grid->RowHeights(top), grid->StdDefaultRowHeight() + grid->GridLineWidth());
  EXPECT_EQ(grid->RowHeights(top + 1), 50);
}

TEST_F(GeometryTest, FooterRowHeightsFollowTheFooterFont) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetFooterRowCount(2);
  grid->RecalcRowLayout();
  TDBGridFooterParamsVd* footer = grid->FooterParams();
  auto heights = [&] {
    grid->UpdateAllDataRowHeights();
    return footer->CalculatedRowHeights();
  };
  const int standard = grid->StdDefaultRowHeight();
  EXPECT_EQ(heights(), (std::vector<rtl::Integer>{standard, standard}));
  const int line = grid->GridLineWidth();
  EXPECT_EQ(grid->RowHeights(grid->RowCount()), standard + line);

  footer->Font()->SetSize(grid->Font()->Size() + 6);
  const int big = Wg(grid, footer->Font()) + grid->Interlinear();
  ASSERT_NE(big, standard);
  EXPECT_EQ(heights(), (std::vector<rtl::Integer>{big, big}));
  EXPECT_EQ(grid->RowHeights(grid->RowCount() + 1), big + line);

  const int lineHeight = GetFontTextHeightVd(grid->Canvas(), footer->Font(), true);
  footer->SetRowLines(2);
  EXPECT_EQ(heights(), (std::vector<rtl::Integer>{2 * lineHeight, 2 * lineHeight}));
  footer->SetRowHeight(7);
  EXPECT_EQ(heights(), (std::vector<rtl::Integer>{7 + 2 * lineHeight, 7 + 2 * lineHeight}));
  footer->SetRowLines(0);
  EXPECT_EQ(heights(), (std::vector<rtl::Integer>{7, 7}));
}

TEST_F(GeometryTest, AFontChangeMeasuresTheRowsAgain) {
  TCustomDBGridVd* grid = MakeGrid();
  grid->SetFooterRowCount(1);
  grid->RecalcRowLayout();
  grid->UpdateAllDataRowHeights();
  const int before = grid->StdDefaultRowHeight();
  grid->Font()->SetSize(grid->Font()->Size() + 8);
  const int after = grid->StdDefaultRowHeight();
  EXPECT_GT(after, before);
  EXPECT_EQ(after, Wg(grid, grid->Font()) + 3 + grid->GridLineWidth());
  // The footer font follows the grid's, so its rows keep the standard height.
  EXPECT_EQ(grid->FooterParams()->CalculatedRowHeights(), (std::vector<rtl::Integer>{after}));
  EXPECT_EQ(grid->RowHeights(grid->RowCount()), after + grid->GridLineWidth());
  EXPECT_EQ(grid->RowHeights(grid->TopDataOffset()), after + grid->GridLineWidth());
}

// A grid that reads through its link holds no table: of the table's events only a change of
// the whole table reaches it, and leaves it one empty data row until its data comes again.
TEST(GeometryEvents, AWholeTableChangeWithoutTableLeavesOneDataRow) {
  TColumnsGridFixture fixture(2, false, 5);
  TCustomDBGridVd* grid = fixture.Grid;
  ASSERT_GT(grid->RowCount(), grid->TopDataOffset() + 1);
  grid->HandleMemTableEvent(0, 1, 0);
  EXPECT_GT(grid->RowCount(), grid->TopDataOffset() + 1);
  grid->HandleMemTableEvent(0, 4, 0);
  EXPECT_EQ(grid->RowCount(), grid->TopDataOffset() + 1);
}

}  // namespace
}  // namespace vd_test
