// TCustomDBGridVd: row panel mode, where each record is one master cell holding every column
// as a sub-cell on lines. The grid's operations for it forward to the row panel part, which
// keeps the panel's state; the columns lay out their sub-cells, and the part host answers
// what the part asks of the grid.
//
// The cell editor in a row panel: the grid cell is the whole master cell, so the editor
// follows the panel's current column inside it; the row panel part keeps the column and the
// row it was loaded for, to write its text back there, and places it.

#include <algorithm>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "components/grid/layout/grid_axis.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

// The form's active control is asked rather than the focus, because it stays set while another
// window is active. Without a parent form the focus is all there is to go by.
bool GridIsActiveControl(TCustomDBGridVd* Grid) {
  ui::TCustomForm* form = ui::GetParentForm(Grid);
  return form != nullptr ? form->ActiveControl() == Grid : Grid->Focused();
}

bool EditorColumnIsFirstVisible(TCustomDBGridVd* Grid, TColumnVd* Column) {
  TColumnsVdList* visible = Grid->VisibleColumns();
  return visible != nullptr && visible->Count() > 0 && visible->Column(0) == Column;
}

}  // namespace

// --- The switch.

void TCustomDBGridVd::SetRowPanel(TGridRowPanelVd* Value) {
  // Older streams store the panel as nil when it was on.
  if (Value == nullptr && ComponentState().Contains(rtl::csLoading)) {
    RowPanel()->SetActive(true);
    return;
  }
  // Outside loading a nil also comes here; Assign finds no row panel in it and passes it to the
  // base class. From a real row panel only Active is taken over, not the navigation kinds.
  RowPanel()->Assign(Value);
}

// --- The layout.

rtl::Integer TCustomDBGridVd::InRowPanelLineHeight() {
  // The sample has a tall letter and one that reaches below the line. A text height of 13 gives 17
  // in a flat grid and 18 otherwise.
  return TextHeightInFontVd(this, GetTitleFont(), u"Wg") + 4 + (Flat() ? 0 : 1);
}

TDBGridRowPanelPartVd* TCustomDBGridVd::RowPanelPart() const { return FParts->RowPanel.get(); }

void TCustomDBGridVd::SortColumnsByPanelPlacement() {
  if (!RowPanelActive()) return;
  TDBGridColumnsVd* columns = Columns();
  std::vector<TColumnVd*> order;
  order.reserve(static_cast<size_t>(columns->Count()));
  // The order is worked out on a copy, since setting an index below rearranges the collection
  // itself.
  for (rtl::Integer i = 0; i < columns->Count(); ++i) order.push_back(columns->Columns(i));
  // Sorts by left edge, then by top, with hidden columns before visible ones at the same place.
  // Placements (0, 20), (0, 0) and (50, 0) come out as second, first, third. The sort is stable,
  // so columns that tie on all three keep their present order.
  std::stable_sort(order.begin(), order.end(), [](TColumnVd* A, TColumnVd* B) {
    const TColumnVdInRowPanelPlacement& a = A->RowPlacement();
    const TColumnVdInRowPanelPlacement& b = B->RowPlacement();
    if (a.Left != b.Left) return a.Left < b.Left;
    if (a.Top != b.Top) return a.Top < b.Top;
    return !A->Visible() && B->Visible();
  });
  columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
  // Indexes are given from 0 upwards: a column moved to its place comes from further back, so
  // those already placed stay where they are.
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetIndex(static_cast<rtl::Integer>(i));
}

// --- Hit tests.

TColumnVd* TCustomDBGridVd::GetColumnInRowPanelAtPos(const gfx::TPoint& InCellPos, bool IsTitleTypeCell) {
  // The part works with indexes into the full column collection, hidden columns included, not into
  // the visible list. A negative index means no column is there and becomes nil.
  const rtl::Integer index = FParts->RowPanel->ColumnAt(InCellPos, IsTitleTypeCell);
  return index >= 0 ? Columns()->Columns(index) : nullptr;
}

TColumnVd* TCustomDBGridVd::GetCellRectInRowPanelAtPos(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect,
                                                       bool IncludeLines) {
  const rtl::Integer index = FParts->RowPanel->CellRectAt(InCellPos, ACellRect, IncludeLines);
  return index >= 0 ? Columns()->Columns(index) : nullptr;
}

// --- The current sub-cell.

void TCustomDBGridVd::SetOriginCol(rtl::Integer Value) {
  // Setting the same column again does nothing, so no click or editor update follows.
  // TGridRowPanelVd::SetActive comes through here to make the panel's grid column current.
  if (Value != Col()) FocusCell(Value, Row(), true);
}

void TCustomDBGridVd::SetInRowPanelCol(rtl::Integer Index) { FParts->RowPanel->SetCurrentColumn(Index); }

void TCustomDBGridVd::ScrollToPanelColumn(rtl::Integer Index) { FParts->RowPanel->ScrollToColumn(Index); }

void TCustomDBGridVd::FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor) {
  if (!RowPanelActive()) {
    TCustomDBAxisGridVd::FocusCell(ACol, ARow, MoveAnchor);
    return;
  }
  // The panel scrolls to its sub-cell, never to the whole master cell.
  MoveCurrent(ACol, ARow, false, false);
  ScrollToPanelColumn(SelectedIndex());
  // Follows the move and the scroll, so the editor is placed for the new sub-cell. Its old text is
  // not lost by the row having changed already: the part still remembers which column and row it
  // belongs to.
  UpdateEdit();
  Click();
}

// --- The base grid's settings a panel changes.

bool TCustomDBGridVd::IsSmoothHorzScroll() {
  if (HorzScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothHorzScroll();
  // The whole panel is a single grid column, so scrolling by columns would have no stops inside
  // it; panel mode therefore scrolls smoothly whatever the bar's setting.
  return HorzScrollBar()->SmoothStep() || RowPanelActive();
}

bool TCustomDBGridVd::IsSmoothVertScroll() {
  if (VertScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothVertScroll();
  // Panel mode has no say here: records are still separate grid rows, so stepping by rows works.
  return VertScrollBar()->SmoothStep();
}

void TCustomDBGridVd::CalcDrawenSizingPos() {
  if (RowPanelActive()) return;
  TCustomDBAxisGridVd::CalcDrawenSizingPos();
}

TGridOptionsVd TCustomDBGridVd::GetActualGridOptions() {
  if (!ComponentState().Contains(rtl::csDesigning)) return TCustomGridVd::Options();
  // At design time the set is built from nothing, and the grid's own options are not consulted.
  // Columns can be sized, moved only when they are customized, and rows sized only in panel mode.
  TGridOptionsVd result{goColSizingVd};
  if (Columns()->State() == csCustomized) result.Include(goColMovingVd);
  if (RowPanelActive()) result.Include(goRowSizingVd);
  return result;
}

// --- Painting.

void TCustomDBGridVd::DrawTitleMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                          rtl::Integer AreaCol) {
  // The cell is filled by position, so the order must match the fields of TDBGridPartCellVd: area
  // row before area column. The data and footer versions below depend on the same order.
  FParts->RowPanel->DrawTitleMasterCell({ACol, ARow, AreaType, AState, ARect, AreaRow, AreaCol});
}

void TCustomDBGridVd::DrawDataMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                         TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                         rtl::Integer AreaCol) {
  FParts->RowPanel->DrawDataMasterCell({ACol, ARow, AreaType, AState, ARect, AreaRow, AreaCol});
}

void TCustomDBGridVd::DrawFooterMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                           TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                           rtl::Integer AreaCol) {
  FParts->RowPanel->DrawFooterMasterCell({ACol, ARow, AreaType, AState, ARect, AreaRow, AreaCol});
}

// --- What the row panel asks of the grid.

TDBGridRowPanelLookVd TCustomDBGridVd::TPartHostVd::RowPanelLook() {
  // A copy of the values at the time of the call; it does not follow later changes to colours,
  // options or line widths.
  TDBGridRowPanelLookVd look;
  look.TitleColor = FGrid->ColumnDefValues()->Title()->Color();
  look.Color = FGrid->Color();
  look.DarkLineColor = FGrid->GridLineParams()->GetDarkColor();
  look.BrightLineColor = FGrid->GridLineParams()->GetBrightColor();
  look.RowLines = FGrid->Options().Contains(dgRowLines);
  look.ColLines = FGrid->Options().Contains(dgColLines);
  const TRowMeasuresVd measures(*FGrid);
  look.RowLineWidth = measures.RowLineWidth();
  look.ColLineWidth = measures.ColLineWidth();
  look.RightToLeft = FGrid->UseRightToLeftAlignment();
  look.ExtraFirstColumnWidth = FGrid->ExtraFirstColumnWidth();
  return look;
}

TDBGridRowPanelCursorVd TCustomDBGridVd::TPartHostVd::RowPanelCursor() {
  TDBGridRowPanelCursorVd cursor;
  cursor.Row = FGrid->Row();
  cursor.SelectedIndex = FGrid->SelectedIndex();
  cursor.ActiveControl = GridIsActiveControl(FGrid);
  cursor.RowSelect = FGrid->Options().Contains(dgRowSelect);
  cursor.HotTrackCell = FGrid->HotTrackCell();
  cursor.IndicatorOffset = FGrid->IndicatorOffset();
  return cursor;
}

rtl::Integer TCustomDBGridVd::TPartHostVd::InRowPanelLineHeight() { return FGrid->InRowPanelLineHeight(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::PanelColumnCount() {
  TDBGridColumnsVd* columns = FGrid->Columns();
  // Without a column collection the count is 0, which leaves the part no index to ask for.
  // PanelColumn makes no check of its own and relies on an index below this count.
  return columns != nullptr ? columns->Count() : 0;
}

TDBGridRowPanelColumnVd TCustomDBGridVd::TPartHostVd::PanelColumn(rtl::Integer Index) {
  TColumnVd* column = FGrid->Columns()->Columns(Index);
  return {column->RowPlacement(), column->Visible()};
}

void TCustomDBGridVd::TPartHostVd::DrawSubCell(const TDBGridPartCellVd& Cell) {
  switch (Cell.AreaType.VertType) {
    case vctDataVd:
      FGrid->DrawDataCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
    case vctFooterVd:
      FGrid->DrawFooterCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
    // Anything that is neither data nor footer is drawn as a title.
    default:
      FGrid->DrawTitleCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
  }
}

TDBGridRowPanelGroupBandVd TCustomDBGridVd::TPartHostVd::DrawGroupBand(const TDBGridPartCellVd& Cell,
                                                                       rtl::Integer FirstVisible) {
  // Tested before reading, because the area row becomes the record to read: with 10 records, rows
  // 0 to 9 pass and row 10 answers that there is no band.
  if (!GroupRowsShowing(FGrid->DataGrouping()) || Cell.AreaRow < 0 || Cell.AreaRow >= FGrid->InstantReadRecordCount())
    return rpgbNoneVd;
  // Kept in a local so that it lasts through the node lookup and the drawing, both of which
  // concern this record.
  auto reading = FGrid->InstantRead(Cell.AreaRow);
  TGroupDataTreeNodeVd* node = FGrid->InstantReadCurDataNode();
  // A group node takes the cell as a group row. A data record gets just its indent, sized by its
  // level, and the different answer tells the part which of the two was drawn. Other nodes, or
  // none, draw nothing.
  if (node != nullptr && node->NodeType() == dntDataGroupVd) {
    FGrid->DrawGroupRowCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, FirstVisible,
                            node);
    return rpgbGroupRowVd;
  }
  if (node != nullptr && node->NodeType() == dntDataSetRecordVd) {
    FGrid->DrawGroupIndent(Cell.ACol, Cell.ARow, Cell.Rect, Cell.AreaRow, node->Level(), false);
    return rpgbRecordVd;
  }
  return rpgbNoneVd;
}

TDBGridRowPanelScrollVd TCustomDBGridVd::TPartHostVd::PanelScroll() {
  // The lengths depend on a window, so without one the part gets an empty answer, told apart by
  // its first field.
  if (!FGrid->HandleAllocated()) return {};
  TGridAxisDataVd* axis = FGrid->HorzAxis();
  return {true, axis->RolClientLen(), axis->RolLen(), FGrid->HorzRolStartVisPos(), FGrid->ClientWidth()};
}

void TCustomDBGridVd::TPartHostVd::SetLeftPos(rtl::Int64 Value) { FGrid->SetLeftPos(Value); }

void TCustomDBGridVd::TPartHostVd::CurrentSubCellChanged() {
  // Moving between sub-cells can leave the grid's own column and row as they were, so the editor
  // and the row's painting have to be renewed explicitly.
  FGrid->InvalidateEditor();
  FGrid->InvalidateRow(FGrid->Row());
}

void TCustomDBGridVd::TPartHostVd::InvalidateMasterCell(rtl::Integer ARow) {
  // In panel mode the column right after the indicator is the master cell, so this repaints a
  // record's whole panel.
  FGrid->InvalidateCell(FGrid->IndicatorOffset(), ARow);
}

// --- The cell editor.

void TCustomDBGridVd::ShowEditor() {
  SetFilterEditMode(false);
  // Scrolled before the editor is shown, so that it does not open over a sub-cell outside the
  // view.
  if (RowPanelActive()) ScrollToPanelColumn(FParts->RowPanel->CurrentColumn());
  TCustomDBAxisGridVd::ShowEditor();
}

void TCustomDBGridVd::HideEditor() {
  TCustomDBAxisGridVd::HideEditor();
  // The part is told last, so text written back during the hiding can still find the sub-cell the
  // editor was placed on.
  if (RowPanelActive()) FParts->RowPanel->EditorHidden();
}

void TCustomDBGridVd::UpdateEdit() {
  if (LockEditorCount() > 0) return;
  if (!RowPanelActive()) {
    TCustomDBAxisGridVd::UpdateEdit();
    return;
  }
  TDBGridRowPanelPartVd* panel = FParts->RowPanel.get();
  const rtl::Integer dataCol = panel->CurrentColumn();
  TDBGridColumnsVd* columns = Columns();
  // Covers an index left over from a longer column list too: with 5 columns, index 5 or -1 hides
  // the editor. Testing this first also means no editor is created when there is nothing to edit.
  if (!CanEditShow() || columns == nullptr || dataCol < 0 || dataCol >= columns->Count()) {
    // The text goes back to the sub-cell it was typed in before the editor forgets it.
    HideInplaceEdit();
    panel->ForgetEditorPlace();
    return;
  }
  const bool created = CreateEditor();
  TInplaceEdit* editor = InplaceEditor();
  // Contents are loaded only for a new editor or a new place. Loading them on each call would
  // overwrite what the user is typing whenever the grid updates the editor in the same sub-cell.
  if (created || dataCol != panel->EditorColumn() || Row() != panel->EditorRow()) {
    // Must precede SetEditorPlace, as UpdateText writes to the remembered place. Going from column
    // 2 to 3 on row 5, the text is saved to (2, 5), then the place becomes (3, 5) and its contents
    // are loaded. A newly created editor has no text to save.
    if (!created) UpdateText();
    panel->SetEditorPlace(dataCol, Row());
    editor->UpdateContents();
    editor->SelectAll();
  }
  // Done even when the place is unchanged, since scrolling or a new layout may have shifted the
  // sub-cell.
  editor->Move(panel->EditorRect(dataCol));
}

void TCustomDBGridVd::UpdateText() {
  if (RowPanelActive() && FParts->RowPanel->EditorPlaced()) {
    // The remembered place is used because the current cell may already be another one. With no
    // editor nothing is written, and the base version is still skipped, as it knows nothing of
    // sub-cells.
    if (TInplaceEdit* editor = InplaceEditor())
      SetEditText(FParts->RowPanel->EditorColumn(), FParts->RowPanel->EditorRow(), editor->Text());
    return;
  }
  TCustomDBAxisGridVd::UpdateText();
}

// --- What the row panel asks of the grid for the editor.

TDBGridRowPanelEditorFrameVd TCustomDBGridVd::TPartHostVd::EditorFrame(rtl::Integer DataCol) {
  // DataCol must be a valid column index; UpdateEdit checks it before asking for the editor's
  // rectangle.
  TColumnVd* column = FGrid->Columns()->Columns(DataCol);
  TDBGridRowPanelEditorFrameVd frame;
  frame.LeftMargin = column->GetCellEditorLeftMargin();
  frame.RightMargin = column->GetCellEditorRightMargin();
  // The sign stands in the first visible column alone, so only an editor there has to allow for
  // it.
  frame.DetailSign = FGrid->RowDetailPanel() != nullptr && FGrid->RowDetailPanel()->Active() &&
                     EditorColumnIsFirstVisible(FGrid, column);
  // The origin belongs to the current row, so the editor must be placed after the grid has moved
  // to its record.
  frame.Origin = FGrid->RowPanelCellOrigin(FGrid->Row());
  frame.ClientWidth = FGrid->ClientWidth();
  // False on the top row itself: with a top row of 3, row 3 gives false and row 4 true.
  frame.BelowTopRow = FGrid->Row() > FGrid->TopRow();
  frame.FixedBoundary = FGrid->VertAxis()->FixedBoundary();
  return frame;
}

}  // namespace vd
