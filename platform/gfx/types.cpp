/*
 * Integer rectangle arithmetic behind the helpers declared in the header. Set, copy, inflate and
 * offset cannot fail and return true; intersect, union and subtract return whether the result has
 * any area. Those three finish reading their inputs before writing Dest, so Dest may be the same
 * object as A or B.
 */
#include "platform/gfx/types.h"

#include <algorithm>

namespace gfx {

bool SetRect(TRect& R, rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom) {
  R = {Left, Top, Right, Bottom};
  return true;
}

bool SetRectEmpty(TRect& R) {
  R = {};
  return true;
}

bool CopyRect(TRect& Dest, const TRect& Source) {
  Dest = Source;
  return true;
}

bool InflateRect(TRect& R, rtl::Integer dx, rtl::Integer dy) {
  // Widening to 64 bits comes before the arithmetic, so it cannot overflow. A negative dx or dy
  // shrinks the rectangle and may cross its edges: Left 0 and Right 10 with dx -6 become 6 and 4,
  // which IsEmpty reports as empty.
  R.Left = ClampCoord(rtl::Int64{R.Left} - dx);
  R.Top = ClampCoord(rtl::Int64{R.Top} - dy);
  R.Right = ClampCoord(rtl::Int64{R.Right} + dx);
  R.Bottom = ClampCoord(rtl::Int64{R.Bottom} + dy);
  return true;
}

bool OffsetRect(TRect& R, rtl::Integer dx, rtl::Integer dy) {
  // Each edge is clamped separately, so a rectangle pushed against the end of the range loses
  // width or height.
  R.Left = ClampCoord(rtl::Int64{R.Left} + dx);
  R.Top = ClampCoord(rtl::Int64{R.Top} + dy);
  R.Right = ClampCoord(rtl::Int64{R.Right} + dx);
  R.Bottom = ClampCoord(rtl::Int64{R.Bottom} + dy);
  return true;
}

bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (r.IsEmpty()) {
    Dest = {};
    return false;
  }
  Dest = r;
  return true;
}

bool UnionRect(TRect& Dest, const TRect& A, const TRect& B) {
  if (A.IsEmpty()) {
    Dest = B.IsEmpty() ? TRect{} : B;
  } else if (B.IsEmpty()) {
    Dest = A;
  } else {
    Dest = {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
  }
  return !Dest.IsEmpty();
}

bool SubtractRect(TRect& Dest, const TRect& A, const TRect& B) {
  TRect r = A;
  TRect common;
  if (IntersectRect(common, A, B)) {
    const bool full_width = common.Left == A.Left && common.Right == A.Right;
    const bool full_height = common.Top == A.Top && common.Bottom == A.Bottom;
    // A strip is cut only where the remainder is still one rectangle: {0, 0, 10, 10} less {0, 0,
    // 10, 4} leaves {0, 4, 10, 10}. A corner, hole or middle band matches no branch and leaves A
    // whole. When B covers A, this first branch moves Top to Bottom, and the empty test below
    // zeroes Dest.
    if (full_width && common.Top == A.Top)
      r.Top = common.Bottom;
    else if (full_width && common.Bottom == A.Bottom)
      r.Bottom = common.Top;
    else if (full_height && common.Left == A.Left)
      r.Left = common.Right;
    else if (full_height && common.Right == A.Right)
      r.Right = common.Left;
  }
  if (r.IsEmpty()) {
    Dest = {};
    return false;
  }
  Dest = r;
  return true;
}

bool IsRectEmpty(const TRect& R) { return R.IsEmpty(); }

bool EqualRect(const TRect& A, const TRect& B) { return A == B; }

bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

TPoint CenterPoint(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

}  // namespace gfx
