#pragma once
// The library's popup menus and menu items. An item can leave its menu open when it is
// clicked; the framework's menu runs such a click with the menu open and repaints it.

#include <vector>

#include "platform/ui/menus.h"

namespace vd {

class TMenuItemVd : public ui::TMenuItem {
  RTL_CLASS(TMenuItemVd, ui::TMenuItem)
 public:
  explicit TMenuItemVd(rtl::TComponent* AOwner) : ui::TMenuItem(AOwner) {}
  bool CloseMenuOnClick() const override { return FCloseMenuOnClick; }
  void SetCloseMenuOnClick(bool Value) { FCloseMenuOnClick = Value; }

 private:
  bool FCloseMenuOnClick = true;
};

class TPopupMenuVd;

// The process-wide list of the library's popup menus, alive from the tool unit's start to
// its end.
class TPopupListVd {
 public:
  void Add(TPopupMenuVd* Menu) { FMenus.push_back(Menu); }
  void Remove(TPopupMenuVd* Menu);
  bool Contains(const TPopupMenuVd* Menu) const;
  int Count() const { return static_cast<int>(FMenus.size()); }

 private:
  std::vector<TPopupMenuVd*> FMenus;
};

TPopupListVd* PopupListVd();
void CreatePopupListVd();
void FreePopupListVd();

// Joins the popup list while it lives.
class TPopupMenuVd : public ui::TPopupMenu {
  RTL_CLASS(TPopupMenuVd, ui::TPopupMenu)
 public:
  explicit TPopupMenuVd(rtl::TComponent* AOwner);
  void Destroy() override;
};

}  // namespace vd
