#include "grids/dbgrid/parts/row_panel.h"

#include <algorithm>
#include <vector>

#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

bool GridIsActiveControl(TCustomDBGridVd* Grid) {
  ui::TCustomForm* form = ui::GetParentForm(Grid);
  return form != nullptr ? form->ActiveControl() == Grid : Grid->Focused();
}

}  // namespace

// --- The switch.

void TGridRowPanelVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TGridRowPanelVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetActive(src->Active());
}

void TGridRowPanelVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (FGrid == nullptr) return;
  // The panel is the one grid column after the indicator: it is where the current cell is.
  const rtl::Integer panelCol = FGrid->IndicatorOffset();
  if (Value && panelCol < FGrid->ColCount() && FGrid->Row() >= 0 && FGrid->Row() < FGrid->RowCount())
    FGrid->SetOriginCol(panelCol);
  FGrid->LayoutChanged();
}

void TCustomDBGridVd::SetRowPanel(TGridRowPanelVd* Value) {
  // Older streams store the panel as nil when it was on.
  if (Value == nullptr && ComponentState().Contains(rtl::csLoading)) {
    RowPanel()->SetActive(true);
    return;
  }
  RowPanel()->Assign(Value);
}

// --- The layout.

rtl::Integer TCustomDBGridVd::InRowPanelLineHeight() {
  return TextHeightInFontVd(this, GetTitleFont(), u"Wg") + 4 + (Flat() ? 0 : 1);
}

rtl::Integer TCustomDBGridVd::GridMasterCellWidth() const { return FParts->RowPanel->MasterCellWidth(); }

void TCustomDBGridVd::SetGridMasterCellWidth(rtl::Integer Value) { FParts->RowPanel->SetMasterCellWidth(Value); }

rtl::Integer TCustomDBGridVd::GridMasterCellHeight() const { return FParts->RowPanel->MasterCellHeight(); }

void TCustomDBGridVd::SetGridMasterCellHeight(rtl::Integer Value) { FParts->RowPanel->SetMasterCellHeight(Value); }

// --- The current sub-cell.

void TCustomDBGridVd::SetOriginCol(rtl::Integer Value) {
  if (Value != Col()) FocusCell(Value, Row(), true);
}

rtl::Integer TCustomDBGridVd::InRowPanelCol() const { return FParts->RowPanel->CurrentColumn(); }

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
  UpdateEdit();
  Click();
}

// --- The base grid's settings a panel changes.

bool TCustomDBGridVd::IsSmoothHorzScroll() {
  if (HorzScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothHorzScroll();
  return HorzScrollBar()->SmoothStep() || RowPanelActive();
}

bool TCustomDBGridVd::IsSmoothVertScroll() {
  if (VertScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothVertScroll();
  return VertScrollBar()->SmoothStep();
}

void TCustomDBGridVd::CalcDrawenSizingPos() {
  if (RowPanelActive()) return;
  TCustomDBAxisGridVd::CalcDrawenSizingPos();
}

// --- Painting.

void TCustomDBGridVd::DrawTitleMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                          rtl::Integer AreaCol) {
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

void TCustomDBGridVd::TPartHostVd::DrawSubCell(const TDBGridPartCellVd& Cell) {
  switch (Cell.AreaType.VertType) {
    case vctDataVd:
      FGrid->DrawDataCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
    case vctFooterVd:
      FGrid->DrawFooterCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
    default:
      FGrid->DrawTitleCell(Cell.ACol, Cell.ARow, Cell.AreaType, Cell.State, Cell.Rect, Cell.AreaRow, Cell.AreaCol);
      break;
  }
}

TDBGridRowPanelGroupBandVd TCustomDBGridVd::TPartHostVd::DrawGroupBand(const TDBGridPartCellVd& Cell,
                                                                       rtl::Integer FirstVisible) {
  if (!FGrid->GroupingRowsShowing() || Cell.AreaRow < 0 || Cell.AreaRow >= FGrid->InstantReadRecordCount())
    return rpgbNoneVd;
  auto reading = FGrid->InstantRead(Cell.AreaRow);
  TGroupDataTreeNodeVd* node = FGrid->InstantReadCurDataNode();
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
  if (!FGrid->HandleAllocated()) return {};
  TGridAxisDataVd* axis = FGrid->HorzAxis();
  return {true, axis->RolClientLen(), axis->RolLen(), FGrid->HorzRolStartVisPos(), FGrid->ClientWidth()};
}

void TCustomDBGridVd::TPartHostVd::SetLeftPos(rtl::Int64 Value) { FGrid->SetLeftPos(Value); }

void TCustomDBGridVd::TPartHostVd::CurrentSubCellChanged() {
  FGrid->InvalidateEditor();
  FGrid->InvalidateRow(FGrid->Row());
}

void TCustomDBGridVd::TPartHostVd::InvalidateMasterCell(rtl::Integer ARow) {
  FGrid->InvalidateCell(FGrid->IndicatorOffset(), ARow);
}

}  // namespace vd
