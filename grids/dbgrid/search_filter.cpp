// TCustomDBGridVd: the search panel's filter on the dataset and the search editor mode.

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// Stored only, until the search panel acts on it.
void TCustomDBGridVd::SetSearchEditorMode(bool Value) { FSearch.SearchEditorMode = Value; }

}  // namespace vd
