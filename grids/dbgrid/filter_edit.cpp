/*
 * Finds the filter editor's grid by casting the editor's owner.
 */
#include "grids/dbgrid/filter_edit.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

TCustomDBGridVd* TInplaceFilterEditVd::Grid() const { return dynamic_cast<TCustomDBGridVd*>(Owner()); }

}  // namespace vd
