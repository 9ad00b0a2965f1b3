#pragma once
// What the data grid fills for one cell it paints or measures: the axis grid's cell
// parameters, under the data grid's own class so that its hooks name it.

#include "grids/axis/col_cell_params.h"

namespace vd {

class TColCellParamsVd : public TAxisColCellParamsVd {
  RTL_CLASS(TColCellParamsVd, TAxisColCellParamsVd)
};

}  // namespace vd
