// Reading a cell's picture out of its blob field.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

gfx::TPicture* TCustomDBAxisGridVd::LoadFieldPicture(TAxisBarVd*) { return rtl::Create<gfx::TPicture>(); }

}  // namespace vd
