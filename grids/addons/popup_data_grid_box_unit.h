#pragma once
// The unit of the lookup grids and the drop-down box: its start-up hands the axis grid the
// factory of the box and registers the lookup grids' style hooks; its shut-down undoes both.
// Kept apart from the box's header, which the start-up lists need not read.

#include "platform/rtl/units.h"

namespace vd {

void InitDBLookupGridsVd();
void FinalizeDBLookupGridsVd();
inline constexpr rtl::TUnit DBLookupGridsVdUnit{"DBLookupGridsVd", &InitDBLookupGridsVd, &FinalizeDBLookupGridsVd};

}  // namespace vd
