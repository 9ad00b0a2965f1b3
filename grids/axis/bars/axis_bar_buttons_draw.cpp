// Edit buttons and cell buttons drawn inside a cell: where, how hot, how pressed and how
// translucent each is, before the grid paints its face.

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/place_boxes.h"

namespace vd {

namespace {

// The place box keeps its rectangle relative to the cell area, and painting needs it in grid
// coordinates. A box from 80 to 96 across, in an area whose Left is 200, is drawn from 280 to 296.
gfx::TRect ButtonsDrawRect(TInCellPlaceBoxVd* PlaceBox, const gfx::TRect& AreaRect) {
  gfx::TRect r = PlaceBox->CtrlClientRect();
  gfx::OffsetRect(r, AreaRect.Left, AreaRect.Top);
  return r;
}

bool ButtonsDrawUpDown(TEditButtonStyleVd Style) { return Style == ebsUpDownVd || Style == ebsAltUpDownVd; }

// Where a button of a cell is, how translucent the grid wants it and whether the mouse is
// over it.
struct TButtonsDrawPlace {
  // The bar must have a grid, which is used at once. Members are initialized in the order they are
  // declared, and Transparency and Hot read Grid and Rect, so those two must stay declared first.
  TButtonsDrawPlace(TAxisBarEditButtonVd* Button, const TGridCoord& Cell, TAxisBarVd* AxisBar,
                    const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params, TInCellPlaceBoxVd* PlaceBox)
      : Grid(AxisBar->Grid()), Rect(ButtonsDrawRect(PlaceBox, AreaRect)),
        Transparency(Grid->GetCellButtonTransparency(Cell.X, Cell.Y, AxisBar, Params, Button)),
        Hot(Grid->IsMouseInRect(Rect)) {}
  TCustomDBAxisGridVd* Grid;
  gfx::TRect Rect;
  rtl::Integer Transparency;
  bool Hot;
};

// Whether the grid's press is on this place box in this cell.
bool ButtonsDrawPressedHere(TCustomDBAxisGridVd* Grid, TInCellPlaceBoxVd* PlaceBox, const TGridCoord& Cell) {
  // Both tests are needed: the place box tells which button is pressed, and the cell keeps the
  // same button from looking pressed in other rows.
  return Grid->MouseDownInCellPlaceBox() == PlaceBox && Grid->PressedCell() == Cell;
}

}  // namespace

void TAxisBarEditButtonVd::DrawInCell(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord&,
                                      TAxisBarVd* AxisBar, const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params,
                                      TInCellPlaceBoxVd* PlaceBox) {
  const TButtonsDrawPlace place(this, Cell, AxisBar, AreaRect, Params, PlaceBox);
  TCustomDBAxisGridVd* grid = place.Grid;
  const gfx::TRect r = place.Rect;
  const rtl::Integer transparency = place.Transparency;
  const bool hot = place.Hot;
  bool drawBack = false;
  // Translucency stays 0 except for an always drawn back without the mouse over it; under the
  // mouse the button is opaque.
  rtl::Integer t = 0;
  switch (DrawBackTime()) {
    case edbtAlwaysVd:
      drawBack = true;
      t = hot ? 0 : transparency;
      break;
    case edbtNeverVd:
      break;
    case edbtWhenHotVd:
      drawBack = hot;
      break;
  }
  // An up/down button is not shown pressed here, since this class does not know which half was
  // hit.
  const rtl::Integer down = ButtonsDrawPressedHere(grid, PlaceBox, Cell) && !ButtonsDrawUpDown(Style()) ? 1 : 0;
  grid->DrawEditButton(AxisBar, Canvas, Style(), r, AreaRect, down, hot, grid->Flat(), grid->DataLink()->Active(),
                       gfx::clNone, Glyph(), t, Images()->NormalImages(), Images()->NormalIndex(), drawBack);
}

void TCellButtonVd::DrawInCell(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell,
                               TAxisBarVd* AxisBar, const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params,
                               TInCellPlaceBoxVd* PlaceBox) {
  const TButtonsDrawPlace place(this, Cell, AxisBar, AreaRect, Params, PlaceBox);
  TCustomDBAxisGridVd* grid = place.Grid;
  const gfx::TRect r = place.Rect;
  const rtl::Integer transparency = place.Transparency;
  const bool hot = place.Hot;
  // One parameter object serves each paint of this button in turn. Its fields are all set again
  // below before the handler sees them; a new field must be set here too, or it would carry over
  // from the cell painted before.
  TCellButtonDrawParamsVd* p = FButtonDrawParams.get();
  p->FMasterRect = AreaRect;
  p->HotTrack = hot;
  p->Transparency = hot ? 0 : transparency;
  switch (DrawBackTime()) {
    case edbtAlwaysVd:
      p->DrawButtonBack = true;
      break;
    case edbtNeverVd:
      p->DrawButtonBack = false;
      p->Transparency = 0;
      break;
    case edbtWhenHotVd:
      p->DrawButtonBack = hot;
      p->Transparency = 0;
      break;
  }
  const bool upDown = ButtonsDrawUpDown(Style());
  // DownButton is 0 for none, 1 for a plain button, and the number of the pressed half for an
  // up/down button.
  p->DownButton = ButtonsDrawPressedHere(grid, PlaceBox, Cell) ? (upDown ? FUpDownButtonNum : 1) : 0;
  // A persistently down button looks pressed in the grid's current row only, with or without a
  // press. It also shows its back there without waiting for the mouse, unless the back is never
  // drawn.
  if (FPersistentDown && Cell.Y == grid->Row()) {
    p->DownButton = upDown ? FUpDownButtonNum : 1;
    p->DrawButtonBack = DrawBackTime() != edbtNeverVd;
    p->Transparency = 0;
  }
  // Pressed is taken before DownButton is cleared. A pressed button that is not pressable thus
  // reaches the handler with Pressed true and DownButton 0, and the default drawing, which reads
  // DownButton, shows it up.
  p->Pressed = p->DownButton >= 1;
  if (!FPressable) p->DownButton = 0;
  // The enabled state must be known before the images are chosen, because normal and disabled
  // buttons can have different ones.
  p->Enabled = GetEnabledState();
  const TEditButtonStateVd state = p->Enabled ? ebstNormalVd : ebstDisabledVd;
  p->ImageList = Images()->GetStateImages(state);
  p->ImageIndex = Images()->GetStateIndex(state);
  bool handled = false;
  CallGridHandler(grid, FOnDraw, grid, AxisBar, this, Canvas, Cell, AreaCell, r, p, handled);
  // A handler may change the parameters and leave handled false; the default drawing then uses the
  // changed values.
  if (!handled) DefaultDrawEditButton(Canvas, Cell, AreaCell, r, p);
}

void TCellButtonVd::DefaultDrawEditButton(gfx::TCanvas* Canvas, const TGridCoord&, const TGridCoord&,
                                          const gfx::TRect& ARect, TCellButtonDrawParamsVd* Params) {
  // The face is drawn from Params rather than from the button's own state, so what OnDraw changed
  // is kept. No glyph is passed; the picture comes from the image list and index.
  TCustomDBAxisGridVd* grid = AxisBar()->Grid();
  grid->DrawEditButton(AxisBar(), Canvas, Style(), ARect, Params->MasterRect(), Params->DownButton, Params->HotTrack,
                       grid->Flat(), Params->Enabled, gfx::clNone, nullptr, Params->Transparency, Params->ImageList,
                       Params->ImageIndex, Params->DrawButtonBack);
}

}  // namespace vd
