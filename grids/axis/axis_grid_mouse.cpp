// The axis grid follows the mouse over its cells: the in-cell control under it, and which
// part of the hot cell's content (its image or its text) it is over, so that cells shown
// as links can react. The grid timer of automatic scrolling is started and stopped here.

#include <algorithm>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"

namespace vd {

namespace {

bool MouseBarShowsImageAndText(TAxisBarVd* Bar) {
  return Bar != nullptr && Bar->ImageList() != nullptr && Bar->ShowImageAndText();
}

}  // namespace

void TCustomDBAxisGridVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  FHotTrack.MoveMousePos = {X, Y};
  TCustomGridVd::MouseMove(Shift, X, Y);
}

bool TCustomDBAxisGridVd::IsMouseInRect(const gfx::TRect& ARect) {
  return MouseInControl() && gfx::PtInRect(ARect, FHotTrack.MoveMousePos);
}

bool TCustomDBAxisGridVd::CanHotTrackCell(rtl::Integer, rtl::Integer) { return true; }

void TCustomDBAxisGridVd::UpdateHotTrackInfo(int X, int Y) {
  const TGridCoord oldCell = HotTrackCell();
  TCustomGridVd::UpdateHotTrackInfo(X, Y);
  const TGridCoord cell = HotTrackCell();
  if (cell != oldCell) {
    UpdateCellTextBoundsAtPos(cell.X, cell.Y);
    return;
  }
  const gfx::TRect r = CellRect(cell.X, cell.Y);
  const int inX = X - r.Left;
  const int inY = Y - r.Top;
  rtl::TObject* control =
      cell.X < 0 || cell.Y < 0 ? nullptr : GetInCellControlAtPos(cell.X, cell.Y, FHotTrack.AxisBar, inX, inY);
  if (control != FHotTrack.InCellControl) InvalidateCell(cell.X, cell.Y);
  FHotTrack.InCellControl = control;
  const rtl::Integer index = GetCellTextBoundIndexAtPos(cell.X, cell.Y, inX, inY);
  if (index != FHotTrack.PointInCellTextBoundIndex) {
    FHotTrack.PointInCellTextBoundIndex = index;
    InvalidateCell(cell.X, cell.Y);
  }
}

void TCustomDBAxisGridVd::UpdateCellTextBoundsAtPos(rtl::Integer, rtl::Integer) {
  throw rtl::Exception(u" UpdateCellTextBoundsAtPos must be realized in the inherited class.");
}

void TCustomDBAxisGridVd::UpdateMouseCellTextBounds(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar) {
  CalcCellTextBounds({ColWidths(ACol), RowHeights(ARow)}, Bar);
}

void TCustomDBAxisGridVd::CalcCellTextBounds(const gfx::TPoint& CellSize, TAxisBarVd* Bar) {
  FHotTrack.CellTextBounds.clear();
  const bool imageAndText = MouseBarShowsImageAndText(Bar);
  gfx::TSize size{};
  rtl::TAlignment alignment = rtl::taCenter;
  if (Bar->ImageList() == nullptr || imageAndText) {
    const rtl::String text = FDataLink->Active() ? Bar->GetTextValue(true) : rtl::String();
    // Measured in the font the cell's text is drawn in, whatever the canvas last held.
    gfx::TCanvas* canvas = Canvas();
    TFontDataVd saved;
    SaveFontDataVd(canvas->Font(), saved);
    canvas->Font()->Assign(Bar->Font());
    size = canvas->TextExtent(text);
    RestoreFontDataVd(saved, canvas->Font());
    alignment = Bar->Alignment();
  } else {
    size = {Bar->ImageList()->Width(), Bar->ImageList()->Height()};
  }
  if (imageAndText) FHotTrack.CellTextBounds.push_back({0, 0, Bar->ImageList()->Width(), Bar->ImageList()->Height()});

  const rtl::Integer leftMargin = Bar->GetCellEditorLeftMargin();
  gfx::TRect bound{leftMargin, 0, leftMargin + size.cx, size.cy};
  gfx::TRect area{leftMargin, 0, CellSize.X - Bar->GetCellEditorRightMargin() - Bar->EditButtonsWidth(), CellSize.Y};
  const int width = bound.Width();
  switch (alignment) {
    case rtl::taLeftJustify:
      gfx::OffsetRect(bound, 2, 2);
      area.Left += 2;
      area.Top += 2;
      bound.Right = std::min(bound.Right, area.Right);
      bound.Bottom = std::min(bound.Bottom, area.Bottom);
      break;
    case rtl::taRightJustify:
      area.Top += 2;
      area.Right -= 2;
      area.Bottom -= 2;
      bound.Right = area.Right;
      bound.Left = bound.Right - width;
      gfx::OffsetRect(bound, 0, 2);
      break;
    case rtl::taCenter:
      area.Top += 2;
      area.Bottom -= 2;
      bound.Left = (area.Left + area.Right) / 2 - width / 2;
      bound.Right = bound.Left + width;
      break;
  }
  switch (Bar->Layout()) {
    case ui::tlBottom: gfx::OffsetRect(bound, 0, CellSize.Y - bound.Bottom); break;
    case ui::tlCenter: gfx::OffsetRect(bound, 0, (CellSize.Y - bound.Height()) / 2 - bound.Top); break;
    case ui::tlTop: break;
  }
  FHotTrack.CellTextBounds.push_back(bound);
  FHotTrack.CellTextBoundsObsolete = false;
  FHotTrack.PointInCellTextBoundIndex = -1;
  FHotTrack.CellDataWantAsLink = Bar->GetCellDataIsLink();
  FHotTrack.CellImageWantAsLink = Bar->GetCellImageIsLink();
}

rtl::Integer TCustomDBAxisGridVd::GetCellTextBoundIndexAtPos(rtl::Integer ACol, rtl::Integer ARow, int X, int Y) {
  if (HotTrackCell() != TGridCoord{ACol, ARow}) return -1;
  for (std::size_t i = 0; i < FHotTrack.CellTextBounds.size(); ++i)
    if (gfx::PtInRect(FHotTrack.CellTextBounds[i], {X, Y})) return static_cast<rtl::Integer>(i);
  return -1;
}

// With an image-and-text bar the image is bound 0 and the text bound 1; otherwise the one
// bound is the content.
bool TCustomDBAxisGridVd::IsMouseOverDataLink() {
  if (!FHotTrack.CellDataWantAsLink) return false;
  return MouseBarShowsImageAndText(FHotTrack.AxisBar) ? FHotTrack.PointInCellTextBoundIndex > 0
                                                     : FHotTrack.PointInCellTextBoundIndex >= 0;
}

bool TCustomDBAxisGridVd::IsMouseOverImageLink() {
  if (FHotTrack.AxisBar == nullptr || FHotTrack.AxisBar->ImageList() == nullptr || !FHotTrack.CellImageWantAsLink) return false;
  return FHotTrack.AxisBar->ShowImageAndText() ? FHotTrack.PointInCellTextBoundIndex == 0
                                              : FHotTrack.PointInCellTextBoundIndex >= 0;
}

bool TCustomDBAxisGridVd::IsMouseOverLink() { return IsMouseOverDataLink() || IsMouseOverImageLink(); }

// The interval is recorded on every start: a caller that resets the timer on each mouse
// move with the same interval must leave it running, or it would never tick.
void TCustomDBAxisGridVd::ResetTimer(rtl::Integer Interval) {
  if (!FTimer.Active) {
    SetGridTimer(true, Interval);
    FTimer.Interval = Interval;
  } else if (Interval != FTimer.Interval) {
    StopTimer();
    SetGridTimer(true, Interval);
    FTimer.Interval = Interval;
  }
  FTimer.Active = true;
}

void TCustomDBAxisGridVd::StopTimer() {
  if (!FTimer.Active) return;
  SetGridTimer(false, 0);
  FTimer.Active = false;
  FTimer.Interval = -1;
}

}  // namespace vd
