// Moving a column by dragging its title: the floating title's place and its move point as
// the mouse goes (a table of cases, right to left and with a multi-level header too), where
// it lands at the drop, who may drag under a column selection, a group level dragged back
// onto the titles, and a row panel's own column move with its marker, edge scrolling and
// drop.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "components/tools/windows/grid_drag_form.h"
#include "components/tools/windows/grid_drag_win.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/columns/title_drag_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

TDBGridTitleDragWin* TitleWin() { return TDBGridTitleDragWin::GetTitleDragWin(); }

// The fields of the columns in their order.
std::string Order(TCustomDBGridVd* Grid) {
  std::string s;
  for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
    s += rtl::StringToUtf8(Grid->Columns()->Columns(i)->FieldName());
  return s;
}

TColumnVd* ByField(TCustomDBGridVd* Grid, const rtl::String& Field) {
  for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
    if (Grid->Columns()->Columns(i)->FieldName() == Field) return Grid->Columns()->Columns(i);
  return nullptr;
}

// Three columns whose titles drag at once on a press (no title buttons). Laid out with the
// fixed text engine: the indicator ends at 12, the columns start at 12, 94 and 176 and are
// 81 wide plus their line, the titles 17 high plus their line at the top of the client; the
// rows reach 146 down.
class DBGridColumnMove : public TBoundGridTest<TCustomDBGridVd> {
 protected:
  DBGridColumnMove() {
    SetOptionVd(Grid, dghColumnMove, true);
    for (int i = 0; i < 3; ++i) Column(i)->Title()->SetTitleButton(false);
  }
  ~DBGridColumnMove() override {
    if (Grid->GridState() != gsNormalVd) Grid->Perform(win::WM_CANCELMODE, 0, 0);
  }
  TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  gfx::TPoint Screen(int X, int Y) const { return Grid->ClientToScreen(gfx::TPoint{X, Y}); }
  gfx::TRect Screen(const gfx::TRect& R) const {
    const gfx::TPoint p = Screen(R.Left, R.Top);
    return {p.X, p.Y, p.X + R.Width(), p.Y + R.Height()};
  }
  // Presses the title at PressX and moves to MoveX; one tick of the grid timer brings the
  // landing place up to the mouse.
  void DragTitle(int PressX, int MoveX, int Y = 8) {
    H.MouseDown(Screen(PressX, Y));
    H.MoveTo(Screen(MoveX, Y));
    H.Advance(60);
  }
};

TEST_F(DBGridColumnMove, TheFloatingTitleStandsAboveTheTitlesAndReachesItsMovePoint) {
  ASSERT_EQ(Grid->ClientWidth(), 296);
  ASSERT_EQ(Grid->CellRect(2, 0), gfx::TRect(94, 0, 176, 18));
  struct Case {
    const char* Name;
    bool RightToLeft;
    int PressX, MoveX;
    gfx::TRect Window;  // client coordinates
    int Point;
  };
  // The window is the title (81 by 17) plus 2 each way, its bottom 5 above the titles, its
  // left the mouse less the press's distance from the pressed title's leading edge.
  const Case cases[] = {
      // Onto the near half of the second column: the point at its left edge less 1; the
      // window starting right of point - 4 is pulled to it and its right edge 8 back.
      {"left half of the next column", false, 20, 100, {89, -24, 167, -5}, 93},
      {"left half of the third column", false, 20, 200, {171, -24, 267, -5}, 175},
      // Pressed at the title's right end: the window ends short of point + 4 and is widened.
      {"window left of the point", false, 90, 150, {72, -24, 179, -5}, 175},
      // After the last column: its right edge; the window already spans the point.
      {"after the last column", false, 20, 240, {232, -24, 315, -5}, 257},
      // Back to the first column: left edge - 1 is the indicator's line, kept to the fixed
      // boundary.
      {"onto the first column", false, 185, 20, {8, -24, 86, -5}, 12},
      // Right to left the columns run from 284 leftwards; the leading edge is the right one.
      {"right to left, the next column", true, 276, 196, {122, -24, 206, -5}, 202},
      {"right to left, after the last", true, 276, 56, {-18, -24, 65, -5}, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    DragTitle(c.PressX, c.MoveX);
    ASSERT_EQ(Grid->GridState(), gsColMovingVd);
    TDBGridTitleDragWin* win = TitleWin();
    EXPECT_TRUE(win->Visible());
    EXPECT_TRUE(win->MovePoint()->Visible());
    EXPECT_EQ(win->BoundsRect(), Screen(c.Window));
    EXPECT_EQ(win->MovePointPos(), Screen(c.Point, 0).X);
    // The point's line runs down the whole grid, its arrow right under the window.
    EXPECT_EQ(win->MovePointSize(), 146);
    EXPECT_EQ(win->MovePoint()->BoundsRect(), gfx::TRect(Screen(c.Point, 0).X - 3, win->Top() + win->Height(),
                                                         Screen(c.Point, 0).X + 4, win->Top() + win->Height() + 151));
    H.MouseUp(Screen(c.MoveX, 8));
    EXPECT_FALSE(win->Visible());
    EXPECT_FALSE(win->MovePoint()->Visible());
    EXPECT_FALSE(GetGridMoveLine()->Visible());
    H.Advance(1000);
  }
}

TEST_F(DBGridColumnMove, TheWindowFollowsTheMouseAtEveryMove) {
  DragTitle(20, 240);
  const int left = TitleWin()->Left();
  H.MoveTo(Screen(250, 8));
  EXPECT_EQ(TitleWin()->Left(), left + 10);
  H.MouseUp(Screen(250, 8));
}

TEST_F(DBGridColumnMove, WithAMultiLevelHeaderOnlyTheColumnsOwnPartFloats) {
  Column(0)->Title()->SetCaption(u"Visit|Day");
  Column(1)->Title()->SetCaption(u"Visit|Time");
  Grid->SetUseMultiTitle(true);
  const rtl::Integer leaf = Grid->LeafFieldArr().at(0).Leaf->Height;
  const gfx::TRect title = Grid->CellRect(1, 0);
  ASSERT_EQ(title, gfx::TRect(12, 0, 94, 46));
  ASSERT_EQ(leaf, 23);
  DragTitle(20, 240, title.Bottom - 2);
  const TDBGridTitleDragGeometryVd g = Grid->TitleHeaderPart()->TitleDragGeometry();
  EXPECT_EQ(g.Source, gfx::TRect(12, 23, 93, 45));
  EXPECT_EQ(TitleWin()->BoundsRect(), Screen(gfx::TRect(232, -29, 315, -5)));
  // It lands in the leaf's part of the title too.
  EXPECT_EQ(Grid->TitleHeaderPart()->TitleDragDestination(), gfx::TRect(176, 23, 257, 45));
  H.MouseUp(Screen(240, title.Bottom - 2));
}

TEST_F(DBGridColumnMove, TheTitleLandsWhereTheColumnWillStand) {
  struct Case {
    const char* Name;
    int PressX, MoveX;
    gfx::TRect Destination;
    const char* Order;
  };
  const Case cases[] = {
      // Moving right the columns between close up: a column's step (its width and line)
      // before the column at the place.
      {"right", 20, 200, {94, 0, 175, 17}, "f1f0f2"},
      {"left", 185, 20, {12, 0, 93, 17}, "f2f0f1"},
      // After the last: where a column after it would start, less the step.
      {"after the last", 20, 240, {176, 0, 257, 17}, "f1f2f0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DragTitle(c.PressX, c.MoveX);
    EXPECT_EQ(Grid->TitleHeaderPart()->TitleDragDestination(), c.Destination);
    H.MouseUp(Screen(c.MoveX, 8));
    EXPECT_EQ(Order(Grid), c.Order);
    for (int i = 0; i < 3; ++i) ByField(Grid, TColumnsTable::FieldName(i))->SetIndex(i);
    H.Advance(1000);
  }
}

TEST_F(DBGridColumnMove, TheFlightOutHeadsForTheLandingPlace) {
  Grid->Style()->SetTitleFinishColumnMovingAnimationTime(100);
  rtl::ScopeExit instant([this] { Grid->Style()->SetTitleFinishColumnMovingAnimationTime(0); });
  DragTitle(185, 20);
  const gfx::TRect from = TitleWin()->BoundsRect();
  const gfx::TRect to = Screen(gfx::TRect(12, 0, 93, 17));
  H.Clock().SetAutoAdvance(50);
  H.MouseUp(Screen(20, 8));
  H.Clock().SetAutoAdvance(0);
  // Half way: the one frame the clock gives lies between the window and its landing place.
  const auto half = [](int From, int To) { return From + (To - From) / 2; };
  EXPECT_FALSE(TitleWin()->Visible());
  EXPECT_EQ(TitleWin()->BoundsRect(), gfx::TRect(half(from.Left, to.Left), half(from.Top, to.Top),
                                                 half(from.Right, to.Right), half(from.Bottom, to.Bottom)));
  EXPECT_EQ(Order(Grid), "f2f0f1");
}

TEST_F(DBGridColumnMove, WithAColumnSelectionOnlySelectedTitlesDrag) {
  Grid->SelectionVd()->Columns()->Select(Column(1), false);
  Grid->SelectionVd()->Columns()->Select(Column(2), true);
  H.MouseDown(Screen(20, 8));
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
  EXPECT_FALSE(TitleWin()->Visible());
  H.MouseUp(Screen(20, 8));
  H.Advance(1000);

  // A selected title drags, and the whole selection moves with it, first.
  DragTitle(100, 20);
  EXPECT_EQ(Grid->GridState(), gsColMovingVd);
  EXPECT_TRUE(TitleWin()->Visible());
  H.MouseUp(Screen(20, 8));
  EXPECT_EQ(Order(Grid), "f1f2f0");
}

TEST_F(DBGridColumnMove, AGroupLevelDroppedOnTheTitlesShowsItsColumnAndGoes) {
  TDBGridVdDataGroupsVd* groups = Grid->DataGrouping();
  groups->SetGroupPanelVisible(true);
  auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(groups->GroupLevels()->Add());
  level->SetColumn(Column(0));
  Column(0)->SetVisible(false);
  const gfx::TRect box = Grid->GroupPanelPart()->BoxClientRect(groups->ActiveGroupLevel(0));
  const gfx::TRect title = Grid->CellRect(3, 0);
  const gfx::TPoint inBox{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
  H.MouseDown(Screen(inBox.X, inBox.Y));
  ASSERT_EQ(Grid->PressState().State, dgsGroupPanelTitleMoving);
  // Down onto the last title: the band's drag goes on as the column's move.
  H.MoveTo(Screen(title.Left + 10, title.Top + 5));
  EXPECT_EQ(Grid->GridState(), gsColMovingVd);
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  EXPECT_TRUE(TitleWin()->Visible());
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  H.Advance(60);
  // Hidden, the column took no room: it lands at the place itself, the columns after it
  // making way.
  EXPECT_EQ(Grid->TitleHeaderPart()->TitleDragDestination(),
            gfx::TRect(title.Left, title.Top, title.Left + 81, title.Bottom - 1));
  H.MouseUp(Screen(title.Left + 10, title.Top + 5));
  EXPECT_TRUE(ByField(Grid, u"f0")->Visible());
  EXPECT_EQ(Grid->CellRect(2, 0, false).Left, title.Left);
  EXPECT_EQ(groups->GroupLevels()->Count(), 0);
  EXPECT_EQ(Grid->GroupPanelPart()->MovingIndex(), -1);
  EXPECT_EQ(Order(Grid), "f1f0f2");
  EXPECT_FALSE(TitleWin()->Visible());
}

TEST_F(DBGridColumnMove, ATitleWiderThanTheLargestImageDragsWithOnePaintForEachChange) {
  std::vector<std::string> errors;
  ui::Application()->SetOnException(
      [&](rtl::TObject*, const rtl::Exception& E) { errors.push_back(rtl::StringToUtf8(E.Message())); });
  const int monitor = ui::Screen()->MonitorFromWindow(Grid->Handle())->Width();
  // After each step the floating title stands on the monitor, it was painted no more often
  // than something asked for it, and nothing is left to paint. Widths saturate, so INT_MAX
  // stands for the widest title there is; an ordinary one is the control.
  const auto settled = [&](const char* Step) {
    SCOPED_TRACE(Step);
    TDBGridTitleDragWin* dragWin = TitleWin();
    EXPECT_EQ(Grid->GridState(), gsColMovingVd);
    EXPECT_TRUE(dragWin->Visible());
    EXPECT_LE(dragWin->Width(), monitor);
    const size_t paints = H.Messages(dragWin->Handle(), {win::WM_PAINT}).size();
    size_t asked = 0;
    for (const win::TInvalidateRecord& r : H.Invalidations()) asked += r.Wnd == dragWin->Handle() ? 1 : 0;
    EXPECT_LE(paints, asked);
    gfx::TRect pending{};
    EXPECT_FALSE(win::GetUpdateRect(dragWin->Handle(), &pending, false));
    EXPECT_EQ(H.Pump(), 0);
    H.ClearLog();
    H.ClearInvalidations();
  };
  for (const int width : {81, 40000, INT_MAX}) {
    SCOPED_TRACE(width);
    Column(0)->SetWidth(width);
    H.Pump();
    H.StartLog();
    H.ClearInvalidations();
    H.MouseDown(Screen(20, 8));
    settled("press");
    H.MoveTo(Screen(40, 8));
    H.Advance(60);
    settled("drag");
    H.StopLog();
    H.MouseUp(Screen(40, 8));
    H.Advance(1000);
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// --- The row panel.

// Lines of 19 plus a row line; the panel's first title cell at the grid's title row.
class DBGridRowPanelColumnMove : public TRowPanelTest<TRowPanelGridVd> {
 protected:
  ~DBGridRowPanelColumnMove() override {
    if (grid != nullptr && grid->GridState() != gsNormalVd) grid->Perform(win::WM_CANCELMODE, 0, 0);
  }
  void Make(const std::vector<TRowPanelCol>& Specs) {
    grid = MakePanel(Specs);
    SetOptionVd(grid, dghColumnMove, true);
    for (rtl::Integer i = 0; i < grid->Columns()->Count(); ++i)
      grid->Columns()->Columns(i)->Title()->SetTitleButton(false);
    origin = grid->RowPanelCellOrigin(0);
  }
  // A client point at X, Y inside the panel's first title cell, mirrored right to left.
  gfx::TPoint At(int X, int Y) const {
    const int x = origin.X + X;
    return grid->ClientToScreen(
        gfx::TPoint{grid->UseRightToLeftAlignment() ? grid->ClientWidth() - x : x, origin.Y + Y});
  }
  void Press(int X, int Y, int MoveX, int MoveY) {
    H.MouseDown(At(X, Y));
    H.MoveTo(At(MoveX, MoveY));
  }
  // The screen point the move line marks: it stands 3 left and 4 above it.
  gfx::TPoint LineMark() const {
    const gfx::TRect r = GetGridMoveLine()->BoundsRect();
    return {r.Left + 3, r.Top + 4};
  }
  // Presses A's title and moves past each target, checking the marker and the box.
  void MarkTargets(bool RightToLeft);
  TRowPanelGridVd* grid = nullptr;
  gfx::TPoint origin;
};

TEST_F(DBGridRowPanelColumnMove, TheMarkerStandsAfterTheTargetOnItsLine) {
  // A and B on line 0, C on line 1 under A; the panel orders them A, C, B.
  Make({{0, 1, 50}, {0, 1, 50}, {1, 1, 50}});
  ASSERT_EQ(Order(grid), "f0f2f1");
  // Right to left everything mirrors; the move is cancelled.
  grid->SetBiDiMode(ui::bdRightToLeft);
  origin = grid->RowPanelCellOrigin(0);
  MarkTargets(true);
  grid->Perform(win::WM_CANCELMODE, 0, 0);
  H.MouseUp(At(60, 5));
  EXPECT_EQ(Order(grid), "f0f2f1");
  EXPECT_EQ(ByField(grid, u"f0")->InRowLinePos(), 0);
  H.Advance(1000);

  grid->SetBiDiMode(ui::bdLeftToRight);
  origin = grid->RowPanelCellOrigin(0);
  MarkTargets(false);
  H.MouseUp(At(20, 25));
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  EXPECT_FALSE(GetGridDragBox()->Visible());
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  // A went first on C's line, before C.
  EXPECT_EQ(ByField(grid, u"f0")->InRowLinePos(), 1);
  EXPECT_LT(ByField(grid, u"f0")->Index(), ByField(grid, u"f2")->Index());
  EXPECT_EQ(ByField(grid, u"f0")->RowPlacement().Left, 0);
}

void DBGridRowPanelColumnMove::MarkTargets(bool RightToLeft) {
  Press(10, 5, 16, 5);
  ASSERT_EQ(grid->GridState(), gsColMovingVd);
  EXPECT_TRUE(GetGridDragBox()->Visible());
  EXPECT_EQ(GetGridDragBox()->BoundsRect().Width(), 50);
  EXPECT_EQ(GetGridDragBox()->BoundsRect().Height(), kRowPanelLine);
  struct Case {
    const char* Name;
    int MoveX, MoveY;
    rtl::Integer Target, Line;
    int MarkX, MarkY;  // inside the panel's cell
  };
  const Case cases[] = {
      {"past B on line 0", 120, 5, 2, 0, 101, 0},
      {"past C on line 1", 60, 25, 1, 1, 50, 20},
      {"left of everything on line 1", 20, 25, -1, 1, -1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    H.MoveTo(At(c.MoveX, c.MoveY));
    EXPECT_EQ(grid->ColumnMove().ToMoveColumnIndex, c.Target);
    EXPECT_EQ(grid->ColumnMove().ToMoveInRowLinePos, c.Line);
    EXPECT_TRUE(GetGridMoveLine()->Visible());
    EXPECT_EQ(LineMark(), At(c.MarkX, c.MarkY));
    // The box keeps the press's offset from the mouse; right to left its right edge does.
    EXPECT_EQ(GetGridDragBox()->BoundsRect().TopLeft(), At(c.MoveX - 10 + (RightToLeft ? 50 : 0), c.MoveY - 5));
  }
  // Back past A alone: A is no target for itself, the marker stays.
  H.MoveTo(At(60, 5));
  EXPECT_EQ(grid->ColumnMove().ToMoveColumnIndex, -1);
}

TEST_F(DBGridRowPanelColumnMove, ADropOnTheColumnItselfChangesNothingAndLeftOfAllGoesFirst) {
  Make({{0, 1, 50}, {0, 1, 50}, {1, 1, 50}});
  // Just past A's own right edge A is its own target: nothing moves.
  Press(10, 5, 16, 5);
  H.MoveTo(At(70, 5));
  EXPECT_EQ(grid->ColumnMove().ToMoveColumnIndex, 0);
  H.MouseUp(At(70, 5));
  EXPECT_EQ(Order(grid), "f0f2f1");
  EXPECT_EQ(grid->Columns()->Columns(0)->InRowLinePos(), 0);
  H.Advance(1000);

  // C dragged before everything on line 0 becomes the first column there.
  Press(10, 25, 16, 25);
  H.MoveTo(At(20, 5));
  EXPECT_EQ(grid->ColumnMove().ToMoveColumnIndex, -1);
  H.MouseUp(At(20, 5));
  EXPECT_EQ(Order(grid), "f2f0f1");
  EXPECT_EQ(grid->Columns()->Columns(0)->InRowLinePos(), 0);
}

TEST_F(DBGridRowPanelColumnMove, CancellingDropsNothing) {
  Make({{0, 1, 50}, {0, 1, 50}});
  Press(10, 5, 16, 5);
  H.MoveTo(At(120, 5));
  grid->Perform(win::WM_CANCELMODE, 0, 0);
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  EXPECT_FALSE(GetGridDragBox()->Visible());
  EXPECT_FALSE(GetGridMoveLine()->Visible());
  H.MouseUp(At(120, 5));
  EXPECT_EQ(Order(grid), "f0f1");
}

TEST_F(DBGridRowPanelColumnMove, NearTheRightEdgeTheViewScrollsByHalfTheVerticalStep) {
  Make({{0, 1, 200}, {0, 1, 200}});
  grid->UpdateBarsMetrics();
  ASSERT_GT(grid->HorzAxis()->RolLen(), grid->HorzAxis()->RolClientLen());
  const rtl::Integer half = grid->VertAxis()->GetScrollStep() / 2;
  ASSERT_GT(half, 0);
  Press(10, 5, 16, 5);
  // The box would leave the client on the right: the view scrolls instead.
  H.MoveTo(grid->ClientToScreen(gfx::TPoint{grid->ClientWidth() - 20, origin.Y + 5}));
  EXPECT_EQ(grid->HorzRolStartVisPos(), half);
  // The mouse rests there: the grid timer goes on scrolling.
  H.Advance(60);
  EXPECT_EQ(grid->HorzRolStartVisPos(), 2 * half);
  H.MouseUp(grid->ClientToScreen(gfx::TPoint{grid->ClientWidth() - 20, origin.Y + 5}));
  EXPECT_EQ(grid->GridState(), gsNormalVd);
}

TEST_F(DBGridRowPanelColumnMove, DraggedUpIntoTheGroupPanelTheColumnBecomesALevel) {
  Make({{0, 1, 50}, {0, 1, 50}});
  TDBGridVdDataGroupsVd* groups = grid->DataGrouping();
  groups->SetGroupPanelVisible(true);
  origin = grid->RowPanelCellOrigin(0);
  ASSERT_GT(grid->OutBoundaryData()->TopIndent(), 6);
  Press(10, 5, 16, 5);
  ASSERT_EQ(grid->GridState(), gsColMovingVd);
  const gfx::TPoint band = grid->ClientToScreen(gfx::TPoint{5, 5});
  H.MoveTo(band);
  EXPECT_EQ(grid->GridState(), gsNormalVd);
  EXPECT_EQ(grid->PressState().State, dgsGroupPanelTitleMoving);
  EXPECT_FALSE(GetGridDragBox()->Visible());
  H.MouseUp(band);
  ASSERT_EQ(groups->ActiveGroupLevelsCount(), 1);
  EXPECT_EQ(groups->ActiveGroupColumns(0), ByField(grid, u"f0"));
  EXPECT_FALSE(ByField(grid, u"f0")->Visible());
}

TEST_F(DBGridRowPanelColumnMove, AGroupLevelDraggedOntoThePanelComesBackWhereItIsDropped) {
  Make({{0, 1, 50}, {0, 1, 50}, {0, 1, 50}});
  TDBGridVdDataGroupsVd* groups = grid->DataGrouping();
  groups->SetGroupPanelVisible(true);
  static_cast<TDBGridVdDataGroupLevelVd*>(groups->GroupLevels()->Add())->SetColumn(ByField(grid, u"f0"));
  ByField(grid, u"f0")->SetVisible(false);
  origin = grid->RowPanelCellOrigin(0);
  ASSERT_EQ(ByField(grid, u"f2")->RowPlacement().Left, 51);
  const gfx::TRect box = grid->GroupPanelPart()->BoxClientRect(groups->ActiveGroupLevel(0));
  H.MouseDown(grid->ClientToScreen(gfx::TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}));
  ASSERT_EQ(grid->PressState().State, dgsGroupPanelTitleMoving);
  // Down onto the panel: the box of the column's width is centred on the mouse.
  H.MoveTo(At(120, 10));
  ASSERT_EQ(grid->GridState(), gsColMovingVd);
  EXPECT_EQ(GetGridDragBox()->BoundsRect(), gfx::TRect(At(95, 1).X, At(95, 1).Y, At(145, 1).X, At(95, 20).Y));
  H.MoveTo(At(121, 10));
  EXPECT_EQ(grid->ColumnMove().ToMoveColumnIndex, ByField(grid, u"f2")->Index());
  H.MouseUp(At(121, 10));
  EXPECT_TRUE(ByField(grid, u"f0")->Visible());
  EXPECT_EQ(groups->GroupLevels()->Count(), 0);
  EXPECT_EQ(Order(grid), "f1f2f0");
}

// Over a search panel above the titles the probe lies above the panel's first line: the
// column still lands on a line of the panel, the first.
TEST_F(DBGridRowPanelColumnMove, AboveTheTitlesTheLineIsTheFirst) {
  Make({{0, 1, 50}, {1, 1, 50}});
  grid->SearchPanel()->SetLocation(splGridTopVd);
  grid->SearchPanel()->SetVisible(true);
  grid->UpdateSearchPanelPlacement();
  origin = grid->RowPanelCellOrigin(0);
  ASSERT_GE(origin.Y, kRowPanelLine);
  Press(10, 25, 16, 25);
  ASSERT_EQ(grid->GridState(), gsColMovingVd);
  const gfx::TPoint client{origin.X + 60, 0};
  grid->RowPanelColumnMoving({}, client.X, client.Y);
  EXPECT_EQ(grid->ColumnMove().ToMoveInRowLinePos, 0);
  H.MouseUp(grid->ClientToScreen(client));
  EXPECT_EQ(ByField(grid, u"f1")->InRowLinePos(), 0);
}

}  // namespace
}  // namespace vd_test
