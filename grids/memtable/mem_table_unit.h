#pragma once
// The in-memory table's unit: at start it registers the classes a streamed table names,
// so that reading one can make them by class name.

#include "platform/rtl/units.h"

namespace vd {

void InitMemTableDataVd();
void FinalizeMemTableDataVd();
inline constexpr rtl::TUnit MemTableDataVdUnit{"MemTableDataVd", &InitMemTableDataVd, &FinalizeMemTableDataVd};

}  // namespace vd
