#include "grids/axis/axis_grid_unit.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/grid_centre.h"
#include "platform/rtl/class_registry.h"

namespace vd {

namespace {

// A stored set of bars names these classes.
const rtl::TClass* const kAxisGridStreamClasses[] = {TColumnsWrapper::StaticClass(), TAxisBarVd::StaticClass(),
                                                     TAxisBarVisibleEditButtonVd::StaticClass(),
                                                     TCellButtonVd::StaticClass()};

}  // namespace

void InitDBAxisGridsVd() {
  for (const rtl::TClass* cls : kAxisGridStreamClasses) rtl::RegisterClass(cls);
  InitGridCentreVd();
}

void FinalizeDBAxisGridsVd() {
  FinalizeGridCentreVd();
  for (const rtl::TClass* cls : kAxisGridStreamClasses) rtl::UnRegisterClass(cls);
}

}  // namespace vd
