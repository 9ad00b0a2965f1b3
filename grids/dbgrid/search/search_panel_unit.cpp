#include "grids/dbgrid/search/search_panel_control.h"

#include "grids/dbgrid/search/search_panel_res.h"
#include "platform/ui/screen.h"

namespace vd {

namespace {

TPopupMenuVd* g_searchPanelOptionsMenu = nullptr;

}  // namespace

TPopupMenuVd* GetSearchPanelOptionsMenu() {
  if (g_searchPanelOptionsMenu == nullptr) g_searchPanelOptionsMenu = rtl::Create<TPopupMenuVd>(ui::Screen());
  return g_searchPanelOptionsMenu;
}

TPopupMenuVd* SearchPanelOptionsMenu() { return g_searchPanelOptionsMenu; }

void InitSearchPanelsVd() { MakeSearchPanelRes(); }

void FinalizeSearchPanelsVd() {
  FreeSearchPanelRes();
  if (TPopupMenuVd* menu = g_searchPanelOptionsMenu) {
    g_searchPanelOptionsMenu = nullptr;
    // The items belong to their panels: emptying takes them out without freeing them.
    menu->Items()->Clear();
    rtl::Free(menu);
  }
}

}  // namespace vd
