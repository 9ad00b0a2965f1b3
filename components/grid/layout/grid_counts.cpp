// Counts, sizes, scroll positions by cell and by pixel, and the grid's simple settings.

#include "components/grid/grid.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The scroll position that shows a scrolling cell first. An index outside the scrolling
// cells has no position to read, so it is refused before anything changes.
rtl::Int64 CountsRolCellStart(TGridAxisDataVd* Axis, rtl::Integer Index) {
  const rtl::Int64 local = static_cast<rtl::Int64>(Index) - Axis->FixedCelCount();
  if (local < 0 || local >= Axis->RolCelCount()) throw EInvalidGridOperationVd(u"Grid index out of range");
  return Axis->GetRolLocCelPosArr(static_cast<rtl::Integer>(local));
}

}  // namespace

void TCustomGridVd::SetLeftCol(rtl::Integer Value) { FHorzAxis->SetRolStartVisPos(CountsRolCellStart(FHorzAxis.get(), Value)); }

void TCustomGridVd::SetTopRow(rtl::Integer Value) { FVertAxis->SetRolStartVisPos(CountsRolCellStart(FVertAxis.get(), Value)); }

void TCustomGridVd::SafeSetTopRow(rtl::Integer ARow) {
  FVertAxis->SafeSetRolStartVisCel(ARow - FixedRowCount(), sstByPixelVd);
}

void TCustomGridVd::SetLeftPos(rtl::Int64 ALeftPos) { FHorzAxis->SetRolStartVisPos(FHorzAxis->CheckRolStartVisPos(ALeftPos)); }

void TCustomGridVd::SetTopPos(rtl::Int64 ATopPos) { FVertAxis->SetRolStartVisPos(FVertAxis->CheckRolStartVisPos(ATopPos)); }

rtl::Int64 TCustomGridVd::GetColsWidth(rtl::Integer StartCol, rtl::Integer Count) const {
  return FHorzAxis->SumCelLens(StartCol, Count);
}

rtl::Int64 TCustomGridVd::GetRowsHeight(rtl::Integer StartRow, rtl::Integer Count) const {
  return FVertAxis->SumCelLens(StartRow, Count);
}

void TCustomGridVd::SetOptions(TGridOptionsVd Value) {
  if (Value == FOptions) return;
  if (Value.Contains(goRowSelectVd)) Value.Exclude(goAlwaysShowEditorVd);
  FOptions = Value;
  if (!FEditor.Mode) {
    if (FOptions.Contains(goAlwaysShowEditorVd))
      ShowEditor();
    else
      HideEditor();
  }
  if (FOptions.Contains(goRowSelectVd)) MoveCurrent(FCurCell.X, FCurCell.Y, true, false);
  if (HandleAllocated()) UpdateBoundaries();
  Invalidate();
}

void TCustomGridVd::SetBorderStyle(ui::TBorderStyle Value) {
  if (FLook.BorderStyle == Value) return;
  FLook.BorderStyle = Value;
  RecreateWnd();
}

void TCustomGridVd::SetFlat(bool Value) {
  if (FLook.Flat == Value) return;
  FLook.Flat = Value;
  UpdateFixedLineColor();
  FlatChanged();
  Invalidate();
}

void TCustomGridVd::SetFixedColor(gfx::TColor Value) {
  if (FLook.FixedColor == Value) return;
  FLook.FixedColor = Value;
  Invalidate();
}

void TCustomGridVd::SetSizeGripAlwaysShow(bool Value) {
  if (FScrollBars.SizeGripAlwaysShow == Value) return;
  FScrollBars.SizeGripAlwaysShow = Value;
  UpdateScrollBarPanels();
}

void TCustomGridVd::SetSizeGripPostion(TSizeGripPosition Value) {
  if (FScrollBars.SizeGripPostion == Value) return;
  FScrollBars.SizeGripPostion = Value;
  UpdateScrollBarPanels();
}

void TCustomGridVd::SetColWidths(rtl::Integer Index, rtl::Integer Value) { FHorzAxis->SetCelLens(Index, Value); }

void TCustomGridVd::SetRowHeights(rtl::Integer Index, rtl::Integer Value) { FVertAxis->SetCelLens(Index, Value); }

// With contra columns the move crosses areas and the axis refuses it before anything
// changes; so does a fixed column.
void TCustomGridVd::DeleteColumn(rtl::Integer Index) {
  MoveColumn(Index, FullColCount() - 1);
  SetColCount(ColCount() - 1);
}

void TCustomGridVd::DeleteRow(rtl::Integer Index) {
  EditorRowDeleted(Index);
  LockPaint();
  rtl::ScopeExit unlock([this] { UnlockPaint(); });
  FVertAxis->DeleteRolCels(Index - FixedRowCount(), 1);
}

}  // namespace vd
