// A cell button pressed and released inside a cell: its events, its drop-down form or
// menu, the auto-repeat of the up/down styles, and the short guard that keeps the click
// closing a menu from opening it again.

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/rtl/scope.h"
#include "platform/ui/menus.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

constexpr rtl::Integer kCellButtonFirstRepeat = 400;
constexpr rtl::Integer kCellButtonNextRepeat = 100;
constexpr rtl::Integer kCellButtonRepressGuard = 100;

gfx::TRect CellButtonScreenRect(TCustomDBAxisGridVd* Grid, const gfx::TRect& R) {
  return gfx::Rect(Grid->ClientToScreen(R.TopLeft()), Grid->ClientToScreen(R.BottomRight()));
}

bool CellButtonIsUpDown(TEditButtonStyleVd Style) { return Style == ebsUpDownVd || Style == ebsAltUpDownVd; }

}  // namespace

void TCellButtonVd::InCellMouseDown(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                                    ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) {
  if (!GetEnabledState()) return;
  TAxisBarVd* bar = AxisBar();
  TCustomDBAxisGridVd* grid = bar->Grid();
  const gfx::TRect r = grid->GetColCellRect(Col, Row, bar);
  const gfx::TRect s = CellButtonScreenRect(grid, r);
  grid->SetMouseDownInCellPlaceBox(PlaceBox);
  // A press whose handler took the data away ends with it: the release finds no button
  // pressed in a cell that went with the data.
  rtl::ScopeExit forgetPress([grid] {
    if (grid->DataSteps().Lost()) grid->SetMouseDownInCellPlaceBox(nullptr);
  });
  grid->InvalidateCell(Col, Row);

  bool handled = false;
  bool autoRepeat = false;
  grid->CallHandler(OnDown(), this, true, autoRepeat, handled);
  if (!handled && FOnMouseDown) {
    FCellButtonMouseParams->Cell = TGridCoord{Col, Row};
    FCellButtonMouseParams->CellRect = r;
    FCellButtonMouseParams->AutoRepeat = autoRepeat;
    FCellButtonMouseParams->FTopButton = true;
    FCellButtonMouseParams->ButtonRect = PlaceBox->CtrlClientRect();
    grid->CallHandler(FOnMouseDown, grid, bar, this, Button, Shift, gfx::TPoint{X, Y}, FCellButtonMouseParams.get(),
                      handled);
  }
  if (!handled && !grid->IsDropDownCloseQueued(PlaceBox)) {
    if (grid->OpenCellDropDownForm(PlaceBox, this, bar, s, handled)) {
      FPersistentDown = true;
      grid->InvalidateCell(Col, Row);
    }
  }
  const bool guarded = FWaitingForRepress && FPressedPlaceBox == PlaceBox;
  if (!handled && DropdownMenu() != nullptr && !guarded) {
    gfx::TPoint at = grid->ClientToScreen(gfx::TPoint{r.Left + PlaceBox->CtrlClientRect().Left, r.Bottom});
    if (DropdownMenu()->Alignment() == ui::paRight) at.X += PlaceBox->CtrlClientRect().Width();
    FPersistentDown = true;
    grid->InvalidateCell(Col, Row);
    DropdownMenu()->Popup(at.X, at.Y);
    FPersistentDown = false;
    grid->InvalidateCell(Col, Row);
    grid->Perform(win::WM_LBUTTONUP, 0, 0);
    handled = true;
    StartRepressGuard(PlaceBox);
  }
  if (!handled && DefaultAction()) UpDownClick(Y, PlaceBox->CtrlClientRect().Height(), handled);
  if (!handled && DefaultAction() && !grid->IsDropDownCloseQueued(PlaceBox)) {
    grid->EditButtonDefaultAction(nullptr, PlaceBox, this, nullptr, s, bar, true, handled);
    if (handled) grid->InvalidateCell(Col, Row);
  }
}

void TCellButtonVd::InCellMouseUp(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                                  ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) {
  StopRepeat();
  TAxisBarVd* bar = AxisBar();
  TCustomDBAxisGridVd* grid = bar->Grid();
  bool handled = false;
  if (grid->MouseDownInCellPlaceBox() == PlaceBox) {
    const gfx::TRect& button = PlaceBox->CtrlClientRect();
    if (X >= 0 && Y >= 0 && X < button.Width() && Y < button.Height()) {
      Click(this, handled);
      // The button's own click handler is the program's too.
      grid->DataSteps().Check();
      if (!handled && FOnMouseClick) {
        FCellButtonMouseParams->Cell = TGridCoord{Col, Row};
        FCellButtonMouseParams->CellRect = grid->CellRectAbs(Col, Row, false);
        FCellButtonMouseParams->AutoRepeat = false;
        FCellButtonMouseParams->FTopButton = true;
        FCellButtonMouseParams->ButtonRect = button;
        grid->CallHandler(FOnMouseClick, grid, bar, this, Button, Shift, gfx::TPoint{X, Y},
                          FCellButtonMouseParams.get(), handled);
      }
      if (!handled && DefaultAction() && !grid->IsDropDownCloseQueued(PlaceBox)) {
        const gfx::TRect s = CellButtonScreenRect(grid, grid->GetColCellRect(Col, Row, bar));
        grid->EditButtonDefaultAction(nullptr, PlaceBox, this, nullptr, s, bar, false, handled);
        if (handled) grid->InvalidateCell(Col, Row);
      }
    }
  }
  FUpDownButtonNum = 0;
}

void TCellButtonVd::UpDownClick(int Y, int ButtonHeight, bool& Handled) {
  if (!CellButtonIsUpDown(Style())) return;
  const int half = ButtonHeight / 2;
  if (Y < half)
    FUpDownButtonNum = 1;
  else if (Y > ButtonHeight - half)
    FUpDownButtonNum = 2;
  else
    FUpDownButtonNum = 0;
  StepValue();
  StartTimer(kCellButtonFirstRepeat);
  Handled = true;
}

long double TCellButtonVd::StepIncrement() {
  TAxisBarVd* bar = AxisBar();
  const bool up = FUpDownButtonNum == 1;
  // Lists count only exactly 1 as forward, so their steps are ±1 whatever the Increment.
  bool list = false;
  switch (BarKindOfVd(bar).ButtonStep) {
    case TBarKindButtonStepVd::ListIndex:
      list = true;
      break;
    case TBarKindButtonStepVd::ListIndexWhenKeyed:
      list = bar->KeyList()->Count() > 0;
      break;
    case TBarKindButtonStepVd::Increment:
      break;
  }
  if (list) return up ? 1 : -1;
  return up ? bar->Increment() : -bar->Increment();
}

void TCellButtonVd::StepValue() { AxisBar()->SetNextFieldValue(StepIncrement()); }

void TCellButtonVd::StartTimer(rtl::Integer Interval) {
  if (!FTimer) {
    FTimer.reset(rtl::Create<ui::TTimer>(nullptr));
    FTimer->SetEnabled(false);
  }
  if (FTimer->Enabled() && FTimer->Interval() == static_cast<rtl::Cardinal>(Interval)) return;
  FTimer->SetOnTimer([this](rtl::TObject* Sender) { TimerEvent(Sender); });
  FTimer->SetInterval(static_cast<rtl::Cardinal>(Interval));
  FTimer->SetEnabled(true);
}

// The repeat lives as long as the grid holds this button's press. A release the grid takes
// elsewhere (outside the data area, or on a sub-cell the point has left) forgets the press
// without telling the button; the value must not go on stepping by itself after that.
bool TCellButtonVd::GridHoldsPress() {
  TInCellPlaceBoxVd* pressed = AxisBar()->Grid()->MouseDownInCellPlaceBox();
  return pressed != nullptr && pressed->Control() == this;
}

void TCellButtonVd::StopRepeat() {
  if (FTimer == nullptr || !FTimer->Enabled() || FWaitingForRepress) return;
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
}

void TCellButtonVd::InCellCancelMode(TInCellPlaceBoxVd*) {
  StopRepeat();
  FUpDownButtonNum = 0;
}

void TCellButtonVd::TimerEvent(rtl::TObject*) {
  if (!GridHoldsPress()) {
    StopRepeat();
    FUpDownButtonNum = 0;
    return;
  }
  if (FTimer->Interval() == static_cast<rtl::Cardinal>(kCellButtonFirstRepeat)) StartTimer(kCellButtonNextRepeat);
  StepValue();
  if (!CellButtonIsUpDown(Style())) {
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer(nullptr);
  }
}

void TCellButtonVd::StartRepressGuard(TInCellPlaceBoxVd* PlaceBox) {
  if (!FTimer) {
    FTimer.reset(rtl::Create<ui::TTimer>(nullptr));
    FTimer->SetEnabled(false);
  }
  if (FTimer->Enabled()) return;
  FWaitingForRepress = true;
  FPressedPlaceBox = PlaceBox;
  FTimer->SetOnTimer([this](rtl::TObject* Sender) { RepressGuardTimer(Sender); });
  FTimer->SetInterval(static_cast<rtl::Cardinal>(kCellButtonRepressGuard));
  FTimer->SetEnabled(true);
}

void TCellButtonVd::RepressGuardTimer(rtl::TObject*) {
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
  FWaitingForRepress = false;
}

void TCellButtonVd::DoDownUpAction() {
  TCustomDBAxisGridVd* grid = AxisBar()->Grid();
  // The buffer maps only visible cells: a current cell scrolled out of view would take
  // another cell's box, so it is brought into view and the buffer rebuilt first.
  grid->ScrollCellInView(grid->CurCell(), true, true);
  if (grid->CellPlaceBoxVisibleList() != nullptr) grid->CellPlaceBoxVisibleList()->Invalidate();
  TInCellPlaceBoxVd* cellBox = grid->GetCellPlaceBox(grid->Col(), grid->Row());
  TInCellPlaceBoxVd* box = cellBox != nullptr ? cellBox->FindChildBoxByControl(this) : nullptr;
  if (box == nullptr) return;
  InCellMouseDown(grid->Col(), grid->Row(), 0, 0, ui::TShiftState{}, ui::mbLeft, box);
  InCellMouseUp(grid->Col(), grid->Row(), 0, 0, ui::TShiftState{}, ui::mbLeft, box);
}

}  // namespace vd
