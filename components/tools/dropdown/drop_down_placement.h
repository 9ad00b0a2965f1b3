#pragma once
// Placing a drop-down window beside the control that opens it, inside the work area of
// the nearest monitor, and telling the window on which sides it opened so it can put its
// size grip in the far corner.

#include "components/tools/dropdown/size_grip.h"
#include "platform/ui/controls.h"
#include "platform/win/messages.h"

namespace vd {

// The side message: first parameter a TSizeGripChangePosition, second 0. A placement
// sends it twice, the vertical side first.
constexpr win::UINT kDropDownSideMessage = win::WM_USER + 100;

// Horizontal alignment of the window to its control.
constexpr int kDropDownAlignLeft = 0;
constexpr int kDropDownAlignRight = 1;
constexpr int kDropDownAlignCenter = 2;

// Places the window for a control rectangle in screen coordinates: above or below it,
// its height cut to the room there when it does not fit, its width cut to the work area;
// Pos receives the window's top-left corner. The window itself is not moved.
void AlignDropDownWindowRectVd(const gfx::TRect& ControlRect, ui::TWinControl* DropDownWindow, int Align,
                               gfx::TPoint& Pos);
// The same for a control, whose rectangle is its bounds in screen coordinates.
void AlignDropDownWindowVd(ui::TControl* Control, ui::TWinControl* DropDownWindow, int Align, gfx::TPoint& Pos);
// Places a drop-down form for an anchor rectangle in screen coordinates: under it, or
// above it when the form does not fit below and there is more room above; the form is
// narrowed to the work area and moved inside it, and its height cut to what is left.
// The form gets its new bounds; answers true when it ends up under the anchor.
bool PlaceDropDownFormVd(const gfx::TRect& AnchorRect, ui::TControl* Form, int Align);
// The control's client origin on the screen with the control's width and height.
gfx::TRect ControlScreenRectVd(ui::TControl* Control);
// The corner mirrored left to right.
TSizeGripPosition MirrorSizeGripPositionVd(TSizeGripPosition Position);

}  // namespace vd
