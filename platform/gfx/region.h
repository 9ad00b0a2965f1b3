#pragma once
// Regions: sets of pixels kept as horizontal bands of disjoint spans, combined with the
// classic boolean operations and used as clips. Coordinates are device pixels; a
// rectangle region covers [Left, Right) x [Top, Bottom), and a polygon region the pixels
// whose centres lie inside the polygon under its fill rule.

#include <vector>

#include "platform/gfx/gdi_object.h"
#include "platform/gfx/types.h"

namespace gfx {

// Combination modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// What a region operation answers: the kind of region it left.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Polygon fill rules.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

class TRegion : public TGdiObject {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& R);

  // The region's pixels as disjoint rectangles, top to bottom, left to right.
  std::vector<TRect> Rects() const;
  bool IsEmpty() const { return FBands.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Kind() const;
  // The smallest rectangle holding the region; all zero when empty.
  TRect Box() const;
  bool Contains(int X, int Y) const;
  // Whether any pixel of R lies in the region.
  bool Intersects(const TRect& R) const;
  void Offset(int dx, int dy);

  static TRegion Combine(const TRegion& A, const TRegion& B, int Mode);
  static TRegion Polygon(const TPoint* Points, int Count, int FillMode);

  friend bool operator==(const TRegion& A, const TRegion& B) { return A.FBands == B.FBands; }

  // One band: the rows [Top, Bottom) share the sorted disjoint spans [X1, X2).
  struct TSpan {
    int X1 = 0;
    int X2 = 0;
    friend bool operator==(const TSpan&, const TSpan&) = default;
  };
  struct TBand {
    int Top = 0;
    int Bottom = 0;
    std::vector<TSpan> Spans;
    friend bool operator==(const TBand&, const TBand&) = default;
  };
  const std::vector<TBand>& Bands() const { return FBands; }

 private:
  void Normalize();

  std::vector<TBand> FBands;
};

using HRGN = TRegion*;

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const TRect& R);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int WidthEllipse, int HeightEllipse);
// Dest becomes A <Mode> B (B is not read for RGN_COPY); Dest may be A or B.
int CombineRgn(HRGN Dest, HRGN A, HRGN B, int Mode);
bool SetRectRgn(HRGN Region, int Left, int Top, int Right, int Bottom);
bool PtInRegion(HRGN Region, int X, int Y);
bool RectInRegion(HRGN Region, const TRect& R);
int GetRgnBox(HRGN Region, TRect& Box);
int OffsetRgn(HRGN Region, int dx, int dy);
bool EqualRgn(HRGN A, HRGN B);

}  // namespace gfx
