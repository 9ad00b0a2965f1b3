#pragma once
// DrawFrameControl: the classic (unthemed) look of the standard control parts - push
// buttons, check boxes, scroll and combo arrows, size grips and the caption close button -
// drawn from one-pixel edges and spans on the pixel grid, in the current system colours.

#include "platform/gfx/dc.h"
#include "platform/gfx/types.h"

namespace gfx {

// Types.
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;

// Caption parts.
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;

// Scroll parts.
constexpr unsigned DFCS_SCROLLUP = 0x0000;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_SCROLLLEFT = 0x0002;
constexpr unsigned DFCS_SCROLLRIGHT = 0x0003;
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr unsigned DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr unsigned DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;

// Button parts.
constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
constexpr unsigned DFCS_BUTTONPUSH = 0x0010;

// States, combined with a part.
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;
constexpr unsigned DFCS_CHECKED = 0x0400;
constexpr unsigned DFCS_HOT = 0x1000;
constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
constexpr unsigned DFCS_FLAT = 0x4000;

// Draws the part into R. With DFCS_ADJUSTRECT, R becomes the area inside the part's
// border (push buttons and scroll arrows). Answers false for a type or part it does not
// know, and draws nothing then.
bool DrawFrameControl(HDC DC, TRect& R, unsigned Type, unsigned State);
bool DrawFrameControl(HDC DC, const TRect& R, unsigned Type, unsigned State);

// The classic size grip in any corner of R: the face, and ridges in the bottom-right
// corner, or the left and/or top one as asked. DrawFrameControl draws the bottom ones.
void DrawSizeGrip(HDC DC, const TRect& R, bool Left, bool Top);

}  // namespace gfx
