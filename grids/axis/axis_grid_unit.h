#pragma once
// The axis grid's unit: at start it registers the classes a stored set of bars names, so
// that reading a bar stream can make them, and sets up the grid centre and the data grids'
// cursors (grid_centre.h).

#include "platform/rtl/units.h"

namespace vd {

void InitDBAxisGridsVd();
void FinalizeDBAxisGridsVd();
inline constexpr rtl::TUnit DBAxisGridsVdUnit{"DBAxisGridsVd", &InitDBAxisGridsVd, &FinalizeDBAxisGridsVd};

}  // namespace vd
