#pragma once
// The small shapes the classic frame controls and the styles share: solid spans, arrows,
// the check mark, the close cross and the size-grip pattern. Every shape is built from
// one-pixel-exact rectangles in logical coordinates, so a mirrored mapping mirrors it.

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/types.h"

namespace gfx::paint {

enum TArrowDirection { adUp, adDown, adLeft, adRight };

void FillSolid(HDC DC, const TRect& R, COLORREF Color);
// A one-pixel frame inside R.
void FrameSolid(HDC DC, const TRect& R, COLORREF Color);
// A solid triangle centred in Area: Rows rows (the tip one pixel wide), 2 x Rows - 1
// pixels across its base. Rows below 1 draw nothing.
void DrawArrow(HDC DC, const TRect& Area, TArrowDirection Direction, int Rows, COLORREF Color);
// The arrow rows that suit a button of R: a third of the part inside a two-pixel border.
int ArrowRowsFor(const TRect& R);
// The classic check mark, seven pixels square, centred in Box; pixels outside Clip are
// left out.
void DrawCheckMark(HDC DC, const TRect& Box, const TRect& Clip, COLORREF Color);
// A two-pixel-thick diagonal cross centred in Area, Size rows high and Size + 1 across.
void DrawCross(HDC DC, const TRect& Area, int Size, COLORREF Color);
// Three diagonal ridges (shadow, shadow, light) in a corner of R: the bottom-right one,
// or the left and/or top one as asked.
void DrawGripRidges(HDC DC, const TRect& R, bool Left, bool Top, COLORREF Light, COLORREF Shadow);

}  // namespace gfx::paint
