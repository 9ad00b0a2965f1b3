#pragma once
// The footer band's event, declared apart from the band so that the grid, which only
// forward-declares its parts, can offer it.

#include "components/grid/grid_types.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"

namespace vd {

class TColumnVd;

// Fired last for a footer cell of Column, over what the grid drew there. Row counts the
// column footers from the first one.
using TDrawFooterCellEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Integer DataCol, rtl::Integer Row,
                                             TColumnVd* Column, const gfx::TRect& Rect, TGridDrawState State)>;

}  // namespace vd
