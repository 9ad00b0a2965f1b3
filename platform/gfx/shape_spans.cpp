/*
 * Turns a rounded rectangle or a polygon into half-open pixel spans, working row by row along the
 * centre line y + 0.5. Both functions return their spans from top to bottom and leave out rows in
 * which no pixel centre is covered. They keep no state between calls.
 */
#include "platform/gfx/shape_spans.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/region.h"

namespace gfx {

std::vector<TRowSpan> RoundRectSpans(const TRect& R, int CornerWidth, int CornerHeight) {
  std::vector<TRowSpan> rows;
  if (R.IsEmpty()) return rows;
  const double rx = std::min(std::abs(CornerWidth), R.Width()) / 2.0;
  const double ry = std::min(std::abs(CornerHeight), R.Height()) / 2.0;
  for (int y = R.Top; y < R.Bottom; ++y) {
    const double yc = y + 0.5;
    double inset = 0;
    if (rx > 0 && ry > 0) {
      double dy = 0;
      if (yc < R.Top + ry)
        dy = (R.Top + ry - yc) / ry;
      else if (yc > R.Bottom - ry)
        dy = (yc - (R.Bottom - ry)) / ry;
      if (dy >= 1) continue;
      inset = rx - rx * std::sqrt(1 - dy * dy);
    }
    // Pixel x is inside when its centre is beyond the curve: x + 0.5 > Left + inset.
    const int x1 = static_cast<int>(std::floor(R.Left + inset - 0.5)) + 1;
    // The right edge mirrors the left, which keeps the row symmetric. For a 10 x 10 circle at the
    // origin, row 0 has dy 0.9 and inset about 2.82, so x1 is 3 and x2 is 7.
    const int x2 = R.Right - (x1 - R.Left);
    if (x2 > x1) rows.push_back({y, x1, x2});
  }
  return rows;
}

std::vector<TRowSpan> PolygonSpans(const TPoint* Points, int Count, int FillMode) {
  std::vector<TRowSpan> rows;
  if (Points == nullptr || Count < 3) return rows;
  int top = Points[0].Y, bottom = Points[0].Y;
  for (int i = 1; i < Count; ++i) {
    top = std::min(top, Points[i].Y);
    bottom = std::max(bottom, Points[i].Y);
  }
  std::vector<std::pair<double, int>> crossings;
  for (int y = top; y < bottom; ++y) {
    const double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < Count; ++i) {
      const TPoint a = Points[i];
      const TPoint b = Points[(i + 1) % Count];
      // A level edge never crosses a centre line, and would make the slope below divide by zero.
      if (a.Y == b.Y) continue;
      const bool down = b.Y > a.Y;
      const double y0 = down ? a.Y : b.Y;
      const double y1 = down ? b.Y : a.Y;
      if (yc < y0 || yc >= y1) continue;
      const double x = a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y);
      crossings.emplace_back(x, down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      if (FillMode == WINDING)
        winding += crossings[i].second;
      else
        winding ^= 1;
      if (winding == 0) continue;
      // Pixels whose centres lie in [xa, xb).
      const int x1 = static_cast<int>(std::ceil(crossings[i].first - 0.5));
      const int x2 = static_cast<int>(std::ceil(crossings[i + 1].first - 0.5));
      if (x2 > x1) {
        // Under WINDING, crossings at 1, 3, 5, 7 with directions 1, 1, -1, -1 give [1, 3), [3, 5),
        // [5, 7), joined here into [1, 7); ALTERNATE leaves [1, 3) and [5, 7).
        if (!rows.empty() && rows.back().Y == y && rows.back().X2 >= x1)
          rows.back().X2 = std::max(rows.back().X2, x2);
        else
          rows.push_back({y, x1, x2});
      }
    }
  }
  return rows;
}

}  // namespace gfx
