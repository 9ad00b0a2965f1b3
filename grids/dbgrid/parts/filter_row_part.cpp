#include "grids/dbgrid/parts/filter_row_part.h"

#include <algorithm>

#include "components/tools/button_painting.h"
#include "components/tools/cell_text.h"
#include "platform/gfx/metrics.h"

namespace vd {

// --- Painting.

void TDBGridFilterRowVd::DrawCell(const TDBGridPartCellVd& Cell) {
  const bool is3D = FHost->CellHas3DLook(Cell, Cell.State);
  const bool themed = FHost->IsCellDrawnByThemes(Cell, Cell.State, is3D);
  FHost->MarkSubTitleCell(Cell, is3D, themed);
  // A raised cell the theme does not paint keeps its edge for the frame.
  const bool framed = is3D && !themed;
  gfx::TRect fill = Cell.Rect;
  if (framed) gfx::InflateRect(fill, -1, -1);
  FHost->DrawTitleAreaCellBackground(Cell, fill);
  if (framed) FHost->DrawCellFrame3D(Cell.Rect);
}

void TDBGridFilterRowVd::DrawFilterCell(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect) {
  const TDBGridFilterCellLookVd look = FHost->FilterCellLook(Cell);
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Pen()->SetColor(gfx::clBlack);
  gfx::TRect textRect = FillRect;
  const rtl::Integer button = ButtonWidth(look);
  textRect.Right -= button;
  canvas->Font()->Assign(look.Font);
  if (look.FontColor != gfx::clNone) canvas->Font()->SetColor(look.FontColor);
  canvas->Brush()->SetColor(look.Color);
  WriteCellTextVd(canvas, textRect, true, 1, 1, look.Text, look.Alignment, look.Layout, false, false, 1, 1, false, true);
  if (button != 0) DrawButton(Cell, look, FillRect, textRect.Right);
}

rtl::Integer TDBGridFilterRowVd::ButtonWidth(const TDBGridFilterCellLookVd& Look) {
  if (!Look.HasButton) return 0;
  return FHost->Flat() ? DefaultEditButtonWidthVd() + 1 : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
}

// The button stands at the cell's top right, no higher than the filter's button height; the
// strip below a shorter button is filled.
void TDBGridFilterRowVd::DrawButton(const TDBGridPartCellVd& Cell, const TDBGridFilterCellLookVd& Look,
                                    const gfx::TRect& FillRect, rtl::Integer Left) {
  gfx::TCanvas* canvas = FHost->Canvas();
  gfx::TRect button{Left, FillRect.Top, FillRect.Right, std::min(FillRect.Top + Look.ButtonHeight, FillRect.Bottom)};
  if (FHost->Flat() && !StyleServicesEnabledVd()) {
    --button.Left;
    --button.Right;
  }
  const bool mouseOver = FHost->MouseOverFilterButton(Cell, button);
  const TEditButtonStyleVd style = Look.BackTime == edbtAlwaysVd ? ebsDropDownVd : ebsAltDropDownVd;
  const bool drawBack = Look.BackTime == edbtAlwaysVd || (Look.BackTime == edbtWhenHotVd && mouseOver);
  canvas->FillRect(button);
  FHost->DrawFilterButton(Look, style, button, FillRect, FHost->FilterButtonTransparency(Cell.State, mouseOver),
                          drawBack);
  if (button.Bottom < FillRect.Bottom)
    canvas->FillRect(gfx::TRect{button.Left, button.Bottom, button.Right, FillRect.Bottom});
}

}  // namespace vd
