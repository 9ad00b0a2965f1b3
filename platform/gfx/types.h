#pragma once
// Points, sizes and rectangles in the classic integer form, with the classic rectangle
// helpers. A rectangle covers [Left, Right) x [Top, Bottom): Right and Bottom are the
// first column and row outside it.

#include "platform/rtl/int_range.h"
#include "platform/rtl/types.h"

namespace gfx {

// A point in pixels.
struct TPoint {
  rtl::Integer X = 0;
  rtl::Integer Y = 0;

  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A width and a height in pixels.
struct TSize {
  rtl::Integer cx = 0;
  rtl::Integer cy = 0;

  constexpr rtl::Integer Width() const { return cx; }
  constexpr rtl::Integer Height() const { return cy; }
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// A coordinate worked out in 64 bits, held within the Integer range: sizes a program may
// set to anything then give the nearest rectangle there is rather than wrap around.
constexpr rtl::Integer ClampCoord(rtl::Int64 Value) { return rtl::ClampToInteger(Value); }

// A rectangle in pixels: Left and Top inside it, Right and Bottom just outside.
struct TRect {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Right = 0;
  rtl::Integer Bottom = 0;

  constexpr rtl::Integer Width() const { return ClampCoord(rtl::Int64{Right} - Left); }
  constexpr rtl::Integer Height() const { return ClampCoord(rtl::Int64{Bottom} - Top); }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Transformation matrix of the advanced graphics mode: x' = x*eM11 + y*eM21 + eDx,
// y' = x*eM12 + y*eM22 + eDy.
struct XFORM {
  float eM11 = 1;
  float eM12 = 0;
  float eM21 = 0;
  float eM22 = 1;
  float eDx = 0;
  float eDy = 0;

  friend constexpr bool operator==(const XFORM&, const XFORM&) = default;
};

constexpr TPoint Point(rtl::Integer X, rtl::Integer Y) { return {X, Y}; }
constexpr TRect Rect(rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom) {
  return {Left, Top, Right, Bottom};
}
constexpr TRect Rect(TPoint TopLeft, TPoint BottomRight) {
  return {TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}
constexpr TRect Bounds(rtl::Integer Left, rtl::Integer Top, rtl::Integer Width, rtl::Integer Height) {
  return {Left, Top, ClampCoord(rtl::Int64{Left} + Width), ClampCoord(rtl::Int64{Top} + Height)};
}
constexpr TSize Size(rtl::Integer cx, rtl::Integer cy) { return {cx, cy}; }

// The classic helpers answer whether they produced a non-empty result where the classic
// ones do. Moved and grown edges stop at the ends of the Integer range.
bool SetRect(TRect& R, rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom);
bool SetRectEmpty(TRect& R);
bool CopyRect(TRect& Dest, const TRect& Source);
bool InflateRect(TRect& R, rtl::Integer dx, rtl::Integer dy);
bool OffsetRect(TRect& R, rtl::Integer dx, rtl::Integer dy);
// Dest is the common part of A and B, or all zeros when they do not overlap.
bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B);
// Dest is the smallest rectangle holding both; an empty rectangle does not count.
bool UnionRect(TRect& Dest, const TRect& A, const TRect& B);
// Dest is A less B when B covers a whole side of A, else A.
bool SubtractRect(TRect& Dest, const TRect& A, const TRect& B);
bool IsRectEmpty(const TRect& R);
bool EqualRect(const TRect& A, const TRect& B);
// Whether P lies in [Left, Right) x [Top, Bottom).
bool PtInRect(const TRect& R, const TPoint& P);
// The centre of R: (Left + Right) / 2, (Top + Bottom) / 2 in integer division.
TPoint CenterPoint(const TRect& R);

}  // namespace gfx
