/*
 * Keeps the single set of shared menu pointers and hands it out by reference, so callers fill and
 * read the same slots; null slots are skipped, which makes a second freeing call harmless.
 */
#include "grids/dbgrid/centre/shared_menus.h"

#include "platform/ui/menus.h"

namespace vd {

namespace {

TDBGridVdSharedMenus g_sharedMenus;

template <class T>
void FreeMenuSlot(T*& Object) {
  if (Object != nullptr) rtl::FreeAndNil(Object);
}

}  // namespace

TDBGridVdSharedMenus& DBGridVdSharedMenus() { return g_sharedMenus; }

void FreeDBGridVdSharedMenus() {
  for (ui::TMenuItem*& item : g_sharedMenus.IndicatorTitleMenuItems) FreeMenuSlot(item);
  FreeMenuSlot(g_sharedMenus.IndicatorTitleMenu);
  FreeMenuSlot(g_sharedMenus.GlobalCellPopupMenu);
  for (ui::TMenuItem*& item : g_sharedMenus.SearchPanelOptionsMenuItems) FreeMenuSlot(item);
}

}  // namespace vd
