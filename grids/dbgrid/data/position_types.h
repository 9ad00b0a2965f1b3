#pragma once
// What the data grid's position and row services share with their users: when the in-cell
// edit buttons show, and the hook that hands the indicator title a menu.

#include "platform/rtl/event.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace ui {
class TPopupMenu;
}

namespace vd {

class TCustomDBGridVd;

// Limits on where the in-cell edit buttons show; none set shows them in every cell.
enum TEditButtonsShowOptionVd {
  sebShowOnlyForCurCellVd,
  sebShowOnlyForCurRowVd,
  sebShowOnlyWhenGridActiveVd,
  sebShowOnlyWhenDataEditingVd
};
RTL_ENUM_INFO(TEditButtonsShowOptionVd, sebShowOnlyForCurCellVd, sebShowOnlyForCurRowVd, sebShowOnlyWhenGridActiveVd,
              sebShowOnlyWhenDataEditingVd)
using TEditButtonsShowOptionsVd = rtl::Set<TEditButtonsShowOptionVd>;

// The menu the indicator title drops; the handler may make one or replace the one given.
// The grid's hook and the centre's are of this one type, so one handler serves both.
using TDBGridVdBuildIndicatorTitleMenu = rtl::Event<void(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu)>;

}  // namespace vd
