/*
 * Holds the one factory pointer that creation goes through; setting it again replaces the earlier
 * factory, and setting nullptr turns creation off.
 */
#include "grids/axis/popup_data_grid_box_intf.h"

namespace vd {

namespace {

TPopupDataGridBoxFactoryVd g_popupDataGridBoxFactory = nullptr;

}  // namespace

void SetPopupDataGridBoxFactoryVd(TPopupDataGridBoxFactoryVd Factory) { g_popupDataGridBoxFactory = Factory; }

TCustomPopupDataGridBoxVd* CreatePopupDataGridBoxVd(rtl::TComponent* AOwner) {
  return g_popupDataGridBoxFactory != nullptr ? g_popupDataGridBoxFactory(AOwner) : nullptr;
}

}  // namespace vd
