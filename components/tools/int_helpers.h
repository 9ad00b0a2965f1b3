#pragma once
// Small integer and point routines of the tool unit.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/types.h"

namespace vd {

constexpr int IfThenIntVd(bool Flag, int A, int B) { return Flag ? A : B; }
inline void SwapIntegersVd(int& A, int& B) { std::swap(A, B); }
// The right and bottom edges are outside.
constexpr bool PointInRectVd(const gfx::TRect& Rect, const gfx::TPoint& Point) {
  return Rect.Left <= Point.X && Point.X < Rect.Right && Rect.Top <= Point.Y && Point.Y < Rect.Bottom;
}
constexpr int MaxIntValueVd(int A, int B) { return std::max(A, B); }
constexpr int MinIntValueVd(int A, int B) { return std::min(A, B); }
inline gfx::TPoint ScalePointInRectVd(const gfx::TRect& Rect, const gfx::TPoint& Point, double Factor) {
  return {Rect.Left + static_cast<int>(std::trunc((Point.X - Rect.Left) * Factor)),
          Rect.Top + static_cast<int>(std::trunc((Point.Y - Rect.Top) * Factor))};
}

}  // namespace vd
