// Moving a column or a row with the mouse, and the grid timer that scrolls while the
// mouse is held outside the data area: during a move, and while a range is selected.

#include <algorithm>

#include "components/grid/grid.h"
#include "components/tools/windows/grid_drag_form.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"

namespace vd {

namespace {

// How long to wait before the next scroll step when the mouse is Distance pixels outside a
// boundary that has Range pixels of screen beyond it: the further out, the faster.
rtl::Integer MovingOutsideInterval(rtl::Integer Range, rtl::Integer Distance) {
  // A boundary beyond the screen edge would give a negative range; it counts as 0, which makes the
  // wait the shortest possible, 60.
  Range = std::max<rtl::Integer>(Range, 0);
  rtl::Integer d = std::min(Range, Distance);
  // The first ten pixels all count as 1, which also keeps the divisor above zero. With Range 200,
  // a Distance of 5 waits 200 / 1 * 1.5 + 60 = 360, and a Distance of 30 waits 200 / 20 * 1.5 + 60
  // = 75.
  d = d <= 10 ? 1 : d - 10;
  return static_cast<rtl::Integer>(static_cast<double>(Range) / d * 1.5) + 60;
}

}  // namespace

bool TCustomGridVd::BeginColumnDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

bool TCustomGridVd::BeginRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

// AdjustMovePosition asks this before it takes a new target. Returning false keeps the old one,
// and since both indices are references, a check may also replace them.
bool TCustomGridVd::CheckColumnDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

bool TCustomGridVd::CheckRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

// Destination comes in as a gap: n means in front of column n. Column 2 dropped at gap 5 ends as
// column 4, and dropped at gap 3 it gets 2, its own place.
bool TCustomGridVd::EndColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint&) {
  // The column leaves its own place first, so a target to its right is one nearer.
  if (Origin < Destination && !FMove.PosRightSite) --Destination;
  return true;
}

// Needs no correction like the column's, because a row move stores the index of the target row
// itself and not a gap.
bool TCustomGridVd::EndRowDrag(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

// The rectangle of a cell on the move path. The place after the last cell has none of its
// own: it is the empty strip where the last cell ends.
gfx::TRect TCustomGridVd::MouseCellRect(const TGridCoord& Cell) {
  const auto inside = [](rtl::Integer I, rtl::Integer Count) { return I >= 0 && I < Count; };
  if (inside(Cell.X, FullColCount()) && inside(Cell.Y, FullRowCount())) return CellRect(Cell.X, Cell.Y);
  // A column move reaches this index when the mouse is on the far half of the last column, since
  // the target is then that column plus one.
  if (Cell.X == FullColCount() && Cell.X > 0 && inside(Cell.Y, FullRowCount())) {
    gfx::TRect r = CellRect(Cell.X - 1, Cell.Y);
    if (UseRightToLeftAlignment())
      r.Right = r.Left;
    else
      r.Left = r.Right;
    return r;
  }
  if (Cell.Y == FullRowCount() && Cell.Y > 0 && inside(Cell.X, FullColCount())) {
    gfx::TRect r = CellRect(Cell.X, Cell.Y - 1);
    r.Top = r.Bottom;
    return r;
  }
  return {};
}

// Sets up the whole move state and shows the line. ToIndex is a gap, chosen by the half of the
// cell the mouse is on: with column 3 from 100 to 180 the middle is 140, so X 120 gives 3 and X
// 150 gives 4. Right to left, the far half is the left one.
void TCustomGridVd::StartColMoving(rtl::Integer Origin, int X, int Y) {
  FMove.FromIndex = Origin;
  const TGridCoord cell = MouseCoord(X, Y);
  const gfx::TRect r = MouseCellRect({cell.X, 0});
  const int middle = r.Left + r.Width() / 2;
  const bool farHalf = UseRightToLeftAlignment() ? X < middle : X >= middle;
  FMove.ToIndex = cell.X + (farHalf ? 1 : 0);
  FMove.FromCellOriginDistance = X - r.Left;
  const int axisX = UseRightToLeftAlignment() ? ClientWidth() - X : X;
  // With no cell under the mouse cell.X is -1, and the target computed above is no usable one.
  // Past the last scrolling column it becomes that column; otherwise it is raised to the first
  // column in view.
  if (cell.X == -1 && axisX > FHorzAxis->RolInClientBoundary())
    FMove.ToIndex = ColCount() - 1;
  else if (FMove.ToIndex < LeftCol())
    FMove.ToIndex = LeftCol();
  FMove.PosRightSite = false;
  // Must be set before DrawMove, which does nothing in any other state.
  FGridState = gsColMovingVd;
  Update();
  DrawMove();
  SetGridTimer(true, 60);
}

// Unlike a column, a row starts with itself as the target, so no half of the cell has to be worked
// out.
void TCustomGridVd::StartRowMoving(rtl::Integer Origin) {
  FMove.FromIndex = Origin;
  FMove.ToIndex = Origin;
  FGridState = gsRowMovingVd;
  Update();
  DrawMove();
  SetGridTimer(true, 60);
}

// Runs on each timer tick of a move, with Pos and CellIndex taken along the moving axis. Before
// the scrolling area it scrolls back one step, inside it takes the cell under the mouse, and past
// the end it scrolls forward. Holding the mouse outside therefore keeps the grid scrolling.
void TCustomGridVd::AdjustMovePosition(int Pos, rtl::Integer CellIndex, const gfx::TPoint& MousePt, bool Vertical,
                                       TGridAxisDataVd* Axis) {
  const bool rtl = UseRightToLeftAlignment();
  if (!Vertical && rtl) Pos = ClientWidth() - Pos;
  // Already scrolled fully back with the first scrolling cell as target: there is nothing to
  // change or redraw.
  if (Axis->RolStartVisCelOfst() == 0 && FMove.ToIndex == Axis->FixedCelCount() && Pos < Axis->FixedBoundary()) return;
  if (Pos < Axis->FixedBoundary()) {
    if (FMove.ToIndex > Axis->FixedCelCount() || Axis->RolStartVisCelOfst() != 0) {
      ScrollBarMessage(Vertical, ui::scLineUp, false, 0);
      Update();
    }
    // Read after the scroll, so that it names the cell which has just come into view.
    CellIndex = Axis->StartVisCel();
  } else if (Pos < Axis->GridClientStop()) {
    // Inside the client area but behind the last cell, the last cell is meant; elsewhere without a
    // cell the target stays as the base.
    if (CellIndex == -1 && Pos >= Axis->RolInClientBoundary())
      CellIndex = (Vertical ? RowCount() : ColCount()) - 1;
    else if (CellIndex < 0)
      CellIndex = FMove.ToIndex;
  } else {
    if (!Axis->InEndOfRol()) {
      ScrollBarMessage(Vertical, ui::scLineDown, false, 0);
      Update();
    }
    // The axis counts this cell from the first scrolling one, so the fixed cells are added to get
    // a grid index: 2 fixed cells and scrolling cell 7 make 9.
    CellIndex = Axis->RolLastFullVisCel() + Axis->FixedCelCount();
  }
  if (FGridState == gsColMovingVd) {
    if (CheckColumnDrag(FMove.FromIndex, CellIndex, MousePt)) {
      const gfx::TRect r = MouseCellRect({CellIndex, 0});
      const int middle = r.Left + r.Width() / 2;
      const bool farHalf = rtl ? MousePt.X <= middle : MousePt.X >= middle;
      FMove.ToIndex = CellIndex + (farHalf ? 1 : 0);
      FMove.PosRightSite = false;
    }
  } else if (FGridState == gsRowMovingVd) {
    if (CheckRowDrag(FMove.FromIndex, CellIndex, MousePt)) {
      const rtl::Integer previous = FMove.ToIndex;
      FMove.ToIndex = CellIndex;
      FMove.PosRightSite = FMove.FromIndex < previous;
    }
  }
  DrawMove();
}

void TCustomGridVd::DrawMove() {
  if (FGridState != gsRowMovingVd && FGridState != gsColMovingVd) return;
  const bool rows = FGridState == gsRowMovingVd;
  gfx::TPoint at;
  int length = 0;
  if (rows) {
    const gfx::TRect r = MouseCellRect({0, FMove.ToIndex});
    // A row moved down lands below the target row and one moved up lands above it, so the line
    // takes the bottom or the top edge accordingly.
    at = {FHorzAxis->GridClientStart(), FMove.FromIndex < FMove.ToIndex ? r.Bottom : r.Top};
    length = FHorzAxis->GridClientLen();
  } else {
    const gfx::TRect r = MouseCellRect({FMove.ToIndex, 0});
    const bool rtl = UseRightToLeftAlignment();
    const int x = FMove.PosRightSite ? (rtl ? r.Left : r.Right) : (rtl ? r.Right : r.Left - 1);
    at = {x, FVertAxis->GridClientStart()};
    length = FOptions.Contains(goExtendVertLinesVd) ? FVertAxis->RolInClientBoundary() - FVertAxis->GridClientStart()
                                                    : FVertAxis->GridClientLen();
  }
  // The line is placed in screen coordinates, not in those of the grid.
  at = ClientToScreen(at);
  TGridMoveLineVd* line = GetGridMoveLine();
  // Direction and length are handed over only when the line is first shown; later ticks just move
  // it.
  if (line->Visible())
    line->MoveToFor(at);
  else
    line->StartShow(at, !rows, length, this);
}

// Leaves FGridState and the timer alone, so the move state has to end too, or the next tick shows
// the line again.
void TCustomGridVd::HideMove() { GetGridMoveLine()->Hide(); }

void TCustomGridVd::SetGridTimer(bool Enabled, rtl::Integer Interval) {
  // Set before enabling, so the first tick already uses the new wait. Disabling keeps the old
  // interval.
  if (Enabled) FGridTimer->SetInterval(Interval == 0 ? 1 : static_cast<rtl::Cardinal>(Interval));
  FGridTimer->SetEnabled(Enabled);
}

void TCustomGridVd::GridTimerEvent(rtl::TObject*) {
  if (FGridState != gsSelectingVd && FGridState != gsRowMovingVd && FGridState != gsColMovingVd) return;
  gfx::TPoint screen;
  // A mouse held still sends no move messages, so each tick asks for the position itself.
  win::GetCursorPos(screen);
  const gfx::TPoint pt = ScreenToClient(screen);
  const TGridCoord cell = MouseCoord(pt.X, pt.Y);
  TGridAxisDataVd* H = FHorzAxis.get();
  TGridAxisDataVd* V = FVertAxis.get();
  if (FGridState == gsSelectingVd) {
    TGridScrollDirectionsVd directions;
    // Right to left, the fixed columns lie at the right. With a client width of 500 and a fixed
    // boundary of 60, an X above 440 scrolls towards the lower columns.
    if (UseRightToLeftAlignment()) {
      const rtl::Integer cw = ClientWidth();
      if (pt.X < cw - H->ContraStart()) directions.Include(gsdRightVd);
      if (pt.X > cw - H->FixedBoundary()) directions.Include(gsdLeftVd);
    } else {
      if (pt.X < H->FixedBoundary()) directions.Include(gsdLeftVd);
      if (pt.X > H->ContraStart()) directions.Include(gsdRightVd);
    }
    if (pt.Y < V->FixedBoundary()) directions.Include(gsdUpVd);
    if (pt.Y > V->ContraStart()) directions.Include(gsdDownVd);
    if (!directions.Empty()) MoveAnchorByDirections(directions);
    return;
  }
  if (FGridState == gsRowMovingVd) {
    AdjustMovePosition(pt.Y, cell.Y, pt, true, V);
    return;
  }
  // Kept from before AdjustMovePosition, which may scroll, so that a scroll can be detected
  // afterwards.
  const rtl::Integer oldLeftCol = LeftCol();
  const rtl::Int64 oldPos = HorzRolStartVisPos();
  AdjustMovePosition(pt.X, cell.X, pt, false, H);
  if (FMove.ToIndex < FixedColCount()) return;
  rtl::Integer interval = 60;
  if (pt.X < H->FixedBoundary()) {
    const rtl::Integer boundary = ClientToScreen(gfx::TPoint{H->FixedBoundary(), 0}).X;
    // The room left of the boundary equals its screen X. The cap of 200 keeps the longest wait at
    // 360.
    interval = MovingOutsideInterval(std::min<rtl::Integer>(boundary, 200), boundary - screen.X);
  } else if (pt.X < H->ContraStart()) {
    // Just scrolled on: a pause, so the column that came into view can be aimed at.
    if (LeftCol() > oldLeftCol || HorzRolStartVisPos() > oldPos) interval = 360;
  } else if (pt.X > H->ContraStart()) {
    const rtl::Integer boundary = ClientToScreen(gfx::TPoint{H->ContraStart(), 0}).X;
    const rtl::Integer desktop = ui::Screen()->DesktopWidth();
    // With a desktop 1920 wide and the boundary at 1850 the range is 70; 40 pixels outside, the
    // wait is 70 / 30 * 1.5 + 60, cut to 63.
    interval = MovingOutsideInterval(std::min<rtl::Integer>(desktop - boundary, 200), screen.X - boundary);
  }
  FGridTimer->SetInterval(static_cast<rtl::Cardinal>(interval));
}

// Steps the anchor one cell per tick in each direction given, so a corner moves it diagonally. It
// stays among the scrolling cells: never into the fixed ones, nor past the last column or row.
void TCustomGridVd::MoveAnchorByDirections(TGridScrollDirectionsVd Directions) {
  rtl::Integer col = FAnchorCell.X;
  rtl::Integer row = FAnchorCell.Y;
  if (Directions.Contains(gsdLeftVd) && col > FixedColCount()) --col;
  if (Directions.Contains(gsdRightVd) && col < ColCount() - 1) ++col;
  if (Directions.Contains(gsdUpVd) && row > FixedRowCount()) --row;
  if (Directions.Contains(gsdDownVd) && row < RowCount() - 1) ++row;
  if (col != FAnchorCell.X || row != FAnchorCell.Y) SetAnchorCell(col, row, true);
}

}  // namespace vd
