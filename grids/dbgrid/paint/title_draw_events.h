#pragma once
// The grid's title events, which restyle, draw or mark a column title.

#include "grids/dbgrid/columns/sort_marker.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TDBGridDrawTitleCellParamsVd;

// The title events: the first may restyle the record of a title or super title before it is
// drawn, the second may draw it itself and say so in Processed.
using TDBGridGetDrawTitleParamsEventVd = rtl::Event<void(TCustomDBGridVd* Grid, TDBGridDrawTitleCellParamsVd* Params)>;
using TDBGridDrawTitleEventVd = rtl::Event<void(TCustomDBGridVd* Grid, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                                TDBGridDrawTitleCellParamsVd* Params, bool& Processed)>;
// A column title's button look: its font, colour and sort marker may change.
using TGetBtnVdParamsEvent = rtl::Event<void(rtl::TObject* Sender, TColumnVd* Column, gfx::TFont* AFont,
                                             gfx::TColor& Background, TSortMarkerVd& SortMarker, bool IsDown)>;

}  // namespace vd
