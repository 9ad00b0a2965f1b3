// What the row detail panel reads of the grid: the part host's answers for it.

#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/row_detail.h"

namespace vd {

namespace {

bool DetailGroupingWorks(TCustomDBGridVd* Grid) {
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  // A grid may have no grouping object at all, which counts as not grouping.
  return grouping != nullptr && grouping->IsGroupingWorks();
}

}  // namespace

TRowDetailPanelSettingsVd* TCustomDBGridVd::TPartHostVd::DetailPanel() { return FGrid->RowDetailPanel(); }

TRowDetailPanelControlVd* TCustomDBGridVd::TPartHostVd::DetailControl() { return FGrid->RowDetailControl(); }

bool TCustomDBGridVd::TPartHostVd::WindowExists() { return FGrid->HandleAllocated(); }

TDBGridRowDetailRowVd TCustomDBGridVd::TPartHostVd::CurrentRow() {
  TDBGridRowDetailRowVd row;
  row.GridRow = FGrid->Row();
  // With TopDataOffset 1, grid row 3 is data row 2. On a title row the result is negative and on a
  // contra row it lies past the data, so DataRow is to be used only when OnDataRow is set.
  row.DataRow = row.GridRow - FGrid->TopDataOffset();
  row.OnDataRow = row.DataRow >= 0 && row.GridRow < FGrid->RowCount() - FGrid->ContraRowCount();
  return row;
}

gfx::TRect TCustomDBGridVd::TPartHostVd::CurrentRowCell() {
  // Picks the leftmost data column in view. Frozen columns do not scroll, so the first one after
  // the indicator serves; without them it is the first scrolled column. With IndicatorOffset 1 and
  // LeftCol 7, that is column 1 or column 7.
  const rtl::Integer col = FGrid->FrozenCols() > 0 ? FGrid->IndicatorOffset() : FGrid->LeftCol();
  return FGrid->CellRect(col, FGrid->Row());
}

rtl::Integer TCustomDBGridVd::TPartHostVd::DataRowHeight(rtl::Integer DataRow) { return FGrid->DataRowHeight(DataRow); }

bool TCustomDBGridVd::TPartHostVd::WholeGridChanged() { return FGrid->FRowHeights->WholeGridChanged; }

bool TCustomDBGridVd::TPartHostVd::CurrentRowShown() {
  const rtl::Integer row = FGrid->Row();
  // When the top row is taller than the view, the last fully visible row can come before it. With
  // TopRow 5 and a last full row of 4, max still counts row 5 as shown.
  return row >= FGrid->TopRow() && row <= std::max(FGrid->LastFullVisibleRow(), FGrid->TopRow());
}

TDBGridRowDetailLayoutVd TCustomDBGridVd::TPartHostVd::DetailLayout() {
  TDBGridRowDetailLayoutVd layout;
  layout.RightToLeft = FGrid->UseRightToLeftAlignment();
  layout.ClientWidth = FGrid->ClientWidth();
  layout.TreeAreaWidth = FGrid->GetCellTreeElmentsAreaWidth();
  layout.ExtraFirstColumnWidth = FGrid->ExtraFirstColumnWidth();
  layout.RowPanelActive = FGrid->RowPanelActive();
  // On either axis the contra part begins where the scrolling part ends, which gives the panel its
  // right limit here and its lower limit in FooterTop.
  layout.ScrollAreaRight = FGrid->HorzAxis()->ContraStart();
  layout.FooterTop = FGrid->VertAxis()->ContraStart();
  layout.GridLineWidth = FGrid->GridLineWidth();
  return layout;
}

void TCustomDBGridVd::TPartHostVd::UpdateDataRowHeight(rtl::Integer DataRow) { FGrid->UpdateDataRowHeight(DataRow); }

bool TCustomDBGridVd::TPartHostVd::HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow,
                                                          const rtl::String& Text, TGridDrawState State,
                                                          gfx::TColor& Color, gfx::TFont* AFont) {
  return FGrid->HighlightDataCellColor(DataCol, DataRow, Text, State, Color, AFont);
}

TTreeViewGlyphStyleVd TCustomDBGridVd::TPartHostVd::TreeGlyphStyle() {
  // The classic style stands in when the grid has no tree view parameters.
  return FGrid->TreeViewParams() != nullptr ? FGrid->TreeViewParams()->GetActualGlyphStyle() : tvgsClassicVd;
}

TColumnVd* TCustomDBGridVd::TPartHostVd::FirstShownColumn() {
  TDBGridColumnsVd* columns = FGrid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) return columns->Columns(i);
  return nullptr;
}

void TCustomDBGridVd::TPartHostVd::DoCheckRowHaveDetailPanel(bool& RowHaveDetailPanel) {
  // The flag is passed by reference, so the handler writes straight into the caller's answer.
  FGrid->CallHandler(FGrid->FPaintCells->OnCheckRowHaveDetailPanel, FGrid, RowHaveDetailPanel);
}

TDBGridRowDetailHitCellVd TCustomDBGridVd::TPartHostVd::HitCell(int X, int Y) {
  TDBGridRowDetailHitCellVd hit;
  hit.Cell = FGrid->MouseCoord(X, Y);
  // Each early return hands back a partly filled result. DataCell is set last, so Column and Rect
  // count only when it is on.
  if (hit.Cell.Y < FGrid->TopDataOffset() || hit.Cell.X < FGrid->IndicatorOffset()) return hit;
  hit.DataRow = hit.Cell.Y - FGrid->TopDataOffset();
  // Rows below the last record are no hit either: with 8 records and TopDataOffset 1, grid row 9
  // is data row 8 and is turned away.
  if (hit.Cell.Y >= FGrid->RowCount() - FGrid->ContraRowCount() || hit.DataRow >= FGrid->InstantReadRecordCount())
    return hit;
  if (FGrid->RowPanelActive()) {
    // With the row panel a grid column does not stand for one data column, so the first shown one
    // is taken. It is null when all columns are hidden, even though DataCell is then set.
    hit.Column = FirstShownColumn();
  } else {
    const rtl::Integer dataCol = FGrid->GridColToDataCol(hit.Cell.X);
    if (dataCol < 0 || dataCol >= FGrid->Columns()->Count()) return hit;
    hit.Column = FGrid->Columns()->Columns(dataCol);
  }
  hit.Rect = FGrid->CellRect(hit.Cell.X, hit.Cell.Y);
  hit.DataCell = true;
  return hit;
}

// Used as a pair with ReadRowLeave around the reading of a row other than the current one.
void TCustomDBGridVd::TPartHostVd::ReadRowEnter(rtl::Integer DataRow) { FGrid->InstantReadEnter(DataRow); }

void TCustomDBGridVd::TPartHostVd::ReadRowLeave() { FGrid->InstantReadLeave(); }

bool TCustomDBGridVd::TPartHostVd::ReadingGroupRow() {
  if (!DetailGroupingWorks(FGrid)) return false;
  TGroupDataTreeNodeVd* node = FGrid->InstantReadCurDataNode();
  // Any node that is not a dataset record counts as a group row. Without working grouping, or
  // without a node, the row is an ordinary one.
  return node != nullptr && node->NodeType() != dntDataSetRecordVd;
}

bool TCustomDBGridVd::TPartHostVd::IsSignAtCellPos(ui::TMouseButton Button, ui::TShiftState Shift, int InCellX,
                                                   int InCellY, const gfx::TRect& CellRect, TColumnVd* Column,
                                                   const TGridCoord& Cell, int X, int Y) {
  return FGrid->IsRowDetailSignAtCellPos(Button, Shift, InCellX, InCellY, CellRect, Column, Cell, X, Y);
}

// The base class is named outright because the grid's own ReadState leads to the part, which calls
// this; a plain call would go round without end.
void TCustomDBGridVd::TPartHostVd::ReadOwnState(rtl::TReader* Reader) { FGrid->TCustomDBAxisGridVd::ReadState(Reader); }

}  // namespace vd
