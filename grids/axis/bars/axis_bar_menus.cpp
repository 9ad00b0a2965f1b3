// A bar's menus: its own popup menu, else the system menu the grid fills afresh at each
// request; and the hook of a click on a cell shown as a link.

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

ui::TPopupMenu* TAxisBarVd::GetPopupMenu() { return FMenus.FPopupMenu != nullptr ? FMenus.FPopupMenu : GetSystemPopupMenu(); }

ui::TPopupMenu* TAxisBarVd::GetSystemPopupMenu() {
  if (FMenus.FSystemPopupMenu == nullptr) FMenus.FSystemPopupMenu.reset(rtl::Create<ui::TPopupMenu>(nullptr));
  FormSystemPopupMenu(FMenus.FSystemPopupMenu.get());
  return FMenus.FSystemPopupMenu.get();
}

void TAxisBarVd::FormSystemPopupMenu(ui::TPopupMenu* APopupMenu) {
  APopupMenu->Items()->Clear();
  if (Grid() != nullptr) Grid()->FormColumnSystemPopupMenu(this, APopupMenu);
}

void TAxisBarVd::CellDataLinkClick() { CallGridHandler(Grid(), FOnCellDataLinkClick, Grid(), this); }

}  // namespace vd
