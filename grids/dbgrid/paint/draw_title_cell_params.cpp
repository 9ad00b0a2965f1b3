/*
 * Prepares the grid's title cell record for one title: InitParams ties it to a column or node, and
 * SetGridState stores the flags events only read.
 */
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TDBGridDrawTitleCellParamsVd::Construct() {
  rtl::TObject::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
}

// Text, colours and the other values an event may change are not reset here; they carry over until
// set again.
void TDBGridDrawTitleCellParamsVd::InitParams(TColumnVd* AColumn, TDBGridMultiTitleNodeVd* AMultiTitleNode) {
  FColumn = AColumn;
  FMultiTitleNode = AMultiTitleNode;
  TCustomDBGridVd* grid = AColumn != nullptr ? AColumn->Grid() : nullptr;
  if (grid != nullptr)
    FMultiTitle = grid->TitleParams()->MultiTitle();
  else
    FMultiTitle = AColumn == nullptr && AMultiTitleNode != nullptr;
}

void TDBGridDrawTitleCellParamsVd::SetGridState(bool ADown, bool AHighlight, bool AEndEllipsis) {
  FDown = ADown;
  FHighlight = AHighlight;
  FEndEllipsis = AEndEllipsis;
}

}  // namespace vd
