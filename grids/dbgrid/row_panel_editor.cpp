// TCustomDBGridVd: the cell editor in a row panel. The grid cell is the whole master cell, so
// the editor follows the panel's current column inside it and keeps the column and the row
// it was loaded for, to write its text back there.

#include <algorithm>

#include "components/grid/grid_axis.h"
#include "components/grid/inplace_edit.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/row_panel.h"

namespace vd {

namespace {

// The row detail panel's expand button beside the first column.
constexpr rtl::Integer kEditorDetailSignWidth = 18;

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
  if (!RowPanelActive()) return;
  if (FCreate.InplaceRow >= 0) InvalidateCell(IndicatorOffset(), FCreate.InplaceRow);
  FCreate.InplaceColInRowPanel = -1;
  FCreate.InplaceRow = -1;
}

void TCustomDBGridVd::UpdateEdit() {
  if (LockEditorCount() > 0) return;
  if (!RowPanelActive()) {
    TCustomDBAxisGridVd::UpdateEdit();
    return;
  }
  const rtl::Integer dataCol = InRowPanelCol();
  TDBGridColumnsVd* columns = Columns();
  if (!CanEditShow() || columns == nullptr || dataCol < 0 || dataCol >= columns->Count()) {
    // The text goes back to the sub-cell it was typed in before the editor forgets it.
    HideInplaceEdit();
    FCreate.InplaceColInRowPanel = -1;
    FCreate.InplaceRow = -1;
    return;
  }
  const bool created = CreateEditor();
  TInplaceEdit* editor = InplaceEditor();
  if (created || dataCol != FCreate.InplaceColInRowPanel || Row() != FCreate.InplaceRow) {
    if (!created) UpdateText();
    FCreate.InplaceColInRowPanel = dataCol;
    FCreate.InplaceRow = Row();
    editor->UpdateContents();
    editor->SelectAll();
  }

  // The data sub-cell less the column's in-cell buttons, inside the current master cell.
  TColumnVd* column = columns->Columns(dataCol);
  const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
  rtl::Integer left = p.DataCellLeft + column->GetCellEditorLeftMargin();
  const rtl::Integer right = p.DataCellLeft + p.DataCellWidth - column->GetCellEditorRightMargin();
  if (RowDetailPanel() != nullptr && RowDetailPanel()->Active() && EditorColumnIsFirstVisible(this, column) &&
      right - left > kEditorDetailSignWidth)
    left += kEditorDetailSignWidth;
  const gfx::TPoint origin = RowPanelCellOrigin(Row());
  gfx::TRect r;
  if (UseRightToLeftAlignment()) {
    // The panel reads from the right: the sub-cell mirrors within the client area.
    r = gfx::TRect{ClientWidth() - origin.X - right, origin.Y + p.Top, ClientWidth() - origin.X - left,
                   origin.Y + p.Top + p.Height};
  } else {
    r = gfx::TRect{origin.X + left, origin.Y + p.Top, origin.X + right, origin.Y + p.Top + p.Height};
  }
  if (r.Left > r.Right) r.Left = r.Right;
  if (Row() > TopRow()) r.Top = std::max<rtl::Integer>(r.Top, VertAxis()->FixedBoundary());
  editor->Move(r);
}

void TCustomDBGridVd::UpdateText() {
  if (RowPanelActive() && FCreate.InplaceColInRowPanel != -1 && FCreate.InplaceRow != -1) {
    if (TInplaceEdit* editor = InplaceEditor())
      SetEditText(FCreate.InplaceColInRowPanel, FCreate.InplaceRow, editor->Text());
    return;
  }
  TCustomDBAxisGridVd::UpdateText();
}

}  // namespace vd
