#pragma once
// The menus every data grid shares: the indicator title's menu with its standard items, the
// cell menu and the search panel's option items. The centre's builders make each the first
// time one is asked for; the data grid unit's end frees those that were made, and the grid
// tools' end lets go of the indicator title's menu before it.

#include <array>

namespace ui {
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace vd {

struct TDBGridVdSharedMenus {
  ui::TPopupMenu* IndicatorTitleMenu = nullptr;
  std::array<ui::TMenuItem*, 6> IndicatorTitleMenuItems{};
  ui::TPopupMenu* GlobalCellPopupMenu = nullptr;
  std::array<ui::TMenuItem*, 7> SearchPanelOptionsMenuItems{};
};
TDBGridVdSharedMenus& DBGridVdSharedMenus();

// Frees the menus and items that were made, items before their menu, and empties the slots.
void FreeDBGridVdSharedMenus();

}  // namespace vd
