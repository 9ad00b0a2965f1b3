#pragma once
// The menu items the data grid puts into its menus. Each carries what its click needs; an
// item copied into another menu loses those references, and its click then does nothing.

#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

// An item of the visible-columns list: its column.
class TColumnVdMenuItem : public TMenuItemVd {
  RTL_CLASS(TColumnVdMenuItem, TMenuItemVd)
 public:
  explicit TColumnVdMenuItem(rtl::TComponent* AOwner) : TMenuItemVd(AOwner) {}
  [[nodiscard]] TColumnVd* ColumnVd() const { return FColumnVd; }
  void SetColumnVd(TColumnVd* Value) { FColumnVd = Value; }

 private:
  TColumnVd* FColumnVd = nullptr;
};

// An item acting on a grid, with an object of the menu that made it.
class TDBGridVdMenuItem : public TMenuItemVd {
  RTL_CLASS(TDBGridVdMenuItem, TMenuItemVd)
 public:
  explicit TDBGridVdMenuItem(rtl::TComponent* AOwner) : TMenuItemVd(AOwner) {}
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  void SetGrid(TCustomDBGridVd* Value) { FGrid = Value; }
  [[nodiscard]] rtl::TObject* TagObject() const { return FTagObject; }
  void SetTagObject(rtl::TObject* Value) { FTagObject = Value; }

 private:
  TCustomDBGridVd* FGrid = nullptr;
  rtl::TObject* FTagObject = nullptr;
};

// An item of the indicator title's menu, or of a group footer's aggregate menu.
class TDBGridVdIndicatorTitleMenuItemVd : public TDBGridVdMenuItem {
  RTL_CLASS(TDBGridVdIndicatorTitleMenuItemVd, TDBGridVdMenuItem)
 public:
  explicit TDBGridVdIndicatorTitleMenuItemVd(rtl::TComponent* AOwner) : TDBGridVdMenuItem(AOwner) {}
  [[nodiscard]] TDBGridVdStyleIndicatorTitleMenuVd TitleMenu() const { return FTitleMenu; }
  void SetTitleMenu(TDBGridVdStyleIndicatorTitleMenuVd Value) { FTitleMenu = Value; }

 private:
  TDBGridVdStyleIndicatorTitleMenuVd FTitleMenu = itmVisibleColumnsVd;
};

// Copies what a menu item shows and does, its click handler and its drawing handlers among
// it, from Source to Dest: the way an item of the framework's own class, which refuses
// Assign, is copied into another menu. The owner, the sub-items and the Tag stay Dest's.
void CopyMenuItemPropertiesVd(ui::TMenuItem* Dest, ui::TMenuItem* Source);

// Appends a separator line owned by Menu, unless its last item already is one: the steps
// that build a menu each set their items apart from what stands before them, and one line
// between two groups is what a user should see.
void AddMenuLineVd(ui::TPopupMenu* Menu);

}  // namespace vd
