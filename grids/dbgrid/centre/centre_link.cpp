#include "components/tools/input_routines.h"
#include "grids/dbgrid/creation_steps.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/ui/menus.h"

namespace vd {

void TCustomDBGridVd::TCreationStepsVd::AttachCenter() { G.SetCenter(DefaultDBGridVdCenter()); }

void TCustomDBGridVd::TCreationStepsVd::DetachCenter() { G.SetCenter(nullptr); }

void TCustomDBGridVd::SetCenter(TDBGridVdCenter* Value) {
  if (FCenter == Value) return;
  if (FCenter != nullptr) FCenter->RemoveChangeNotification(this);
  FCenter = Value;
  if (FCenter != nullptr) FCenter->AddChangeNotification(this);
}

TDBGridVdCenter* TCustomDBGridVd::CenterOrDefault() const {
  // A freed centre leaves its grids with none; they go on with the default one rather than
  // call through nil, and do nothing once that is gone too.
  return FCenter != nullptr ? FCenter : DefaultDBGridVdCenter();
}

void TCustomDBGridVd::IndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                              rtl::Integer X, rtl::Integer Y) {
  bool processed = false;
  CallHandler(FCentreLink->OnIndicatorTitleMouseDown, this, Cell, Button, Shift, X, Y, processed);
  if (!processed) DefaultIndicatorTitleMouseDown(Cell, Button, Shift, X, Y);
}

// The menu drops from the cell's bottom left. The press that opened it ended in the menu, so
// a click the user made in the grid meanwhile belongs to the menu too and is dropped.
void TCustomDBGridVd::DefaultIndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState,
                                                     rtl::Integer X, rtl::Integer Y) {
  if (Button != ui::mbLeft) return;
  TDBGridVdIndicatorTitle* title = IndicatorTitle();
  if (title->TitleButton()) {
    title->SetDown(true);
    SetPressed(true);
    InvalidateCell(Cell.X, Cell.Y);
    ui::TPopupMenu* menu = nullptr;
    BuildIndicatorTitleMenu(menu);
    // A menu nobody owns is the grid's to free, also when it has no items to show.
    rtl::ScopeExit freeMenu([menu] {
      if (menu != nullptr && menu->Owner() == nullptr) rtl::Free(menu);
    });
    if (menu != nullptr && menu->Items()->Count() > 0) {
      rtl::ScopeExit release([this, title, Cell] {
        title->SetDown(false);
        SetPressed(false);
        InvalidateCell(Cell.X, Cell.Y);
        ConsumePendingClientClickVd(this);
      });
      const gfx::TRect rect = CellRect(Cell.X, Cell.Y);
      const gfx::TPoint at = ClientToScreen(gfx::TPoint{rect.Left, rect.Bottom});
      menu->SetPopupComponent(this);
      menu->Popup(at.X, at.Y);
    } else if (MouseCapture()) {
      PressState().State = dgsTitleDown;
      SetTracking(true);
      PressState().PressedCol = Cell.X;
      TrackTitleButton(X, Y);
    } else {
      // No tracking will end the press: the button would stay pressed.
      title->SetDown(false);
      SetPressed(false);
      InvalidateCell(Cell.X, Cell.Y);
    }
    return;
  }
  if (!Options().Contains(dgMultiSelect) || !DataLink()->Active()) return;
  const TDBGridVdAllowedSelections allowed = AllowedSelections();
  if (!allowed.Contains(gstRecordBookmarks) && !allowed.Contains(gstAll)) return;
  TDBGridVdSelection* selection = SelectionVd();
  if (selection->SelectionType() != gstNon)
    selection->Clear();
  else if (allowed.Contains(gstAll))
    selection->SelectAll();
  else
    selection->Rows()->SelectAll();
}

const TGridVdCellMouseEvent& TCustomDBGridVd::OnIndicatorTitleMouseDown() const {
  return FCentreLink->OnIndicatorTitleMouseDown;
}

void TCustomDBGridVd::SetOnIndicatorTitleMouseDown(TGridVdCellMouseEvent Value) {
  FCentreLink->OnIndicatorTitleMouseDown = std::move(Value);
}

}  // namespace vd
