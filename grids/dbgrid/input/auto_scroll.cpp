#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "platform/win/input.h"

namespace vd {

namespace {

// How far past the data area a point is on one axis, and which way: -1 before Low, +1 at
// High or after it (High is the first point outside), 0 inside. The first point outside is
// one pixel past the edge on both sides.
struct TOvershootVd {
  int Direction = 0;
  int Distance = 0;
};

TOvershootVd Overshoot(int Pos, int Low, int High) {
  if (Pos < Low) return {-1, Low - Pos};
  if (Pos >= High) return {1, Pos - High + 1};
  return {};
}

// The farther the pointer, the faster the steps: 200 ms at the edge, down to no pause at
// all 200 / PerPixel pixels out.
rtl::Integer StepInterval(int Distance, int PerPixel) { return std::max(0, 200 - PerPixel * Distance); }

}  // namespace

void TCustomDBGridVd::SelectionAutoScroll() {
  if (DBGridVdState() == dgsColSelecting)
    ColumnSelectingAutoScroll();
  else
    TrackingAutoScroll();
}

void TCustomDBGridVd::ExtendColumnSelection(rtl::Integer ACol) {
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  if (dataCol < 0 || dataCol >= Columns()->Count()) return;
  SelectionVd()->Columns()->SelectShift(Columns()->Columns(dataCol));
}

gfx::TRect TCustomDBGridVd::ShownDataRect() {
  gfx::TRect rect;
  CalcBoxRect(DataBox(), rect, true, true);
  return rect;
}

void TCustomDBGridVd::ColumnSelectingAutoScroll() {
  gfx::TPoint cursor;
  if (!win::GetCursorPos(cursor)) return;
  cursor = ScreenToClient(cursor);
  const gfx::TRect data = ShownDataRect();
  TOvershootVd past = Overshoot(cursor.X, data.Left, data.Right);
  // Mirrored, the columns after the visible ones lie to the left.
  if (UseRightToLeftAlignment()) past.Direction = -past.Direction;
  // Back inside, the column under the pointer is the move's to select; the timer runs on as
  // it is, ready for the pointer to leave again.
  if (past.Direction == 0) return;
  if (past.Direction > 0) {
    const rtl::Integer lastVisible = LastFullVisibleCol();
    if (lastVisible < ColCount() - 1 && lastVisible != LeftCol())
      HorzAxis()->SafeSetRolStartVisCel(LeftCol() + 1 - FixedColCount(), sstByPixelVd);
    ExtendColumnSelection(LastFullVisibleCol());
  } else if (LeftCol() > FixedColCount()) {
    HorzAxis()->SafeSetRolStartVisCel(LeftCol() - 1 - FixedColCount(), sstByPixelVd);
    ExtendColumnSelection(LeftCol() - 1 >= FixedColCount() ? LeftCol() - 1 : LeftCol());
  } else {
    ExtendColumnSelection(LeftCol());
  }
  ResetTimer(StepInterval(past.Distance, 10));
}

void TCustomDBGridVd::TrackingAutoScroll() {
  const gfx::TRect data = ShownDataRect();
  const gfx::TPoint& mouse = FMouse->DownMousePos;
  const TOvershootVd vert = Overshoot(mouse.Y, data.Top, data.Bottom);
  TOvershootVd horz = Overshoot(mouse.X, data.Left, data.Right);
  // Mirrored, left is onwards; the distance stays the pixels past the edge either way.
  if (UseRightToLeftAlignment()) horz.Direction = -horz.Direction;
  const int distance = std::max(vert.Distance, horz.Distance);
  if (vert.Direction == 0 && horz.Direction == 0) {
    StopTimer();
    return;
  }
  // Without records there is nothing to move to.
  const rtl::Integer rows = DataLink()->Active() ? vert.Direction * std::min(distance / 6, 8) : 0;
  const TDBGridVdState state = DBGridVdState();
  {
    BeginUpdate();
    rtl::ScopeExit endUpdate([this] { EndUpdate(); });
    // The records passed join the selection as the keyboard's row step with selection
    // would have them, while the drag still holds the left button.
    if (state != dgsRectSelecting && rows != 0) SelectionMoveBy(FMouse->MouseShift.Contains(ui::ssLeft), rows, true);
    if (horz.Direction != 0 && DataTracking()) {
      if (horz.Direction < 0 && LeftCol() > FixedColCount())
        SetLeftCol(LeftCol() - 1);
      else if (horz.Direction > 0 && LastFullVisibleCol() < ColCount() - 1)
        SetLeftCol(LeftCol() + 1);
    }
    if (state != dgsRowSelecting && horz.Direction != 0)
      SelectDataColumn(GridColToDataCol(Col()) + horz.Direction, horz.Direction > 0 ? 1 : -1, false);
    if (state == dgsRectSelecting) {
      if (rows != 0) MoveBy(rows);
      if (DataLink()->Active()) {
        // Leftwards with nothing hidden there, the pointer is past every column on the
        // left: the rectangle takes them all.
        const rtl::Integer dataCol = horz.Direction < 0 && LeftCol() <= FixedColCount() ? 0 : GridColToDataCol(Col());
        SelectionVd()->Rect()->Select(dataCol, DataLink()->DataSet()->GetBookmark(), true);
      }
    }
  }
  if (UpdateLock() == 0) Update();
  ResetTimer(StepInterval(distance, 15));
}

void TCustomDBGridVd::SetRecordedMouse(const gfx::TPoint& Pos, ui::TShiftState Shift) {
  FMouse->DownMousePos = Pos;
  FMouse->MouseShift = Shift;
}

}  // namespace vd
