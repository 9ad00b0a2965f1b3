/*
 * Keeps a process-wide registry of popup menus: each menu enters it in its constructor and leaves
 * it in Destroy. Both steps skip a null list, so a menu made before CreatePopupListVd stays
 * unlisted. The list holds plain pointers and owns no menu.
 */
#include "components/tools/windows/popup_menus.h"

#include <algorithm>

namespace vd {

namespace {

TPopupListVd* g_popupList = nullptr;

}  // namespace

void TPopupListVd::Remove(TPopupMenuVd* Menu) { std::erase(FMenus, Menu); }

bool TPopupListVd::Contains(const TPopupMenuVd* Menu) const {
  return std::find(FMenus.begin(), FMenus.end(), Menu) != FMenus.end();
}

TPopupListVd* PopupListVd() { return g_popupList; }

void CreatePopupListVd() {
  if (g_popupList == nullptr) g_popupList = new TPopupListVd;
}

void FreePopupListVd() {
  delete g_popupList;
  g_popupList = nullptr;
}

TPopupMenuVd::TPopupMenuVd(rtl::TComponent* AOwner) : ui::TPopupMenu(AOwner) {
  if (g_popupList != nullptr) g_popupList->Add(this);
}

void TPopupMenuVd::Destroy() {
  if (g_popupList != nullptr) g_popupList->Remove(this);
  ui::TPopupMenu::Destroy();
}

}  // namespace vd
