#pragma once
// What the menu files share: the items by command, and the popup menu loop the items
// tell about their changes.

#include "platform/ui/menus.h"

namespace ui::menu_internal {

// The item with that command, null when there is none (any more).
TMenuItem* ItemByCommand(int Command);

// Shows the visible sub-items of Root at a screen point and runs the menu until the
// user chose or dismissed it; answers the chosen item (null when dismissed).
TMenuItem* TrackPopupMenu(TMenu* Menu, TMenuItem* Root, TPoint Screen, TPopupAlignment Alignment);

// An item shown in the open menu changed (repaint, new layout) or is going away (out
// of the menu's lists; an open sub-menu of it closes).
void ItemChanged(TMenuItem* Item);
void ItemDestroying(TMenuItem* Item);

}  // namespace ui::menu_internal
