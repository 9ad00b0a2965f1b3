/*
 * Paints one footer cell, either of the grid-wide group footers or of the columns' own footers.
 * DrawFooterCell works out the 3D look, the fill rectangle and the text offsets, then hands over
 * by row: the group footers come first and the column footers follow. Both painters settle font,
 * colour and text, let a handler change them, apply the selection highlight, and then fill the
 * background and write the text. The canvas brush and font carry the colours from step to step, so
 * they must be set before the background is drawn.
 */
#include "components/tools/button_painting.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

// The item of Footer that serves Column; nil when none does.
TGridDataGroupFooterColumnItemVd* FooterItemOfColumn(TGridDataGroupFooterVd* Footer, TColumnVd* Column) {
  TGridDataGroupFooterColumnItemsVd* items = Footer->ColumnItems();
  // The first match wins if several items name the same column.
  for (rtl::Integer i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Column() == Column) return items->Items(i);
  return nullptr;
}

}  // namespace

void TCustomDBGridVd::DrawFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                     TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer FooterRow,
                                     rtl::Integer DataCol) {
  // A cell outside the columns is left unpainted.
  if (DataCol < 0 || DataCol >= Columns()->Count()) return;
  const bool is3D = CellHas3DLook(ACol, ARow, AState);
  // The flag goes in before the theme test, so that test and the later painting calls see the cell
  // as fixed.
  if (is3D) AState.Include(gdFixed);
  const bool themed = IsCellDrawnByThemes(ACol, ARow, is3D, AreaType, AState, DataCol, FooterRow);
  gfx::TRect fillRect = ARect;
  rtl::Integer dx = 2;
  // A 3D cell takes a smaller fill rectangle and a text offset of 1 instead of 2. A themed cell
  // with a gradient fill is the exception and keeps the full rectangle.
  if (is3D && !(themed && FooterParams()->GetActualFillStyle() == cfstGradientVd)) {
    dx = 1;
    fillRect = Cell3DFillRect(ARect, themed, Flat());
  }
  // Flat grids lose one pixel vertically: a flat 3D cell gets offsets 1 and 0, a flat plain cell 2
  // and 1, and without Flat both offsets are equal.
  const rtl::Integer dy = Flat() ? dx - 1 : dx;
  const rtl::Integer groupFooters = GridGroupFooterRowCount();
  // Column footers count from zero after the group rows: with two group footer rows, FooterRow 3
  // becomes column footer row 1.
  if (FooterRow < groupFooters)
    DrawGroupFooterCell(ACol, ARow, AreaType, AState, fillRect, FooterRow, DataCol, is3D, themed, dx, dy);
  else
    DrawColumnFooterCell(ACol, ARow, AreaType, AState, ARect, fillRect, FooterRow - groupFooters, DataCol, is3D, themed,
                         dx, dy);
}

// Takes the fill and text colours from the canvas, so callers set brush and font first. Returns
// the rectangle for the text: FillRect itself without a style, otherwise what the style leaves in
// it.
gfx::TRect TCustomDBGridVd::DrawFooterCellBackground(TGridDrawState AState, const gfx::TRect& FillRect, bool Is3D,
                                                     bool Themed, bool Selected) {
  gfx::TCanvas* canvas = Canvas();
  gfx::TRect inside = FillRect;
  if (Style() == nullptr) {
    canvas->FillRect(FillRect);
    return inside;
  }
  // Theming overrides the fill style set in the footer parameters.
  const TGridCellFillStyleVd fillStyle = Themed ? cfstThemedVd : FooterParams()->GetActualFillStyle();
  // A custom style paints a themed footer in its own colours, and the window colour left as
  // the footer's would stand out of them.
  if (IsCustomStyleActive() && fillStyle == cfstThemedVd && canvas->Brush()->Color() == gfx::clWindow)
    canvas->Brush()->SetColor(InternalColor());
  TDBGridDrawFixedStateVd fixed;
  fixed.FillColor = canvas->Brush()->Color();
  fixed.FillStyle = fillStyle;
  fixed.FontColor = canvas->Font()->Color();
  fixed.HorzLineColor = FooterParams()->HorzLineColor();
  fixed.VertLineColor = FooterParams()->VertLineColor();
  fixed.HotTrack = AState.Contains(gdHotTrack);
  fixed.Selected = Selected;
  fixed.The3DRect = Is3D;
  Style()->DrawFixedCellBackground(this, canvas, FillRect, true, inside, AState, fixed);
  return inside;
}

// The grid-wide footer's value for the column, from the group tree's root, over the
// footer's colour and font; the handler may change them.
void TCustomDBGridVd::DrawGroupFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState AState, const gfx::TRect& FillRect, rtl::Integer FooterRow,
                                          rtl::Integer DataCol, bool Is3D, bool Themed, rtl::Integer DX,
                                          rtl::Integer DY) {
  gfx::TCanvas* canvas = Canvas();
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  TColumnVd* column = Columns()->Columns(DataCol);
  TGridDataGroupFooterVd* footer = grouping->Footers()->VisibleItems(FooterRow);
  TGroupDataTreeNodeVd* root = grouping->GroupDataTree()->Root();
  // The node stays null when the tree has no root or the root has fewer footer items than this row
  // needs. It is passed on like that to AggrValue and to the event handler.
  TGroupDataTreeNodeVd* node =
      root != nullptr && FooterRow < root->FooterItemCount() ? root->GetFooterItem(FooterRow) : nullptr;
  TGridDataGroupFooterColumnItemVd* item = FooterItemOfColumn(footer, column);
  const bool selected = IsCellSelected(ACol, ARow, db::TBookmark(), DataCol);
  // A column the footer has no item for gets the footer's background without text, and the handler
  // is not called.
  if (item == nullptr) {
    canvas->Brush()->SetColor(footer->Color());
    DrawFooterCellBackground(AState, FillRect, Is3D, Themed, selected);
    return;
  }
  // Colour, font, state, value and text are all set anew before the handler runs, so nothing from
  // a previously painted cell reaches it. With an inactive data link, value and text are empty.
  TGroupFooterParamsVd* params = GroupFooterParams();
  params->SetColor(item->Color());
  params->SetFont(item->Font());
  params->SetState(AState);
  rtl::Variant value;
  rtl::String text;
  if (DataLink()->Active()) {
    value = item->AggrValue(node);
    text = item->ConvertToDisplayText(value);
  }
  params->SetValue(value);
  params->SetText(text);
  if (FFooterPaint.OnDataGroupGetFooterParams) FFooterPaint.OnDataGroupGetFooterParams(this, node, item, params);
  canvas->Font()->Assign(params->Font());
  gfx::TColor background = params->Color();
  // The highlight starts from the colour the handler left, and works on a copy that counts only
  // when the call returns true.
  if (selected) {
    gfx::TColor color = background;
    if (HighlightNonDataCellColor(ACol, ARow, canvas->Font(), color, true, AState, AreaType, DataCol, FooterRow))
      background = color;
  }
  canvas->Brush()->SetColor(background);
  const gfx::TRect inside = DrawFooterCellBackground(AState, FillRect, Is3D, Themed, selected);
  WriteCellText(column, canvas, inside, false, DX, DY, params->Text(), item->Alignment(), column->Layout(), false,
                false, 0, 0);
}

void TCustomDBGridVd::DrawColumnFooterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                           TGridDrawState AState, const gfx::TRect& ARect, const gfx::TRect& FillRect,
                                           rtl::Integer FooterRow, rtl::Integer DataCol, bool Is3D, bool Themed,
                                           rtl::Integer DX, rtl::Integer DY) {
  gfx::TCanvas* canvas = Canvas();
  TColumnVd* column = Columns()->Columns(DataCol);
  TColumnFooterVd* footer = column->UsedFooter(FooterRow);
  gfx::TCustomStyleServices* services = gfx::StyleServices();
  // The order matters: Assign copies the font's colour too, so the colour resolved by the style
  // services has to be set after it.
  canvas->Font()->Assign(footer->Font());
  canvas->Font()->SetColor(services->GetSystemColor(footer->Font()->Color()));
  gfx::TColor background = services->GetSystemColor(footer->Color());
  rtl::TAlignment alignment = footer->Alignment();
  rtl::String text = GetFooterValue(FooterRow, column);
  // Called once the defaults are loaded and before the highlight, so a selected cell's colour is
  // derived from the one settled here.
  GetFooterParams(DataCol, FooterRow, column, canvas->Font(), background, alignment, AState, text);
  const bool selected = IsCellSelected(ACol, ARow, db::TBookmark(), DataCol);
  if (selected) {
    gfx::TColor color = background;
    if (HighlightNonDataCellColor(ACol, ARow, canvas->Font(), color, true, AState, AreaType, DataCol, FooterRow))
      background = color;
  }
  // Set even when default drawing is off, so the draw event finds the brush and font prepared.
  canvas->Brush()->SetColor(background);
  if (DefaultDrawing()) {
    const gfx::TRect inside = DrawFooterCellBackground(AState, FillRect, Is3D, Themed, selected);
    const bool wrap = footer->WordWrap() && AllowWordWrap();
    WriteCellText(column, canvas, inside, false, DX, DY, text, alignment, column->Layout(), wrap, footer->EndEllipsis(),
                  0, 0);
  }
  // The frame follows the full cell rectangle, not the reduced fill, and is drawn after the
  // background so that the fill cannot cover it.
  if (Is3D && !Themed) DrawCellFrame3D(canvas, ARect, false, false, true, true, Flat());
  // Fired last, so a handler draws over the finished cell. FooterRow here no longer counts the
  // group footer rows.
  if (FFooterPaint.OnDrawFooterCell) FFooterPaint.OnDrawFooterCell(this, DataCol, FooterRow, column, ARect, AState);
}

}  // namespace vd
