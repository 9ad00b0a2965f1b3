#pragma once
// A multi-level title as rows of nodes, for the exports that reproduce it cell by cell.

#include <vector>

#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/columns/multi_title.h"

namespace vd {

class TCustomDBGridVd;

// One node per exported column; a format clears the places a merged cell covers.
using TTitleLevelVd = std::vector<TDBGridMultiTitleNodeVd*>;

// The title rows over Columns: level 0 holds each column's leaf, the last level the nodes
// just below the tree's root. Every column climbs by band heights, so a caption that spans
// two bands of its neighbour stays on the levels it covers.
std::vector<TTitleLevelVd> BuildTitleLevels(TCustomDBGridVd* Grid, TColumnsVdList* Columns);

}  // namespace vd
