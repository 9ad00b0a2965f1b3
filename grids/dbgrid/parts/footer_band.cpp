/*
 * Paints the data grid's footer cells one at a time. DrawCell settles the cell's state, its 3D and
 * themed look, the fill rectangle and the text insets, and passes them as one record to the
 * painter for group footers or the one for column footers, chosen by the row. Both painters must
 * set the canvas brush before they call DrawBackground, which takes its colour from there and
 * returns the rectangle the text is written in.
 */
#include "grids/dbgrid/parts/footer_band.h"

#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/centre/dbgrid_style.h"

namespace vd {

void TDBGridFooterBandVd::DrawCell(const TDBGridPartCellVd& Cell) {
  TCellPaintVd paint{Cell, FHost->FooterBandLook(), Cell.State};
  if (Cell.AreaCol < 0 || Cell.AreaCol >= paint.Look.ColumnCount) return;
  paint.Is3D = FHost->CellHas3DLook(Cell, paint.State);
  // gdFixed goes in before the theme query, so that query, the selection colour and the background
  // all see a 3D cell as a fixed one.
  if (paint.Is3D) paint.State.Include(gdFixed);
  paint.Themed = FHost->IsCellDrawnByThemes(Cell, paint.State, paint.Is3D);
  paint.FillRect = Cell.Rect;
  // A 3D cell is filled over a rectangle the host works out, and its text inset drops from 2 to 1.
  // A themed gradient cell keeps the whole rectangle and the inset of 2.
  if (paint.Is3D && !(paint.Themed && paint.Look.FillStyle == cfstGradientVd)) {
    paint.DX = 1;
    paint.FillRect = FHost->Cell3DFillRect(Cell.Rect, paint.Themed, FHost->Flat());
  }
  // Flat takes one more off the vertical inset: 2 becomes 1, and the 1 of a 3D cell becomes 0.
  paint.DY = FHost->Flat() ? paint.DX - 1 : paint.DX;
  if (Cell.AreaRow < paint.Look.GroupFooterRowCount)
    DrawGroupFooterCell(paint);
  else
    DrawColumnFooterCell(paint);
}

void TDBGridFooterBandVd::DrawGroupFooterCell(const TCellPaintVd& Paint) {
  const TDBGridPartCellVd& cell = Paint.Cell;
  gfx::TCanvas* canvas = FHost->Canvas();
  const TDBGridGroupFooterCellVd group = FHost->GroupFooterCell(cell.AreaRow, cell.AreaCol);
  const bool selected = FHost->IsFooterCellSelected(cell);
  TGridDataGroupFooterColumnItemVd* item = group.Item;
  if (item == nullptr) {
    canvas->Brush()->SetColor(group.FooterColor);
    DrawBackground(Paint, selected);
    return;
  }
  // The record serves more than one cell, so every input is set before the handler runs. With the
  // dataset closed, the empty value and text replace those of an earlier cell.
  TGroupFooterParamsVd* params = group.Params;
  params->SetColor(item->Color());
  params->SetFont(item->Font());
  params->SetState(Paint.State);
  rtl::Variant value;
  rtl::String text;
  if (group.DataActive) {
    value = item->AggrValue(group.Node);
    text = item->ConvertToDisplayText(value);
  }
  params->SetValue(value);
  params->SetText(text);
  FHost->DoDataGroupGetFooterParams(group.Node, item, params);
  // Font, colour and text are read back after the handler, so its changes count. The font goes on
  // the canvas before SelectedBackground, because the host's highlight works with the canvas font.
  canvas->Font()->Assign(params->Font());
  const gfx::TColor background = params->Color();
  canvas->Brush()->SetColor(selected ? SelectedBackground(cell, Paint.State, background) : background);
  const gfx::TRect inside = DrawBackground(Paint, selected);
  FHost->WriteCellText(group.Column, inside, Paint.DX, Paint.DY, params->Text(), item->Alignment(), group.Layout, false,
                       false);
}

void TDBGridFooterBandVd::DrawColumnFooterCell(const TCellPaintVd& Paint) {
  // The column footers count from the first one below the group footers.
  TDBGridPartCellVd cell = Paint.Cell;
  // With 2 group footer rows, band row 3 becomes column footer row 1; the host's queries and the
  // owner's event below get that number.
  cell.AreaRow -= Paint.Look.GroupFooterRowCount;
  gfx::TCanvas* canvas = FHost->Canvas();
  const TDBGridColumnFooterCellVd footer = FHost->ColumnFooterCell(cell.AreaRow, cell.AreaCol, Paint.State,
                                                                   canvas->Font());
  const bool selected = FHost->IsFooterCellSelected(cell);
  canvas->Brush()->SetColor(selected ? SelectedBackground(cell, Paint.State, footer.Background) : footer.Background);
  // Without default drawing neither background nor text is painted, but brush and font already
  // stand ready for the owner's handler.
  if (footer.DefaultDrawing) {
    const gfx::TRect inside = DrawBackground(Paint, selected);
    FHost->WriteCellText(footer.Column, inside, Paint.DX, Paint.DY, footer.Text, footer.Alignment, footer.Layout,
                         footer.WordWrap, footer.EndEllipsis);
  }
  if (Paint.Is3D && !Paint.Themed) FHost->DrawCellFrame3D(cell.Rect);
  if (!FOnDrawFooterCell) return;
  FOnDrawFooterCell(FHost->EventSender(), cell.AreaCol, cell.AreaRow, footer.Column, cell.Rect, Paint.State);
  FHost->CheckDataKept();
}

gfx::TColor TDBGridFooterBandVd::SelectedBackground(const TDBGridPartCellVd& Cell, TGridDrawState State,
                                                    gfx::TColor Background) {
  // The host works on a copy, so a refused highlight cannot change Background.
  gfx::TColor color = Background;
  return FHost->HighlightNonDataCellColor(Cell, State, color) ? color : Background;
}

gfx::TRect TDBGridFooterBandVd::DrawBackground(const TCellPaintVd& Paint, bool Selected) {
  gfx::TCanvas* canvas = FHost->Canvas();
  gfx::TRect inside = Paint.FillRect;
  if (!FHost->Styled()) {
    canvas->FillRect(Paint.FillRect);
    return inside;
  }
  const TDBGridFooterBandLookVd& look = Paint.Look;
  const TGridCellFillStyleVd fillStyle = Paint.Themed ? cfstThemedVd : look.FillStyle;
  if (look.CustomStyleActive && fillStyle == cfstThemedVd && canvas->Brush()->Color() == gfx::clWindow)
    canvas->Brush()->SetColor(look.InternalColor);
  TDBGridDrawFixedStateVd fixed;
  // Read after the swap above, so that InternalColor reaches the style where it replaced the
  // window colour.
  fixed.FillColor = canvas->Brush()->Color();
  fixed.FillStyle = fillStyle;
  fixed.FontColor = canvas->Font()->Color();
  fixed.HorzLineColor = look.HorzLineColor;
  fixed.VertLineColor = look.VertLineColor;
  fixed.HotTrack = Paint.State.Contains(gdHotTrack);
  fixed.Selected = Selected;
  fixed.The3DRect = Paint.Is3D;
  FHost->DrawFixedCellBackground(Paint.FillRect, inside, Paint.State, fixed);
  return inside;
}

}  // namespace vd
