#pragma once
// The pixel rows of round shapes, shared by the rasteriser and the regions: a pixel
// belongs to a shape when its centre lies inside it.

#include <vector>

#include "platform/gfx/types.h"

namespace gfx {

struct TRowSpan {
  int Y = 0;
  int X1 = 0;  // first pixel
  int X2 = 0;  // one past the last pixel
};

// The rows of the rectangle R with corners rounded by an ellipse of CornerWidth x
// CornerHeight; an ellipse is the case where the corner fills the whole rectangle.
std::vector<TRowSpan> RoundRectSpans(const TRect& R, int CornerWidth, int CornerHeight);

// The rows of a polygon under ALTERNATE or WINDING, pixel centres sampled.
std::vector<TRowSpan> PolygonSpans(const TPoint* Points, int Count, int FillMode);

}  // namespace gfx
