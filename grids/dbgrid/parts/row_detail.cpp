// The row detail panel: its settings, and the grid's side of the part that does its work: the
// grid's named operations, which forward to the part (what the part reads of the grid is in
// row_detail_host.cpp). The editor is kept off the panel, and the window is streamed as the
// grid's child.

#include "grids/dbgrid/parts/row_detail.h"

#include <algorithm>
#include <utility>

#include "components/tools/painting/cell_drawing.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "platform/db/dataset.h"

namespace vd {

namespace {

// Gives the first visible column in column order, or null when every column is hidden, so callers
// test the result before using it.
TColumnVd* FirstShownColumnOf(TDBGridColumnsVd* Columns) {
  for (rtl::Integer i = 0; i < Columns->Count(); ++i)
    if (Columns->Columns(i)->Visible()) return Columns->Columns(i);
  return nullptr;
}

// After the panel opened: the view scrolls up so that the panel's bottom shows, but never
// past the current row's top.
void ScrollCurrentRowDetailInView(TCustomDBGridVd& Grid) {
  // Row() counts the fixed rows at the top, while the scrolling positions do not, hence the
  // subtraction. A current row outside the scrolling rows has no position to look up, and the view
  // stays where it is.
  const rtl::Integer rolIndex = Grid.Row() - Grid.FixedRowCount();
  if (rolIndex < 0 || rolIndex >= Grid.RolRowCount()) return;
  const rtl::Int64 rowTop = Grid.VertAxis()->GetRolLocCelPosArr(rolIndex);
  // Starts as the bottom edge of the current row, and CalcMaxScrollPositions then rewrites it in
  // place as a scroll position.
  rtl::Int64 y = rowTop + Grid.RowHeights(Grid.Row());
  rtl::Int64 horz = 0;
  Grid.CalcMaxScrollPositions(horz, y, false, !Grid.IsSmoothVertScroll());
  // The view only ever moves forward here, and min keeps the row's top from leaving it. With
  // rowTop 300 and the view starting at 200, a computed y of 260 scrolls to 260, while a y of 340
  // scrolls only to 300.
  if (Grid.VertRolStartVisPos() < y) Grid.SetTopPos(std::min(y, rowTop));
}

}  // namespace

// --- The settings.

TRowDetailPanelVd::TRowDetailPanelVd(TCustomDBGridVd* AGrid)
    : FGrid(AGrid), FColor(AGrid != nullptr ? AGrid->FixedColor() : gfx::clBtnFace) {}

void TRowDetailPanelVd::Assign(rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TRowDetailPanelVd*>(Source); source != nullptr) {
    // Goes through the setter and not the field, so that copying an inactive panel also closes an
    // open one here.
    SetActive(source->Active());
    return;
  }
  // Reached for a null source too, since the cast then gives null.
  rtl::TPersistent::Assign(Source);
}

void TRowDetailPanelVd::Changed() {
  // Settings made without a grid just keep their values, as there is no window to place.
  if (FGrid != nullptr) FGrid->UpdateRowDetailPanel();
}

void TRowDetailPanelVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (!Value) {
    // FActive is already false at this point, so whatever the hide handlers read of the settings
    // shows the panel as switched off.
    SetVisible(false);
  } else if (FGrid != nullptr && FGrid->ComponentState().Contains(rtl::csDesigning) &&
             !FGrid->ComponentState().Contains(rtl::csLoading)) {
    // Not done while the form is loading, when the grid may still be without its columns and data.
    SetVisible(true);
  }
  if (FGrid == nullptr) return;
  FGrid->UpdateRowDetailPanel();
  FGrid->LayoutChanged();
}

void TRowDetailPanelVd::SetVisible(bool Value) {
  // Without a grid the panel can never become visible, so SetActive may call this before its own
  // null check.
  if (FVisible == Value || FGrid == nullptr) return;
  TCustomDBGridVd* grid = FGrid;
  bool allowed = true;
  if (Value) {
    TAxisGridDataLinkVd* link = grid->DataLink();
    db::TDataSet* dataSet = link != nullptr && link->Active() ? link->DataSet() : nullptr;
    // Without a record there is nothing to show details of, whatever the handlers say.
    if (dataSet == nullptr || dataSet->IsEmpty()) return;
  }
  // A grid being destroyed asks neither the centre nor its handler: the close cannot be refused,
  // and the scrolling and repainting further down are left out as well.
  const bool destroying = grid->ComponentState().Contains(rtl::csDestroying);
  if (!destroying) {
    TDBGridVdCenter* centre = grid->CenterOrDefault();
    if (Value) {
      // The centre answers first and the grid's own handler second, both on the same flag. The
      // handler is called even after the centre has refused, so it has the last word and may set
      // the flag back to true.
      if (centre != nullptr) centre->RowDetailPanelShow(grid, allowed);
      grid->CallHandler(grid->OnRowDetailPanelShow(), grid, allowed);
    } else {
      if (centre != nullptr) centre->RowDetailPanelHide(grid, allowed);
      grid->CallHandler(grid->OnRowDetailPanelHide(), grid, allowed);
    }
  }
  if (!allowed) return;
  // Set before the update, because the part reads Visible from these settings when it places the
  // window.
  FVisible = Value;
  grid->UpdateRowDetailPanel();
  if (destroying) return;
  // Comes after the update, since the scroll is worked out from the current row's height, which
  // has to include the opened panel by then.
  if (Value) ScrollCurrentRowDetailInView(*grid);
  grid->Invalidate();
  grid->UpdateScrollBars();
}

void TRowDetailPanelVd::SetWidth(rtl::Integer Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  Changed();
}

void TRowDetailPanelVd::SetHeight(rtl::Integer Value) {
  // The maximum is applied last and wins over a larger minimum: with MinHeight 100 and MaxHeight
  // 80, a Value of 90 is raised to 100 and then lowered to 80. Comparing after the limits means
  // that dragging further past a limit changes nothing and places no window.
  Value = std::max(Value, FMinHeight);
  if (FMaxHeight > 0) Value = std::min(Value, FMaxHeight);
  if (FHeight == Value) return;
  FHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetMinHeight(rtl::Integer Value) {
  if (FMinHeight == Value) return;
  FMinHeight = Value;
  // Written straight to the field, so there is one update and MaxHeight is not consulted. A height
  // of 120 becomes 150 when the minimum rises to 150; lowering the minimum leaves the height
  // alone.
  if (FHeight < FMinHeight) FHeight = FMinHeight;
  Changed();
}

void TRowDetailPanelVd::SetMaxHeight(rtl::Integer Value) {
  if (FMaxHeight == Value) return;
  FMaxHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetVertSizing(bool Value) {
  if (FVertSizing == Value) return;
  FVertSizing = Value;
  // Runs on switching off as well as on. With a height of 120 and a maximum of 80 the height
  // becomes 80; a maximum of 0 means none and must not be taken as a limit.
  if (FMaxHeight != 0 && FMaxHeight < FHeight) FHeight = FMaxHeight;
  Changed();
}

void TRowDetailPanelVd::SetSizingBarHeight(rtl::Integer Value) {
  if (FSizingBarHeight == Value) return;
  FSizingBarHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetSizingBarBeveled(bool Value) {
  if (FSizingBarBeveled == Value) return;
  FSizingBarBeveled = Value;
  Changed();
}

void TRowDetailPanelVd::SetActiveControl(ui::TWinControl* Value) {
  if (FActiveControl == Value) return;
  FActiveControl = Value;
  // The grid is registered and not this object, which is no component and so cannot be notified
  // when the control is freed. The look of the panel does not depend on the control, so no update
  // follows.
  if (Value != nullptr && FGrid != nullptr) Value->FreeNotification(FGrid);
}

void TRowDetailPanelVd::SetBevelEdges(ui::TBevelEdges Value) {
  if (FBevelEdges == Value) return;
  FBevelEdges = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelInner(ui::TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelOuter(ui::TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelKind(ui::TBevelKind Value) {
  if (FBevelKind == Value) return;
  FBevelKind = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelWidth(rtl::Integer Value) {
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Changed();
}

void TRowDetailPanelVd::SetBorderStyle(ui::TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Changed();
}

gfx::TColor TRowDetailPanelVd::Color() const {
  // FColor is kept while the grid's colour is in use, and comes back when ParentColor is switched
  // off.
  return FParentColor && FGrid != nullptr ? FGrid->Color() : FColor;
}

void TRowDetailPanelVd::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  Changed();
}

void TRowDetailPanelVd::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  Changed();
}

bool TRowDetailPanelVd::ParentPopupMenu() const {
  TRowDetailPanelControlVd* control = FGrid != nullptr ? FGrid->RowDetailControl() : nullptr;
  // Without a window the answer is true, which matches both the window's initial value and the
  // published default.
  return control == nullptr || control->ParentPopupMenu();
}

void TRowDetailPanelVd::SetParentPopupMenu(bool Value) {
  if (TRowDetailPanelControlVd* control = FGrid != nullptr ? FGrid->RowDetailControl() : nullptr)
    control->SetParentPopupMenu(Value);
}

bool TRowDetailPanelVd::IsColorStored() const {
  // The constructor starts FColor at the grid's fixed colour, so a colour equal to it needs no
  // storing. Without a grid there is nothing to compare with, and an own colour is stored.
  return !FParentColor && (FGrid == nullptr || FColor != FGrid->FixedColor());
}

// --- The grid's operations.

void TCustomDBGridVd::SetRowDetailPanel(TRowDetailPanelVd* Value) { RowDetailPanel()->Assign(Value); }

void TCustomDBGridVd::UpdateRowDetailPanel() { FParts->RowDetail->Update(); }

rtl::Integer TCustomDBGridVd::DrawRowDetailPanelSign(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                                     TGridDrawState AState, rtl::Integer DataCol, rtl::Integer DataRow,
                                                     TColCellParamsVd* Params) {
  // The braces fill the cell description by position, with DataRow ahead of DataCol, the reverse
  // of this method's parameters.
  return FParts->RowDetail->DrawSign({ACol, ARow, {hctDataVd, vctDataVd}, AState, ARect, DataRow, DataCol}, Params);
}

bool TCustomDBGridVd::IsRowDetailSignAtCellPos(ui::TMouseButton, ui::TShiftState, int InCellX, int,
                                               const gfx::TRect& CellRect, TColumnVd* Column, const TGridCoord&, int,
                                               int) {
  // Only the horizontal position, the cell and the column matter. The part asks this question
  // through its host, which calls this method, so the answer passes through the grid before it
  // returns to the part.
  return FParts->RowDetail->IsSignAtCellPos(InCellX, CellRect, Column);
}

bool TCustomDBGridVd::IsRowDetailSignAtPos(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  return FParts->RowDetail->IsSignAtPos(Button, Shift, X, Y);
}

const TDBGridVdRowDetailPanelShowEvent& TCustomDBGridVd::OnRowDetailPanelShow() const {
  return FParts->RowDetail->OnRowDetailPanelShow();
}

void TCustomDBGridVd::SetOnRowDetailPanelShow(TDBGridVdRowDetailPanelShowEvent Value) {
  FParts->RowDetail->SetOnRowDetailPanelShow(std::move(Value));
}

const TDBGridVdRowDetailPanelHideEvent& TCustomDBGridVd::OnRowDetailPanelHide() const {
  return FParts->RowDetail->OnRowDetailPanelHide();
}

void TCustomDBGridVd::SetOnRowDetailPanelHide(TDBGridVdRowDetailPanelHideEvent Value) {
  FParts->RowDetail->SetOnRowDetailPanelHide(std::move(Value));
}

// --- The editor.

gfx::TRect TCustomDBGridVd::GetEditRect(rtl::Integer ACol, rtl::Integer ARow) {
  gfx::TRect r = TCustomDBAxisGridVd::GetEditRect(ACol, ARow);
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  TColumnVd* first = FirstShownColumnOf(Columns());
  const bool rightToLeft = UseRightToLeftAlignment();
  // Gives up Width at the reading start when something of the cell remains.
  const auto giveUp = [&r, rightToLeft](rtl::Integer Width) {
    // A cell 60 wide gives up 18 and keeps 42, but one 15 wide gives up nothing, because an editor
    // over the sign is better than no editor at all.
    if (Width <= 0 || r.Right - r.Left <= Width) return;
    if (rightToLeft)
      r.Right -= Width;
    else
      r.Left += Width;
  };
  // Leaves out the title rows above the data and the contra rows at the bottom. With TopDataOffset
  // 1, 12 rows and 1 contra row, rows 1 to 10 qualify.
  const bool dataRow = ARow >= TopDataOffset() && ARow < RowCount() - ContraRowCount();
  // The column's own cell buttons stay clear of the editor.
  if (dataRow && dataCol >= 0 && dataCol < Columns()->Count()) {
    TColumnVd* column = Columns()->Columns(dataCol);
    rtl::Integer left = column->GetCellEditorLeftMargin();
    rtl::Integer right = column->GetCellEditorRightMargin();
    // The margins are given in reading order, so they change sides when the grid reads from right
    // to left.
    if (rightToLeft) std::swap(left, right);
    const gfx::TRect cell = CellRect(ACol, ARow);
    // The margins are measured from the cell and not from r, so an inset the base class already
    // made is not counted twice: with cell.Left 100, a margin of 20 and r.Left 101, the editor
    // starts at 120.
    r.Left = std::max(r.Left, cell.Left + left);
    r.Right = std::min(r.Right, cell.Right - right);
  }
  if (first != nullptr && dataCol == first->Index()) {
    TDBGridVdDataGroupsVd* grouping = DataGrouping();
    if (grouping != nullptr && grouping->IsGroupingWorks() && grouping->ActiveGroupLevelsCount() > 0 &&
        DataLink()->Active() && DataLink()->DataSet() != nullptr && !DataLink()->DataSet()->IsEmpty()) {
      // Unlike giveUp, this takes the width even when the cell is narrower, and the edges may
      // cross; the check at the end deals with that.
      if (rightToLeft)
        r.Right -= ExtraFirstColumnWidth();
      else
        r.Left += ExtraFirstColumnWidth();
      if (dataRow && Options().Contains(dgRowLines)) r.Bottom -= GridLineWidth();
    }
    // The two reductions add up, each tested against what the one before it left. A tree area of
    // 32 and a sign of 18 move the start by 50 in a wide cell, while in a cell 40 wide only the
    // tree area is taken, since 8 is too little for the sign.
    if (ARow == Row()) giveUp(GetCellTreeElmentsAreaWidth());
    giveUp(FParts->RowDetail->SignWidth());
  }
  // The cell of the current row includes the open panel, so the editor is cut to the height of the
  // data. Both flags are tested, as a refused hide leaves Visible on after Active goes off.
  if (ARow == Row() && dataRow && RowDetailPanel() != nullptr && RowDetailPanel()->Active() &&
      RowDetailPanel()->Visible()) {
    const gfx::TRect cell = CellRect(ACol, ARow);
    r.Bottom = std::min(r.Bottom, cell.Top + DataRowHeight(ARow - TopDataOffset()));
  }
  // Crossed edges become an empty rectangle at the right edge, so callers never get a negative
  // width.
  if (r.Left > r.Right) r.Left = r.Right;
  return r;
}

// --- Streaming.

void TCustomDBGridVd::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*) {
  // The window is the one child handed to the writer; other controls placed on the grid are not
  // streamed through here.
  if (RowDetailControl() != nullptr) Proc(RowDetailControl());
}

void TCustomDBGridVd::ReadState(rtl::TReader* Reader) { HandleReadState(Reader); }

// The part does the reading and calls back through its host's ReadOwnState for the grid's
// inherited share.
void TCustomDBGridVd::HandleReadState(rtl::TReader* Reader) { FParts->RowDetail->ReadState(Reader); }

}  // namespace vd
