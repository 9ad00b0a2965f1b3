/*
 * Builds the grid's parts around one shared host, through which they reach the grid. A part calls
 * the host, which unpacks the part's cell record into the column, row and area arguments of the
 * grid's own methods. Canvas, font and style are fetched from the grid at each call, so the parts
 * follow changes to them.
 */
#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"

#include "grids/dbgrid/centre/dbgrid_style.h"

namespace vd {

// --- The holder.

TCustomDBGridVd::TPartsVd::TPartsVd() = default;

// Deleting the held objects needs their complete types, which the includes above supply.
TCustomDBGridVd::TPartsVd::~TPartsVd() = default;

void TCustomDBGridVd::TPartsVd::Make(TCustomDBGridVd* Grid) {
  // The host comes first because the parts are constructed with its pointer.
  Host = std::make_unique<TPartHostVd>(Grid);
  Indicator.reset(rtl::Create<TDBGridIndicatorVd>(Host.get()));
  FooterBand.reset(rtl::Create<TDBGridFooterBandVd>(Host.get()));
  RowPanel.reset(rtl::Create<TDBGridRowPanelPartVd>(Host.get()));
  GroupPanel.reset(rtl::Create<TDBGridGroupPanelVd>(Host.get()));
  RowDetail.reset(rtl::Create<TDBGridRowDetailVd>(Host.get()));
  FilterRow.reset(rtl::Create<TDBGridFilterRowVd>(Host.get()));
  TitleHeader.reset(rtl::Create<TDBGridTitleHeaderVd>(Host.get()));
}

// --- What every part asks.

gfx::TCanvas* TCustomDBGridVd::TPartHostVd::Canvas() { return FGrid->Canvas(); }

gfx::TFont* TCustomDBGridVd::TPartHostVd::Font() { return FGrid->Font(); }

bool TCustomDBGridVd::TPartHostVd::Flat() { return FGrid->Flat(); }

// Events raised by a part name the grid as their sender, not the part or the host.
rtl::TObject* TCustomDBGridVd::TPartHostVd::EventSender() { return FGrid; }

void TCustomDBGridVd::TPartHostVd::CheckDataKept() { FGrid->DataSteps().Check(); }

bool TCustomDBGridVd::TPartHostVd::CellHas3DLook(const TDBGridPartCellVd& Cell, TGridDrawState State) {
  return FGrid->CellHas3DLook(Cell.ACol, Cell.ARow, State);
}

bool TCustomDBGridVd::TPartHostVd::IsCellDrawnByThemes(const TDBGridPartCellVd& Cell, TGridDrawState State,
                                                       bool Is3D) {
  return FGrid->IsCellDrawnByThemes(Cell.ACol, Cell.ARow, Is3D, Cell.AreaType, State, Cell.AreaCol, Cell.AreaRow);
}

// Color goes in as the cell's present background and may come back changed. The font handed over
// is the canvas's own, so a change to it affects the text written next.
bool TCustomDBGridVd::TPartHostVd::HighlightNonDataCellColor(const TDBGridPartCellVd& Cell, TGridDrawState State,
                                                             gfx::TColor& Color) {
  return FGrid->HighlightNonDataCellColor(Cell.ACol, Cell.ARow, FGrid->Canvas()->Font(), Color, true, State,
                                          Cell.AreaType, Cell.AreaCol, Cell.AreaRow);
}

bool TCustomDBGridVd::TPartHostVd::Styled() { return FGrid->Style() != nullptr; }

// Uses the style without a null check, so a part must ask Styled first and fill the cell by itself
// when that is false.
void TCustomDBGridVd::TPartHostVd::DrawFixedCellBackground(const gfx::TRect& FillRect, gfx::TRect& Inside,
                                                           TGridDrawState State, TDBGridDrawFixedStateVd& Fixed) {
  FGrid->Style()->DrawFixedCellBackground(FGrid, FGrid->Canvas(), FillRect, true, Inside, State, Fixed);
}

// Writes to the grid's canvas with its current font, so a part sets the font beforehand.
void TCustomDBGridVd::TPartHostVd::WriteCellText(TColumnVd* Column, const gfx::TRect& Rect, rtl::Integer DX,
                                                 rtl::Integer DY, const rtl::String& Text, rtl::TAlignment Alignment,
                                                 ui::TTextLayout Layout, bool WordWrap, bool EndEllipsis) {
  FGrid->WriteCellText(Column, FGrid->Canvas(), Rect, false, DX, DY, Text, Alignment, Layout, WordWrap, EndEllipsis,
                       0, 0);
}

}  // namespace vd
