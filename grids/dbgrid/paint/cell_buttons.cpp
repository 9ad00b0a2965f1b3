#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/paint/cell_buttons.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

namespace {

TCustomDBGridVd* AsDBGrid(TCustomDBAxisGridVd* Grid) { return dynamic_cast<TCustomDBGridVd*>(Grid); }

// The column that owns Button, when AxisBar is the bar the button belongs to.
TColumnVd* AsColumn(TAxisBarVd* AxisBar, TDBGridCellButtonVd* Button) {
  auto* buttons = dynamic_cast<TDBGridCellButtonsVd*>(Button->Collection());
  return buttons != nullptr && AxisBar != nullptr && AxisBar == Button->AxisBar() ? buttons->Column() : nullptr;
}

}  // namespace

// The forwarders put into the base events find the handler on the button that fires, never
// on the one they were made for: the base class's copy of its events (TCellButtonVd::Assign)
// then reaches the copy's own handlers, never a source that may be gone.

void TDBGridCellButtonVd::Assign(rtl::TPersistent* Source) {
  TCellButtonVd::Assign(Source);
  if (auto* src = dynamic_cast<TDBGridCellButtonVd*>(Source)) FGridEvents = src->FGridEvents;
}

void TDBGridCellButtonVd::SetOnDraw(TDrawDBGridCellButtonEventVd Value) {
  FGridEvents.OnDraw = std::move(Value);
  if (!FGridEvents.OnDraw) {
    TCellButtonVd::SetOnDraw(nullptr);
    return;
  }
  TCellButtonVd::SetOnDraw([](TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton,
                              gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell,
                              const gfx::TRect& ARect, TCellButtonDrawParamsVd* ButtonDrawParams, bool& Handled) {
    auto* button = dynamic_cast<TDBGridCellButtonVd*>(CellButton);
    if (button == nullptr || !button->FGridEvents.OnDraw) return;
    button->FGridEvents.OnDraw(AsDBGrid(Grid), AsColumn(AxisBar, button), button, Canvas, Cell, AreaCell, ARect,
                               ButtonDrawParams, Handled);
  });
}

void TDBGridCellButtonVd::SetOnGetEnabledState(TDBGridCellButtonGetEnabledStateEventVd Value) {
  FGridEvents.OnGetEnabledState = std::move(Value);
  if (!FGridEvents.OnGetEnabledState) {
    TCellButtonVd::SetOnGetEnabledState(nullptr);
    return;
  }
  TCellButtonVd::SetOnGetEnabledState(
      [](TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton, bool& ButtonEnabled) {
        auto* button = dynamic_cast<TDBGridCellButtonVd*>(CellButton);
        if (button == nullptr || !button->FGridEvents.OnGetEnabledState) return;
        button->FGridEvents.OnGetEnabledState(AsDBGrid(Grid), AsColumn(AxisBar, button), button, ButtonEnabled);
      });
}

namespace {

// One forwarder for both mouse events; Which picks the handler on the firing button.
template <class Which>
TMouseCellButtonEventVd MouseForwarder(Which Handler) {
  return [Handler](TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton,
                   ui::TMouseButton MouseButton, ui::TShiftState Shift, const gfx::TPoint& InButtonPos,
                   TCellButtonMouseParamsVd* ButtonMouseParams, bool& Handled) {
    auto* button = dynamic_cast<TDBGridCellButtonVd*>(CellButton);
    if (button == nullptr) return;
    const TMouseDBGridCellButtonEventVd& handler = Handler(button);
    if (!handler) return;
    handler(AsDBGrid(Grid), AsColumn(AxisBar, button), button, MouseButton, Shift, InButtonPos, ButtonMouseParams,
            Handled);
  };
}

}  // namespace

void TDBGridCellButtonVd::SetOnMouseClick(TMouseDBGridCellButtonEventVd Value) {
  FGridEvents.OnMouseClick = std::move(Value);
  if (!FGridEvents.OnMouseClick) {
    TCellButtonVd::SetOnMouseClick(nullptr);
    return;
  }
  TCellButtonVd::SetOnMouseClick(
      MouseForwarder([](TDBGridCellButtonVd* B) -> const TMouseDBGridCellButtonEventVd& { return B->OnMouseClick(); }));
}

void TDBGridCellButtonVd::SetOnMouseDown(TMouseDBGridCellButtonEventVd Value) {
  FGridEvents.OnMouseDown = std::move(Value);
  if (!FGridEvents.OnMouseDown) {
    TCellButtonVd::SetOnMouseDown(nullptr);
    return;
  }
  TCellButtonVd::SetOnMouseDown(
      MouseForwarder([](TDBGridCellButtonVd* B) -> const TMouseDBGridCellButtonEventVd& { return B->OnMouseDown(); }));
}

}  // namespace vd
