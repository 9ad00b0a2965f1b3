// The grid's side of the footer band: its overridable operation and event, which the footer
// band part answers and keeps, and what the part reads of the grid.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "platform/gfx/style.h"
#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

namespace {

// The item of Footer that serves Column; nil when none does.
TGridDataGroupFooterColumnItemVd* FooterItemOfColumn(TGridDataGroupFooterVd* Footer, TColumnVd* Column) {
  // Items are matched by the column they hold, not by position, since the footer keeps its own
  // item list. The first match wins, and an empty list gives nil.
  TGridDataGroupFooterColumnItemsVd* items = Footer->ColumnItems();
  for (rtl::Integer i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Column() == Column) return items->Items(i);
  return nullptr;
}

}  // namespace

// The braces fill the part's cell by position. FooterRow and DataCol have the same type, so
// swapping them would still compile; DataCol comes back as AreaCol in IsFooterCellSelected.
void TCustomDBGridVd::DrawFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                     TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer FooterRow,
                                     rtl::Integer DataCol) {
  FParts->FooterBand->DrawCell({ACol, ARow, AreaType, AState, ARect, FooterRow, DataCol});
}

const TDrawFooterCellEvent& TCustomDBGridVd::OnDrawFooterCell() const { return FParts->FooterBand->OnDrawFooterCell(); }

// The handler arrives by value and is moved on to the part, so the grid keeps no second copy that
// could fall out of step.
void TCustomDBGridVd::SetOnDrawFooterCell(TDrawFooterCellEvent Value) {
  FParts->FooterBand->SetOnDrawFooterCell(std::move(Value));
}

// --- What the footer band reads.

TDBGridFooterBandLookVd TCustomDBGridVd::TPartHostVd::FooterBandLook() {
  TDBGridFooterParamsVd* params = FGrid->FooterParams();
  TDBGridFooterBandLookVd look;
  look.FillStyle = params->GetActualFillStyle();
  look.HorzLineColor = params->HorzLineColor();
  look.VertLineColor = params->VertLineColor();
  look.CustomStyleActive = FGrid->IsCustomStyleActive();
  look.InternalColor = FGrid->InternalColor();
  look.ColumnCount = FGrid->Columns()->Count();
  look.GroupFooterRowCount = GridGroupFooterRowCount(FGrid->DataGrouping());
  return look;
}

// A footer cell stands for no record, so a default bookmark is passed where IndicatorRow passes
// the data set's own.
bool TCustomDBGridVd::TPartHostVd::IsFooterCellSelected(const TDBGridPartCellVd& Cell) {
  return FGrid->IsCellSelected(Cell.ACol, Cell.ARow, db::TBookmark(), Cell.AreaCol);
}

TDBGridGroupFooterCellVd TCustomDBGridVd::TPartHostVd::GroupFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol) {
  TDBGridVdDataGroupsVd* grouping = FGrid->DataGrouping();
  // FooterRow counts visible footers only, and the result is used without a nil test, so the
  // caller must pass the row of a visible footer.
  TGridDataGroupFooterVd* footer = grouping->Footers()->VisibleItems(FooterRow);
  TGroupDataTreeNodeVd* root = grouping->GroupDataTree()->Root();
  TDBGridGroupFooterCellVd cell;
  cell.Column = FGrid->Columns()->Columns(DataCol);
  cell.Layout = cell.Column->Layout();
  cell.FooterColor = footer->Color();
  // The tree may have no root, or a root with fewer footer items than there are footer rows. With
  // one item, row 0 gets its node, while row 1 fails 1 < 1 and gets nil.
  cell.Node = root != nullptr && FooterRow < root->FooterItemCount() ? root->GetFooterItem(FooterRow) : nullptr;
  cell.Item = FooterItemOfColumn(footer, cell.Column);
  cell.Params = FGrid->GroupFooterParams();
  cell.DataActive = FGrid->DataLink()->Active();
  return cell;
}

// The result comes back in two ways: AFont is the caller's font and is changed in place, while
// everything else is in the returned cell.
TDBGridColumnFooterCellVd TCustomDBGridVd::TPartHostVd::ColumnFooterCell(rtl::Integer FooterRow, rtl::Integer DataCol,
                                                                         TGridDrawState State, gfx::TFont* AFont) {
  TDBGridColumnFooterCellVd cell;
  cell.Column = FGrid->Columns()->Columns(DataCol);
  TColumnFooterVd* footer = cell.Column->UsedFooter(FooterRow);
  gfx::TCustomStyleServices* services = gfx::StyleServices();
  AFont->Assign(footer->Font());
  // Assign also copies the footer's own colour, so the colour mapped through the style has to be
  // set after it or it would be lost.
  AFont->SetColor(services->GetSystemColor(footer->Font()->Color()));
  cell.Background = services->GetSystemColor(footer->Color());
  cell.Alignment = footer->Alignment();
  cell.Text = FGrid->GetFooterValue(FooterRow, cell.Column);
  // This call comes after the defaults are in place, so it starts from the footer's font, colour,
  // alignment and text. Made earlier, its changes would be overwritten by the assignments above.
  FGrid->GetFooterParams(DataCol, FooterRow, cell.Column, AFont, cell.Background, cell.Alignment, State, cell.Text);
  cell.Layout = cell.Column->Layout();
  // Both the footer and the grid must allow wrapping; either one alone turns it off.
  cell.WordWrap = footer->WordWrap() && FGrid->AllowWordWrap();
  cell.EndEllipsis = footer->EndEllipsis();
  cell.DefaultDrawing = FGrid->DefaultDrawing();
  return cell;
}

void TCustomDBGridVd::TPartHostVd::DoDataGroupGetFooterParams(TGroupDataTreeNodeVd* Node,
                                                              TGridDataGroupFooterColumnItemVd* Item,
                                                              TGroupFooterParamsVd* Params) {
  if (!FGrid->FFooterPaint->OnDataGroupGetFooterParams) return;
  FGrid->FFooterPaint->OnDataGroupGetFooterParams(FGrid, Node, Item, Params);
  // The handler is outside code running in the middle of painting, so the check follows it at
  // once. With no handler the early return skips the check too.
  CheckDataKept();
}

void TCustomDBGridVd::TPartHostVd::DrawCellFrame3D(const gfx::TRect& Rect) {
  FGrid->DrawCellFrame3D(FGrid->Canvas(), Rect, false, false, true, true, FGrid->Flat());
}

// Unlike OnDrawFooterCell, which the footer band part keeps, this event stays in the grid's
// FFooterPaint, where DoDataGroupGetFooterParams reads it.
const TDBGridVdDataGroupGetGroupFooterParamsEvent& TCustomDBGridVd::OnDataGroupGetFooterParams() const {
  return FFooterPaint->OnDataGroupGetFooterParams;
}

void TCustomDBGridVd::SetOnDataGroupGetFooterParams(TDBGridVdDataGroupGetGroupFooterParamsEvent Value) {
  FFooterPaint->OnDataGroupGetFooterParams = std::move(Value);
}

}  // namespace vd
