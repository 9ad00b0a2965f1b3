#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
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

// The steps of the scrolling that follows a selecting drag: one while columns are selected,
// one while records or a rectangle are.
class TCustomDBGridVd::TAutoScrollStepsVd {
 public:
  explicit TAutoScrollStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // The part of the data area on screen: DataRect's columns scrolled out on the left start
  // at the frozen columns' edge, and those past the client stop at it, so that the pointer
  // leaves the data area where the user sees it end.
  gfx::TRect ShownDataRect();
  void ColumnSelectingAutoScroll();
  void TrackingAutoScroll();
  // The column the selection extends to as the view scrolls across grid column ACol.
  void ExtendColumnSelection(rtl::Integer ACol);

 private:
  TCustomDBGridVd& G;
};

void TCustomDBGridVd::SelectionAutoScroll() {
  TAutoScrollStepsVd steps(*this);
  if (PressState().State == dgsColSelecting)
    steps.ColumnSelectingAutoScroll();
  else
    steps.TrackingAutoScroll();
}

void TCustomDBGridVd::TAutoScrollStepsVd::ExtendColumnSelection(rtl::Integer ACol) {
  const rtl::Integer dataCol = G.GridColToDataCol(ACol);
  if (dataCol < 0 || dataCol >= G.Columns()->Count()) return;
  G.SelectionVd()->Columns()->SelectShift(G.Columns()->Columns(dataCol));
}

gfx::TRect TCustomDBGridVd::TAutoScrollStepsVd::ShownDataRect() {
  gfx::TRect rect;
  G.CalcBoxRect(G.DataBox(), rect, true, true);
  return rect;
}

void TCustomDBGridVd::TAutoScrollStepsVd::ColumnSelectingAutoScroll() {
  gfx::TPoint cursor;
  if (!win::GetCursorPos(cursor)) return;
  cursor = G.ScreenToClient(cursor);
  const gfx::TRect data = ShownDataRect();
  TOvershootVd past = Overshoot(cursor.X, data.Left, data.Right);
  // Mirrored, the columns after the visible ones lie to the left.
  if (G.UseRightToLeftAlignment()) past.Direction = -past.Direction;
  // Back inside, the column under the pointer is the move's to select; the timer runs on as
  // it is, ready for the pointer to leave again.
  if (past.Direction == 0) return;
  if (past.Direction > 0) {
    const rtl::Integer lastVisible = G.LastFullVisibleCol();
    if (lastVisible < G.ColCount() - 1 && lastVisible != G.LeftCol())
      G.HorzAxis()->SafeSetRolStartVisCel(G.LeftCol() + 1 - G.FixedColCount(), sstByPixelVd);
    ExtendColumnSelection(G.LastFullVisibleCol());
  } else if (G.LeftCol() > G.FixedColCount()) {
    G.HorzAxis()->SafeSetRolStartVisCel(G.LeftCol() - 1 - G.FixedColCount(), sstByPixelVd);
    ExtendColumnSelection(G.LeftCol() - 1 >= G.FixedColCount() ? G.LeftCol() - 1 : G.LeftCol());
  } else {
    ExtendColumnSelection(G.LeftCol());
  }
  G.ResetTimer(StepInterval(past.Distance, 10));
}

void TCustomDBGridVd::TAutoScrollStepsVd::TrackingAutoScroll() {
  const gfx::TRect data = ShownDataRect();
  const gfx::TPoint& mouse = G.FMouse->DownMousePos;
  const TOvershootVd vert = Overshoot(mouse.Y, data.Top, data.Bottom);
  TOvershootVd horz = Overshoot(mouse.X, data.Left, data.Right);
  // Mirrored, left is onwards; the distance stays the pixels past the edge either way.
  if (G.UseRightToLeftAlignment()) horz.Direction = -horz.Direction;
  const int distance = std::max(vert.Distance, horz.Distance);
  if (vert.Direction == 0 && horz.Direction == 0) {
    G.StopTimer();
    return;
  }
  // Without records there is nothing to move to.
  const rtl::Integer rows = G.DataLink()->Active() ? vert.Direction * std::min(distance / 6, 8) : 0;
  const TDBGridVdState state = G.PressState().State;
  {
    G.BeginUpdate();
    rtl::ScopeExit endUpdate([this] { G.EndUpdate(); });
    // The records passed join the selection as the keyboard's row step with selection
    // would have them, while the drag still holds the left button.
    if (state != dgsRectSelecting && rows != 0)
      G.SelectionMoveBy(G.FMouse->MouseShift.Contains(ui::ssLeft), rows, true);
    if (horz.Direction != 0 && G.PressState().DataTracking) {
      if (horz.Direction < 0 && G.LeftCol() > G.FixedColCount())
        G.SetLeftCol(G.LeftCol() - 1);
      else if (horz.Direction > 0 && G.LastFullVisibleCol() < G.ColCount() - 1)
        G.SetLeftCol(G.LeftCol() + 1);
    }
    if (state != dgsRowSelecting && horz.Direction != 0)
      G.SelectDataColumn(G.GridColToDataCol(G.Col()) + horz.Direction, horz.Direction > 0 ? 1 : -1, false);
    if (state == dgsRectSelecting) {
      if (rows != 0) G.MoveBy(rows);
      if (G.DataLink()->Active()) {
        // Leftwards with nothing hidden there, the pointer is past every column on the
        // left: the rectangle takes them all.
        const rtl::Integer dataCol =
            horz.Direction < 0 && G.LeftCol() <= G.FixedColCount() ? 0 : G.GridColToDataCol(G.Col());
        G.SelectionVd()->Rect()->Select(dataCol, G.DataLink()->DataSet()->GetBookmark(), true);
      }
    }
  }
  if (G.UpdateLock() == 0) G.Update();
  G.ResetTimer(StepInterval(distance, 15));
}

void TCustomDBGridVd::SetRecordedMouse(const gfx::TPoint& Pos, ui::TShiftState Shift) {
  FMouse->DownMousePos = Pos;
  FMouse->MouseShift = Shift;
}

}  // namespace vd
