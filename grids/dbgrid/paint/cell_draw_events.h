#pragma once
// The events the data grid fires while it paints a data cell: the owner may change the cell's
// font and background, paint the cell itself in place of the default drawing, or paint over
// what the default drawing left.

#include "components/grid/grid_types.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "platform/db/fields.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"

namespace vd {

class TCustomDBGridVd;
class TColumnVd;

// Before a data cell is painted: its font and background may change.
using TGetCellVdParamsEvent = rtl::Event<void(rtl::TObject* Sender, TColumnVd* Column, gfx::TFont* AFont,
                                              gfx::TColor& Background, TGridDrawState State)>;
// The whole painting of a data cell; Processed set keeps the default drawing from running.
// Params is the grid's one record, valid only while this cell paints.
using TDBGridVdAdvDrawColumnDataEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                    const gfx::TRect& ARect, TColCellParamsVd* Params, bool& Processed)>;
// Whether the row being painted has a detail panel.
using TDBGridVdCheckRowHaveDetailPanelEvent = rtl::Event<void(TCustomDBGridVd* Sender, bool& RowHaveDetailPanel)>;
// After the default drawing, for columns in their default state.
using TDrawDataCellEvent =
    rtl::Event<void(rtl::TObject* Sender, const gfx::TRect& Rect, db::TField* Field, TGridDrawState State)>;
// After the default drawing, for every column.
using TDrawColumnVdCellEvent = rtl::Event<void(rtl::TObject* Sender, const gfx::TRect& Rect, rtl::Integer DataCol,
                                               TColumnVd* Column, TGridDrawState State)>;

}  // namespace vd
