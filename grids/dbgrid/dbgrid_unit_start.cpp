// The data grid unit's start and end. They make the default style and centre, the filter
// lists' shared items and the registrations the grid's classes need; those build on the
// unit's own state (dbgrid_unit.h), so its start stands in a file of its own above them all.

#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/interceptors.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "platform/gfx/style.h"
#include "platform/rtl/class_registry.h"

namespace vd {

namespace {

bool g_dbGridUnitStarted = false;

}  // namespace

void InitDBGridVd() {
  if (g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = true;

  // A styled look paints the detail window's frame and bar as it paints a scroll box's.
  gfx::TStyleManager::RegisterStyleHook(TRowDetailPanelControlVd::StaticClass(),
                                        gfx::TScrollBoxStyleHook::StaticClass());
  AddPropertyInterceptorClassVd(TColumnVd::StaticClass(), TColumnVdPropertyInterceptor::StaticClass());
  AddPropertyInterceptorClassVd(TDBGridColumnsVd::StaticClass(), TColumnsVdPropertyInterceptor::StaticClass());

  SetDefaultDBGridVdStyle(rtl::Create<TDBGridVdStyle>(nullptr));
  SetDefaultDBGridVdCenter(rtl::Create<TDBGridVdCenter>());

  MakeDBGridVdSharedObjects();
  // Streams name the grid's child by its class.
  rtl::RegisterClass(TRowDetailPanelControlVd::StaticClass());
  CreateFilterListItemsVd();
}

void FinalizeDBGridVd() {
  if (!g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = false;

  // The style takes itself out of the default when freed; cleared first all the same, so
  // nothing reaches a style half gone.
  TDBGridVdStyle* style = DefaultDBGridVdStyle();
  SetDefaultDBGridVdStyle(nullptr);
  rtl::Free(style);
  TDBGridVdCenter* center = DefaultDBGridVdCenter();
  SetDefaultDBGridVdCenter(nullptr);
  rtl::Free(center);
  // The shared objects outlive the defaults, so a grid that lets go of them finds its cell
  // parameters still there.
  FreeDBGridVdSharedObjects();
  FreeDBGridVdSharedMenus();
  FreeFilterListItemsVd();
  gfx::TStyleManager::UnRegisterStyleHook(TRowDetailPanelControlVd::StaticClass(),
                                          gfx::TScrollBoxStyleHook::StaticClass());
  SetEmptyDataInfoText({});
}

}  // namespace vd
