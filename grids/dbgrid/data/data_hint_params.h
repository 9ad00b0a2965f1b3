#pragma once
// What the data grid's hint events see: the data hint's parameter object, made for one hint
// query and freed after it, and the two event types the grid and its columns share.

#include "components/grid/grid_types.h"
#include "grids/axis/axis_grid_hints.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"

namespace vd {

class TColumnVd;

// The axis grid's data hint parameters, as the data grid's events fill them. HintPos is in
// the grid's client coordinates while the events run.
class TDBGridVdDataHintParams : public TDBAxisGridDataHintParamsVd {
  RTL_CLASS(TDBGridVdDataHintParams, TDBAxisGridDataHintParamsVd)
};

// How long to wait before a hint shows over Cell; a handler that sets Processed keeps the
// column's handler and the grid's own choice from running.
using TDBGridVdHintShowPauseEventVd =
    rtl::Event<void(rtl::TObject* Sender, const gfx::TPoint& CursorPos, const TGridCoord& Cell,
                    const gfx::TPoint& InCellCursorPos, TColumnVd* Column, int& HintPause, bool& Processed)>;

// What the data hint over Cell shows; a handler that sets Processed keeps the column's
// handler and the grid's default fill from running.
using TDBGridVdDataHintShowEventVd =
    rtl::Event<void(rtl::TObject* Sender, const gfx::TPoint& CursorPos, const TGridCoord& Cell,
                    const gfx::TPoint& InCellCursorPos, TColumnVd* Column, TDBGridVdDataHintParams* Params,
                    bool& Processed)>;

}  // namespace vd
