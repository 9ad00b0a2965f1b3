#pragma once
// Clipping a canvas for the length of a drawing and giving the old clip back.

#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"

namespace vd {

// Intersects the clip with Rect; answers the clip as it was, nullptr when there was none.
gfx::HRGN IntersectCanvasClipRectVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect);
// Selects Region back (nullptr removes clipping) and deletes it.
void RestoreCanvasClipRgnVd(gfx::TCanvas* Canvas, gfx::HRGN Region);

// The clip as it is now, nullptr when there is none; the caller deletes it.
gfx::HRGN SaveClipRgnVd(gfx::HDC DC);
void RestoreClipRgnVd(gfx::HDC DC, gfx::HRGN Region);
// Replaces the clip by Rect mapped to device coordinates and inset by one pixel, and
// answers the clip as it was.
gfx::HRGN ClipToDeviceRectInsetVd(gfx::HDC DC, const gfx::TRect& Rect);

}  // namespace vd
