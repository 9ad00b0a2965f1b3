/*
 * Represents a region as bands from top to bottom, each holding spans from left to right, and does
 * set operations on them. Bands and spans include their first coordinate and exclude their last.
 * Combine cuts both operands at all their edges, decides each piece on its own and lets Normalize
 * join what belongs together. The HRGN functions at the end wrap this for callers that hold
 * pointers: they check for null and many answer the kind of the resulting region.
 */
#include "platform/gfx/region.h"

#include <algorithm>
#include <climits>

#include "platform/gfx/shape_spans.h"

namespace gfx {

namespace {

using TSpans = std::vector<TRegion::TSpan>;

// Decides for one point whether it belongs to the result. RGN_DIFF is A without B, so the order of
// the operands matters there.
bool Apply(int Mode, bool InA, bool InB) {
  switch (Mode) {
    case RGN_AND:
      return InA && InB;
    case RGN_OR:
      return InA || InB;
    case RGN_XOR:
      return InA != InB;
    case RGN_DIFF:
      return InA && !InB;
    default:
      return InA;
  }
}

// Finds the first span that ends after X and checks that it has begun. With spans 2-5 and 8-10, X
// = 5 finds 8-10, which starts later, so 5 is outside. The binary search needs the spans sorted
// and not overlapping.
bool Covers(const TSpans& Spans, int X) {
  auto it = std::upper_bound(Spans.begin(), Spans.end(), X, [](int x, const TRegion::TSpan& s) { return x < s.X2; });
  return it != Spans.end() && it->X1 <= X;
}

// Between two neighbouring edges nothing changes, so testing the left edge decides the whole
// piece. For 0-10 RGN_DIFF 4-6 the edges are 0, 4, 6, 10; the middle piece drops out and 0-4 and
// 6-10 remain.
TSpans CombineSpans(const TSpans& A, const TSpans& B, int Mode) {
  std::vector<int> xs;
  xs.reserve((A.size() + B.size()) * 2);
  for (const auto& s : A) xs.insert(xs.end(), {s.X1, s.X2});
  for (const auto& s : B) xs.insert(xs.end(), {s.X1, s.X2});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  TSpans out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!Apply(Mode, Covers(A, xs[i]), Covers(B, xs[i]))) continue;
    // Touching pieces are joined so that equal sets give equal span lists, which Normalize relies
    // on when it compares bands.
    if (!out.empty() && out.back().X2 == xs[i])
      out.back().X2 = xs[i + 1];
    else
      out.push_back({xs[i], xs[i + 1]});
  }
  return out;
}

// The same search as in Covers, but by rows; null means that Y lies outside the bands or in a gap
// between them.
const TSpans* SpansAt(const std::vector<TRegion::TBand>& Bands, int Y) {
  auto it =
      std::upper_bound(Bands.begin(), Bands.end(), Y, [](int y, const TRegion::TBand& b) { return y < b.Bottom; });
  if (it == Bands.end() || it->Top > Y) return nullptr;
  return &it->Spans;
}

}  // namespace

// An empty rectangle adds no band, so no region holds a band without area from here.
TRegion::TRegion(const TRect& R) {
  if (!R.IsEmpty()) FBands.push_back({R.Top, R.Bottom, {{R.Left, R.Right}}});
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  for (const TBand& band : FBands)
    for (const TSpan& span : band.Spans) rects.push_back({span.X1, band.Top, span.X2, band.Bottom});
  return rects;
}

// Counts on merged bands: a rectangle left split into two bands would pass for complex and miss
// the short cuts in Combine.
int TRegion::Kind() const {
  if (FBands.empty()) return NULLREGION;
  return FBands.size() == 1 && FBands[0].Spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The order of the bands gives top and bottom directly, but left and right need a look at every
// band. Each band must have at least one span, which Normalize sees to.
TRect TRegion::Box() const {
  if (FBands.empty()) return {};
  TRect box{INT_MAX, FBands.front().Top, INT_MIN, FBands.back().Bottom};
  for (const TBand& band : FBands) {
    box.Left = std::min(box.Left, band.Spans.front().X1);
    box.Right = std::max(box.Right, band.Spans.back().X2);
  }
  return box;
}

bool TRegion::Contains(int X, int Y) const {
  const TSpans* spans = SpansAt(FBands, Y);
  return spans != nullptr && Covers(*spans, X);
}

// Sharing only an edge is no intersection: a band that starts at 10 does not meet a rectangle
// whose Bottom is 10.
bool TRegion::Intersects(const TRect& R) const {
  if (R.IsEmpty()) return false;
  for (const TBand& band : FBands) {
    if (band.Bottom <= R.Top || band.Top >= R.Bottom) continue;
    for (const TSpan& span : band.Spans)
      if (span.X1 < R.Right && span.X2 > R.Left) return true;
  }
  return false;
}

// Edges moved past the ends of the int range stop there; what that squeezes to nothing goes.
void TRegion::Offset(int dx, int dy) {
  for (TBand& band : FBands) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped.
    band.Top = ClampCoord(rtl::Int64{band.Top} + dy);
    band.Bottom = ClampCoord(rtl::Int64{band.Bottom} + dy);
    for (TSpan& span : band.Spans) {
      span.X1 = ClampCoord(rtl::Int64{span.X1} + dx);
      span.X2 = ClampCoord(rtl::Int64{span.X2} + dx);
    }
    std::erase_if(band.Spans, [](const TSpan& Span) { return Span.X2 <= Span.X1; });
  }
  // Drops the bands that were flattened or lost all their spans, and joins neighbours that have
  // become equal.
  Normalize();
}

// Restores the stored form: no empty bands, and no two touching bands with the same spans. Rows
// 0-5 and 5-9 that both hold the span 0-10 become one band 0-9. Bands must already be in order,
// since each is compared only with the last one kept.
void TRegion::Normalize() {
  std::vector<TBand> out;
  for (TBand& band : FBands) {
    if (band.Spans.empty() || band.Bottom <= band.Top) continue;
    if (!out.empty() && out.back().Bottom == band.Top && out.back().Spans == band.Spans) {
      out.back().Bottom = band.Bottom;
    } else {
      out.push_back(std::move(band));
    }
  }
  FBands = std::move(out);
}

namespace {

// Equal rectangles hold each other.
bool Holds(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

}  // namespace

TRegion TRegion::Combine(const TRegion& A, const TRegion& B, int Mode) {
  if (Mode == RGN_COPY) return A;
  // Clips are combined for every drawing call (a window's clip with its surface, a
  // control's with its parent's), nearly always an empty operand or a rectangle with
  // something inside it: those need no walk over the bands.
  if (B.IsEmpty()) return Mode == RGN_AND ? TRegion() : A;
  // B has something in it here, so OR and XOR give B, while AND and DIFF have nothing to take
  // from.
  if (A.IsEmpty()) return Mode == RGN_OR || Mode == RGN_XOR ? B : TRegion();
  if (Mode == RGN_AND) {
    const bool a_simple = A.Kind() == SIMPLEREGION, b_simple = B.Kind() == SIMPLEREGION;
    // Only the holding region must be a rectangle. The other may have any shape, since its box
    // lying inside means that all of it does.
    if (a_simple && Holds(A.Box(), B.Box())) return B;
    if (b_simple && Holds(B.Box(), A.Box())) return A;
    if (a_simple && b_simple) {
      // Rectangles that do not overlap give crossed or equal edges here, and the constructor is
      // left to turn those into an empty region.
      const TRect a = A.Box(), b = B.Box();
      return TRegion(TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                           std::min(a.Bottom, b.Bottom)});
    }
  }
  // A key's move invalidates a cell at a time, each beside or below the last: two
  // rectangles whose union is one rectangle (one holding the other, or touching or
  // overlapping along a whole shared side) give it without the walk over bands and spans.
  if (Mode == RGN_OR && A.Kind() == SIMPLEREGION && B.Kind() == SIMPLEREGION) {
    const TRect a = A.Box(), b = B.Box();
    if (Holds(a, b)) return A;
    if (Holds(b, a)) return B;
    // The comparisons include equality, so 0-10 beside 10-20 joins to 0-20, while 0-10 and 11-20
    // leave a gap and go on to the full walk.
    const bool sideBySide = a.Top == b.Top && a.Bottom == b.Bottom && a.Left <= b.Right && b.Left <= a.Right;
    const bool stacked = a.Left == b.Left && a.Right == b.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
    if (sideBySide || stacked)
      return TRegion(TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                           std::max(a.Bottom, b.Bottom)});
  }
  // Cuts the height at every band edge of both operands. Rows 0-10 and 5-15 give the strips 0-5,
  // 5-10 and 10-15, and within a strip each operand has one fixed set of spans.
  std::vector<int> ys;
  for (const TBand& b : A.FBands) ys.insert(ys.end(), {b.Top, b.Bottom});
  for (const TBand& b : B.FBands) ys.insert(ys.end(), {b.Top, b.Bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  static const TSpans kNone;
  TRegion result;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const TSpans* a = SpansAt(A.FBands, ys[i]);
    const TSpans* b = SpansAt(B.FBands, ys[i]);
    // The strip lies in a gap of both operands, and no mode that gets this far makes something out
    // of nothing.
    if (a == nullptr && b == nullptr) continue;
    TSpans spans = CombineSpans(a ? *a : kNone, b ? *b : kNone, Mode);
    if (!spans.empty()) result.FBands.push_back({ys[i], ys[i + 1], std::move(spans)});
  }
  // Neighbouring strips often end up with the same spans, since the cuts come from both operands.
  result.Normalize();
  return result;
}

namespace {

// Turns spans of single pixel rows into a region. The spans of one row are united first and the
// row is then added to the result; as both steps are unions, overlapping spans do no harm.
TRegion FromRows(const std::vector<TRowSpan>& Rows) {
  TRegion result;
  size_t i = 0;
  while (i < Rows.size()) {
    const int y = Rows[i].Y;
    TRegion row;
    for (; i < Rows.size() && Rows[i].Y == y; ++i)
      row = TRegion::Combine(row, TRegion(TRect{Rows[i].X1, y, Rows[i].X2, y + 1}), RGN_OR);
    result = TRegion::Combine(result, row, RGN_OR);
  }
  return result;
}

}  // namespace

TRegion TRegion::Polygon(const TPoint* Points, int Count, int FillMode) {
  return FromRows(PolygonSpans(Points, Count, FillMode));
}

// Corners may come in any order, as they are sorted here. The region is allocated with new and
// belongs to the caller.
HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom) {
  return new TRegion(TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)});
}

HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
  return new TRegion(TRegion::Polygon(Points, Count, FillMode));
}

// A corner ellipse as large as the whole box leaves no straight sides, so the round rectangle
// becomes an ellipse.
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom) {
  return CreateRoundRectRgn(Left, Top, Right, Bottom, Right - Left, Bottom - Top);
}

HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int WidthEllipse, int HeightEllipse) {
  const TRect r{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
  return new TRegion(FromRows(RoundRectSpans(r, WidthEllipse, HeightEllipse)));
}

// B may be null only for RGN_COPY, which does not read it. Dest may be the same region as A or B,
// because the result is complete before it is assigned.
int CombineRgn(HRGN Dest, HRGN A, HRGN B, int Mode) {
  if (Dest == nullptr || A == nullptr || Mode < RGN_AND || Mode > RGN_COPY) return ERROR;
  if (Mode != RGN_COPY && B == nullptr) return ERROR;
  *Dest = Mode == RGN_COPY ? TRegion(*A) : TRegion::Combine(*A, *B, Mode);
  return Dest->Kind();
}

// Replaces the contents and keeps the region object, so handles to it stay valid.
bool SetRectRgn(HRGN Region, int Left, int Top, int Right, int Bottom) {
  if (Region == nullptr) return false;
  *Region = TRegion(TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)});
  return true;
}

bool PtInRegion(HRGN Region, int X, int Y) { return Region != nullptr && Region->Contains(X, Y); }

bool RectInRegion(HRGN Region, const TRect& R) { return Region != nullptr && Region->Intersects(R); }

// Box keeps its old value when Region is null.
int GetRgnBox(HRGN Region, TRect& Box) {
  if (Region == nullptr) return ERROR;
  Box = Region->Box();
  return Region->Kind();
}

int OffsetRgn(HRGN Region, int dx, int dy) {
  if (Region == nullptr) return ERROR;
  // The kind has to be asked after the move, since clamping at the ends of the coordinate range
  // can simplify or empty the region.
  Region->Offset(dx, dy);
  return Region->Kind();
}

// Two null handles do not count as equal.
bool EqualRgn(HRGN A, HRGN B) { return A != nullptr && B != nullptr && *A == *B; }

}  // namespace gfx
