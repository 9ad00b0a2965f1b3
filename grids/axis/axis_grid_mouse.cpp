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
  FMoveMousePos = {X, Y};
  TCustomGridVd::MouseMove(Shift, X, Y);
}

bool TCustomDBAxisGridVd::IsMouseInRect(const gfx::TRect& ARect) {
  return MouseInControl() && gfx::PtInRect(ARect, FMoveMousePos);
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
      cell.X < 0 || cell.Y < 0 ? nullptr : GetInCellControlAtPos(cell.X, cell.Y, FHotTrackAxisBar, inX, inY);
  if (control != FHotTrackInCellControl) InvalidateCell(cell.X, cell.Y);
  FHotTrackInCellControl = control;
  const rtl::Integer index = GetCellTextBoundIndexAtPos(cell.X, cell.Y, inX, inY);
  if (index != FMousePointInCellTextBoundIndex) {
    FMousePointInCellTextBoundIndex = index;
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
  FMouseCellTextBounds.clear();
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
  if (imageAndText) FMouseCellTextBounds.push_back({0, 0, Bar->ImageList()->Width(), Bar->ImageList()->Height()});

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
  FMouseCellTextBounds.push_back(bound);
  FMouseCellTextBoundsObsolete = false;
  FMousePointInCellTextBoundIndex = -1;
  FCellDataWantAsLink = Bar->GetCellDataIsLink();
  FCellImageWantAsLink = Bar->GetCellImageIsLink();
}

rtl::Integer TCustomDBAxisGridVd::GetCellTextBoundIndexAtPos(rtl::Integer ACol, rtl::Integer ARow, int X, int Y) {
  if (HotTrackCell() != TGridCoord{ACol, ARow}) return -1;
  for (std::size_t i = 0; i < FMouseCellTextBounds.size(); ++i)
    if (gfx::PtInRect(FMouseCellTextBounds[i], {X, Y})) return static_cast<rtl::Integer>(i);
  return -1;
}

// With an image-and-text bar the image is bound 0 and the text bound 1; otherwise the one
// bound is the content.
bool TCustomDBAxisGridVd::IsMouseOverDataLink() {
  if (!FCellDataWantAsLink) return false;
  return MouseBarShowsImageAndText(FHotTrackAxisBar) ? FMousePointInCellTextBoundIndex > 0
                                                     : FMousePointInCellTextBoundIndex >= 0;
}

bool TCustomDBAxisGridVd::IsMouseOverImageLink() {
  if (FHotTrackAxisBar == nullptr || FHotTrackAxisBar->ImageList() == nullptr || !FCellImageWantAsLink) return false;
  return FHotTrackAxisBar->ShowImageAndText() ? FMousePointInCellTextBoundIndex == 0
                                              : FMousePointInCellTextBoundIndex >= 0;
}

bool TCustomDBAxisGridVd::IsMouseOverLink() { return IsMouseOverDataLink() || IsMouseOverImageLink(); }

// The interval is recorded on every start: a caller that resets the timer on each mouse
// move with the same interval must leave it running, or it would never tick.
void TCustomDBAxisGridVd::ResetTimer(rtl::Integer Interval) {
  if (!FTimerActive) {
    SetGridTimer(true, Interval);
    FTimerInterval = Interval;
  } else if (Interval != FTimerInterval) {
    StopTimer();
    SetGridTimer(true, Interval);
    FTimerInterval = Interval;
  }
  FTimerActive = true;
}

void TCustomDBAxisGridVd::StopTimer() {
  if (!FTimerActive) return;
  SetGridTimer(false, 0);
  FTimerActive = false;
  FTimerInterval = -1;
}

}  // namespace vd
