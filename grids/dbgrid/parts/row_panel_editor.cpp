// TCustomDBGridVd: the cell editor in a row panel. The grid cell is the whole master cell, so
// the editor follows the panel's current column inside it; the row panel part keeps the
// column and the row it was loaded for, to write its text back there, and places it. The
// panel's questions to the columns are answered here too.

#include <algorithm>
#include <vector>

#include "components/grid/layout/grid_axis.h"
#include "components/grid/inplace/inplace_edit.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

bool EditorColumnIsFirstVisible(TCustomDBGridVd* Grid, TColumnVd* Column) {
  TColumnsVdList* visible = Grid->VisibleColumns();
  return visible != nullptr && visible->Count() > 0 && visible->Column(0) == Column;
}

}  // namespace

void TCustomDBGridVd::ShowEditor() {
  SetFilterEditMode(false);
  if (RowPanelActive()) ScrollToPanelColumn(InRowPanelCol());
  TCustomDBAxisGridVd::ShowEditor();
}

void TCustomDBGridVd::HideEditor() {
  TCustomDBAxisGridVd::HideEditor();
  if (RowPanelActive()) FParts->RowPanel->EditorHidden();
}

void TCustomDBGridVd::UpdateEdit() {
  if (LockEditorCount() > 0) return;
  if (!RowPanelActive()) {
    TCustomDBAxisGridVd::UpdateEdit();
    return;
  }
  TDBGridRowPanelPartVd* panel = FParts->RowPanel.get();
  const rtl::Integer dataCol = InRowPanelCol();
  TDBGridColumnsVd* columns = Columns();
  if (!CanEditShow() || columns == nullptr || dataCol < 0 || dataCol >= columns->Count()) {
    // The text goes back to the sub-cell it was typed in before the editor forgets it.
    HideInplaceEdit();
    panel->ForgetEditorPlace();
    return;
  }
  const bool created = CreateEditor();
  TInplaceEdit* editor = InplaceEditor();
  if (created || dataCol != panel->EditorColumn() || Row() != panel->EditorRow()) {
    if (!created) UpdateText();
    panel->SetEditorPlace(dataCol, Row());
    editor->UpdateContents();
    editor->SelectAll();
  }
  editor->Move(panel->EditorRect(dataCol));
}

void TCustomDBGridVd::UpdateText() {
  if (RowPanelActive() && FParts->RowPanel->EditorPlaced()) {
    if (TInplaceEdit* editor = InplaceEditor())
      SetEditText(FParts->RowPanel->EditorColumn(), FParts->RowPanel->EditorRow(), editor->Text());
    return;
  }
  TCustomDBAxisGridVd::UpdateText();
}

// --- What the row panel asks of the grid for the editor.

TDBGridRowPanelEditorFrameVd TCustomDBGridVd::TPartHostVd::EditorFrame(rtl::Integer DataCol) {
  TColumnVd* column = FGrid->Columns()->Columns(DataCol);
  TDBGridRowPanelEditorFrameVd frame;
  frame.LeftMargin = column->GetCellEditorLeftMargin();
  frame.RightMargin = column->GetCellEditorRightMargin();
  frame.DetailSign = FGrid->RowDetailPanel() != nullptr && FGrid->RowDetailPanel()->Active() &&
                     EditorColumnIsFirstVisible(FGrid, column);
  frame.Origin = FGrid->RowPanelCellOrigin(FGrid->Row());
  frame.ClientWidth = FGrid->ClientWidth();
  frame.BelowTopRow = FGrid->Row() > FGrid->TopRow();
  frame.FixedBoundary = FGrid->VertAxis()->FixedBoundary();
  return frame;
}

// --- The panel's columns: the column a point of the master cell holds, the column order the
// panel gives, and what the mouse sizing may do.

void TCustomDBGridVd::SortColumnsByPanelPlacement() {
  if (!RowPanelActive()) return;
  TDBGridColumnsVd* columns = Columns();
  std::vector<TColumnVd*> order;
  order.reserve(static_cast<size_t>(columns->Count()));
  for (rtl::Integer i = 0; i < columns->Count(); ++i) order.push_back(columns->Columns(i));
  std::stable_sort(order.begin(), order.end(), [](TColumnVd* A, TColumnVd* B) {
    const TColumnVdInRowPanelPlacement& a = A->RowPlacement();
    const TColumnVdInRowPanelPlacement& b = B->RowPlacement();
    if (a.Left != b.Left) return a.Left < b.Left;
    if (a.Top != b.Top) return a.Top < b.Top;
    return !A->Visible() && B->Visible();
  });
  columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetIndex(static_cast<rtl::Integer>(i));
}

TColumnVd* TCustomDBGridVd::GetColumnInRowPanelAtPos(const gfx::TPoint& InCellPos, bool IsTitleTypeCell) {
  const rtl::Integer index = FParts->RowPanel->ColumnAt(InCellPos, IsTitleTypeCell);
  return index >= 0 ? Columns()->Columns(index) : nullptr;
}

TColumnVd* TCustomDBGridVd::GetCellRectInRowPanelAtPos(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect,
                                                       bool IncludeLines) {
  const rtl::Integer index = FParts->RowPanel->CellRectAt(InCellPos, ACellRect, IncludeLines);
  return index >= 0 ? Columns()->Columns(index) : nullptr;
}

TGridOptionsVd TCustomDBGridVd::GetActualGridOptions() {
  if (!ComponentState().Contains(rtl::csDesigning)) return TCustomGridVd::Options();
  TGridOptionsVd result{goColSizingVd};
  if (Columns()->State() == csCustomized) result.Include(goColMovingVd);
  if (RowPanelActive()) result.Include(goRowSizingVd);
  return result;
}

rtl::Integer TCustomDBGridVd::TPartHostVd::PanelColumnCount() {
  TDBGridColumnsVd* columns = FGrid->Columns();
  return columns != nullptr ? columns->Count() : 0;
}

TDBGridRowPanelColumnVd TCustomDBGridVd::TPartHostVd::PanelColumn(rtl::Integer Index) {
  TColumnVd* column = FGrid->Columns()->Columns(Index);
  return {column->RowPlacement(), column->Visible()};
}

}  // namespace vd
