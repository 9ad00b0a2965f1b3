// Lines, rectangles, round shapes, polygons, pixels, focus rectangles and gradients,
// rasterised on the pixel grid.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/dc_raster.h"
#include "platform/gfx/shape_spans.h"

namespace gfx {

namespace {

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Dash patterns of one-pixel pens, in pixels: on, off, on, off...
struct TDashPattern {
  int Count;
  int Lengths[6];
};

const TDashPattern* DashPattern(int Style) {
  static constexpr TDashPattern kDash{2, {18, 6}};
  static constexpr TDashPattern kDot{2, {3, 3}};
  static constexpr TDashPattern kDashDot{4, {9, 6, 3, 6}};
  static constexpr TDashPattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}};
  static constexpr TDashPattern kAlternate{2, {1, 1}};
  switch (Style) {
    case PS_DASH:
      return &kDash;
    case PS_DOT:
      return &kDot;
    case PS_DASHDOT:
      return &kDashDot;
    case PS_DASHDOTDOT:
      return &kDashDotDot;
    case PS_ALTERNATE:
      return &kAlternate;
    default:
      return nullptr;
  }
}

int DashPeriod(const TDashPattern& Pattern) {
  int total = 0;
  for (int i = 0; i < Pattern.Count; ++i) total += Pattern.Lengths[i];
  return total;
}

bool DashOn(const TDashPattern& Pattern, rtl::Int64 Position) {
  int p = static_cast<int>(Position % DashPeriod(Pattern));
  for (int i = 0; i < Pattern.Count; ++i) {
    if (p < Pattern.Lengths[i]) return i % 2 == 0;
    p -= Pattern.Lengths[i];
  }
  return true;
}

// A surface pixel or rectangle in 64 bits: a line's ends, scaled or offset, may lie past
// the int range, and so may the pixels a wide pen puts around them.
struct TPixel64 {
  rtl::Int64 X = 0;
  rtl::Int64 Y = 0;
};

struct TBox64 {
  rtl::Int64 Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(rtl::Int64 X, rtl::Int64 Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

// Calls Visit(x, y, step) for the pixels of the integer line walk (Bresenham) from A to B,
// B excluded, step counting from A; only the steps whose coordinate along the longer axis
// lies within Window are visited. Every step moves one pixel along the longer axis and, on
// the shorter one, reaches k * minor / major rounded half up, so the walk starts at the
// window's edge with the pixels it would have reached step by step: a line of 2^31 pixels
// costs what its part in the window costs, and nothing overflows.
template <class F>
void WalkLine(TPixel64 A, TPixel64 B, const TBox64& Window, F&& Visit) {
  using UInt64 = rtl::UInt64;
  const UInt64 a = A.X < B.X ? UInt64(B.X) - UInt64(A.X) : UInt64(A.X) - UInt64(B.X);
  const UInt64 b = A.Y < B.Y ? UInt64(B.Y) - UInt64(A.Y) : UInt64(A.Y) - UInt64(B.Y);
  const rtl::Int64 sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  const bool xMajor = a >= b;
  const UInt64 major = xMajor ? a : b, minor = xMajor ? b : a;
  if (major == 0) return;
  const rtl::Int64 start = xMajor ? A.X : A.Y, step = xMajor ? sx : sy;
  const rtl::Int64 lo = xMajor ? Window.Left : Window.Top, hi = (xMajor ? Window.Right : Window.Bottom) - 1;
  if (hi < lo) return;
  // Step k lies at start + step * k along the longer axis.
  rtl::Int64 first = step > 0 ? lo - start : start - hi;
  rtl::Int64 last = step > 0 ? hi - start : start - lo;
  if (last < 0 || first >= static_cast<rtl::Int64>(major)) return;
  first = std::max<rtl::Int64>(first, 0);
  last = std::min(last, static_cast<rtl::Int64>(major - 1));
  // q and r: k * minor = q * major + r, kept as k grows (minor <= major, so r wraps once).
  const unsigned __int128 product = static_cast<unsigned __int128>(first) * minor;
  UInt64 q = static_cast<UInt64>(product / major), r = static_cast<UInt64>(product % major);
  for (rtl::Int64 k = first; k <= last; ++k) {
    const UInt64 advance = q + (r >= major - r ? 1 : 0);
    const rtl::Int64 along = start + step * k;
    if (xMajor)
      Visit(along, A.Y + sy * static_cast<rtl::Int64>(advance), k);
    else
      Visit(A.X + sx * static_cast<rtl::Int64>(advance), along, k);
    r += minor;
    if (r >= major) {
      r -= major;
      ++q;
    }
  }
}

TRect ShapeNormalized(TRect R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
  return R;
}

COLORREF Lerp(COLORREF A, COLORREF B, int I, int N) {
  if (N <= 0) return A;
  COLORREF r = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((A >> shift) & 0xFF), b = static_cast<int>((B >> shift) & 0xFF);
    r |= static_cast<COLORREF>(a + (b - a) * I / N) << shift;
  }
  return r;
}

bool& LineSpansSwitch() {
  static bool on = true;
  return on;
}

bool LineSpans() { return LineSpansSwitch(); }

}  // namespace

void SetLineSpansForTests(bool On) { LineSpansSwitch() = On; }

void TDeviceContext::LinePath(const TPoint* Points, int Count, bool Closed) {
  const TPenData& pen = FState.Pen;
  if (pen.Style == PS_NULL || Points == nullptr || Count < 2) return;
  // The pixels as PixelOf finds them, in 64 bits, held far inside the 64-bit range.
  const TMatrix m = SurfaceMatrix();
  const auto grid = [](double v) {
    constexpr double kFar = 4611686018427387904.0;  // 2^62
    return static_cast<rtl::Int64>(std::clamp(std::floor(v + 0.5), -kFar, kFar));
  };
  std::vector<TPixel64> pixels(Count);
  for (int i = 0; i < Count; ++i) {
    const double x = Points[i].X, y = Points[i].Y;
    const double ax = m.xx * x + m.xy * y + m.x0, ay = m.yx * x + m.yy * y + m.y0;
    const double bx = m.xx * (x + 1) + m.xy * (y + 1) + m.x0, by = m.yx * (x + 1) + m.yy * (y + 1) + m.y0;
    pixels[i] = {grid(std::min(ax, bx)), grid(std::min(ay, by))};
  }
  TRaster raster(*this);
  const int width = std::max(pen.Width, 1);
  const TDashPattern* dash = width == 1 ? DashPattern(pen.Style) : nullptr;
  const TRect clipBox = EffectiveClip().Box();
  const TBox64 clip{clipBox.Left, clipBox.Top, clipBox.Right, clipBox.Bottom};
  // A wide pen reaches its width around each pixel: the walk looks that far past the clip.
  const TBox64 window{clip.Left - width, clip.Top - width, clip.Right + width, clip.Bottom + width};
  // The dash position of a segment's first pixel: the pixels of the path before it, within
  // one period of the pattern.
  const int period = dash != nullptr ? DashPeriod(*dash) : 1;
  rtl::Int64 position = 0;
  auto plot = [&](rtl::Int64 x, rtl::Int64 y, rtl::Int64 step) {
    COLORREF c = pen.Color;
    if (dash != nullptr && !DashOn(*dash, position + step)) {
      if (FState.BkMode != OPAQUE) return;
      c = FState.BkColor;
    }
    const int from = -(width / 2);
    for (int j = from; j < from + width; ++j)
      for (int i = from; i < from + width; ++i)
        if (clip.Contains(x + i, y + j)) raster.Plot(static_cast<int>(x + i), static_cast<int>(y + j), c, FState.Rop2);
  };
  // A one-pixel solid pen along a row or a column (grid lines, frames, the common case)
  // takes the clip's spans whole: the walk's pixels without a clip test for each.
  const bool spans = LineSpans() && width == 1 && dash == nullptr;
  // The walk's pixels from Lo to Hi, Hi excluded, cut to the clip's box.
  const auto clipped = [](rtl::Int64 Lo, rtl::Int64 Hi, rtl::Int64 BoxLo, rtl::Int64 BoxHi) {
    return std::pair<int, int>{static_cast<int>(std::clamp(Lo, BoxLo, BoxHi)),
                               static_cast<int>(std::clamp(Hi, BoxLo, BoxHi))};
  };
  auto segment = [&](TPixel64 A, TPixel64 B) {
    if (spans && A.Y == B.Y) {
      // The walk leaves B out, whichever way it runs.
      const auto [x1, x2] =
          A.X < B.X ? clipped(A.X, B.X, clip.Left, clip.Right) : clipped(B.X + 1, A.X + 1, clip.Left, clip.Right);
      if (A.Y >= clip.Top && A.Y < clip.Bottom) raster.PlotRow(static_cast<int>(A.Y), x1, x2, pen.Color, FState.Rop2);
    } else if (spans && A.X == B.X) {
      const auto [y1, y2] =
          A.Y < B.Y ? clipped(A.Y, B.Y, clip.Top, clip.Bottom) : clipped(B.Y + 1, A.Y + 1, clip.Top, clip.Bottom);
      if (A.X >= clip.Left && A.X < clip.Right)
        raster.PlotColumn(static_cast<int>(A.X), y1, y2, pen.Color, FState.Rop2);
    } else {
      WalkLine(A, B, window, plot);
    }
    const rtl::Int64 steps = std::max(A.X < B.X ? B.X - A.X : A.X - B.X, A.Y < B.Y ? B.Y - A.Y : A.Y - B.Y);
    position = (position + steps % period) % period;
  };
  for (int i = 0; i + 1 < Count; ++i) segment(pixels[i], pixels[i + 1]);
  if (Closed) segment(pixels[Count - 1], pixels[0]);
}

void TDeviceContext::MoveTo(int X, int Y) { FState.PenPos = {X, Y}; }

void TDeviceContext::LineTo(int X, int Y) {
  const TPoint points[2] = {FState.PenPos, {X, Y}};
  LinePath(points, 2, false);
  FState.PenPos = {X, Y};
  Record({.Kind = dkLine, .Points = {points[0], points[1]}, .Color = FState.Pen.Color, .Flags = LineFlags()});
}

void TDeviceContext::Polyline(const TPoint* Points, int Count) {
  if (Points == nullptr || Count < 2) return;
  LinePath(Points, Count, false);
  Record({.Kind = dkLine,
          .Points = std::vector<TPoint>(Points, Points + Count),
          .Color = FState.Pen.Color,
          .Flags = LineFlags()});
}

void TDeviceContext::PolyPolyline(const TPoint* Points, const DWORD* Counts, int Lines) {
  if (Points == nullptr || Counts == nullptr) return;
  for (int i = 0; i < Lines; ++i) {
    Polyline(Points, static_cast<int>(Counts[i]));
    Points += Counts[i];
  }
}

void TDeviceContext::Polygon(const TPoint* Points, int Count) {
  if (Points == nullptr || Count < 2) return;
  std::vector<TPoint> pixels(Count);
  for (int i = 0; i < Count; ++i) pixels[i] = PixelOf(Points[i].X, Points[i].Y);
  {
    TRaster raster(*this);
    for (const TRowSpan& row : PolygonSpans(pixels.data(), Count, FState.PolyFillMode))
      raster.BrushSpan(FState.Brush, row.Y, row.X1, row.X2, FState.Rop2);
  }
  LinePath(Points, Count, true);
  Record({.Kind = dkPolygon,
          .Points = std::vector<TPoint>(Points, Points + Count),
          .Color = FState.Pen.Color,
          .BackColor = FState.Brush.Color});
}

void TDeviceContext::FillLogicalRect(const TRect& R, COLORREF Color) {
  if (R.IsEmpty()) return;
  TRaster raster(*this);
  TBrushData solid;
  solid.Color = Color & 0xFFFFFF;
  raster.BrushRect(solid, LogicalToSurface(R), R2_COPYPEN);
}

void TDeviceContext::FillRect(const TRect& R) { FillRect(R, FState.Brush); }

void TDeviceContext::FillRect(const TRect& R, const TBrushData& Brush) {
  Record({.Kind = dkFill, .Rect = R, .Color = Brush.Color});
  if (R.IsEmpty()) return;
  TRaster raster(*this);
  raster.BrushRect(Brush, LogicalToSurface(R), R2_COPYPEN);
}

void TDeviceContext::FrameRect(const TRect& R, const TBrushData& Brush) {
  Record({.Kind = dkFrame, .Rect = R, .Color = Brush.Color});
  if (R.IsEmpty()) return;
  const TRect d = LogicalToSurface(R);
  TRaster raster(*this);
  raster.BrushSpan(Brush, d.Top, d.Left, d.Right, R2_COPYPEN);
  if (d.Height() > 1) raster.BrushSpan(Brush, d.Bottom - 1, d.Left, d.Right, R2_COPYPEN);
  for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
    raster.BrushSpan(Brush, y, d.Left, d.Left + 1, R2_COPYPEN);
    if (d.Width() > 1) raster.BrushSpan(Brush, y, d.Right - 1, d.Right, R2_COPYPEN);
  }
}

void TDeviceContext::Rectangle(int Left, int Top, int Right, int Bottom) {
  const TRect r = ShapeNormalized({Left, Top, Right, Bottom});
  Record({.Kind = dkRectangle, .Rect = r, .Color = FState.Pen.Color, .BackColor = FState.Brush.Color});
  if (r.IsEmpty()) return;
  const TRect d = LogicalToSurface(r);
  if (FState.Pen.Style == PS_NULL) {
    TRaster raster(*this);
    raster.BrushRect(FState.Brush, {d.Left, d.Top, d.Right - 1, d.Bottom - 1}, FState.Rop2);
    return;
  }
  {
    TRaster raster(*this);
    raster.BrushRect(FState.Brush, {d.Left + 1, d.Top + 1, d.Right - 1, d.Bottom - 1}, FState.Rop2);
  }
  if (r.Width() == 1 || r.Height() == 1) {
    // A one-pixel-thin outline is a line that includes its end.
    TRaster raster(*this);
    for (int y = d.Top; y < d.Bottom; ++y)
      for (int x = d.Left; x < d.Right; ++x) raster.Plot(x, y, FState.Pen.Color, FState.Rop2);
    return;
  }
  const TPoint corners[4] = {
      {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
  LinePath(corners, 4, true);
}

void TDeviceContext::RoundRect(int Left, int Top, int Right, int Bottom, int Width, int Height) {
  const TRect r = ShapeNormalized({Left, Top, Right, Bottom});
  Record({.Kind = dkRectangle, .Rect = r, .Color = FState.Pen.Color, .BackColor = FState.Brush.Color});
  if (r.IsEmpty()) return;
  TRect d = LogicalToSurface(r);
  const double sx = std::abs(static_cast<double>(d.Width()) / r.Width());
  const double sy = std::abs(static_cast<double>(d.Height()) / r.Height());
  const bool pen = FState.Pen.Style != PS_NULL;
  if (!pen) {
    --d.Right;
    --d.Bottom;
  }
  const std::vector<TRowSpan> rows =
      RoundRectSpans(d, static_cast<int>(Width * sx + 0.5), static_cast<int>(Height * sy + 0.5));
  TRaster raster(*this);
  auto inside = [&](int x, int y) {
    const int i = y - d.Top;
    if (i < 0 || i >= d.Height()) return false;
    for (const TRowSpan& row : rows)
      if (row.Y == y) return x >= row.X1 && x < row.X2;
    return false;
  };
  for (const TRowSpan& row : rows) {
    if (!pen) {
      raster.BrushSpan(FState.Brush, row.Y, row.X1, row.X2, FState.Rop2);
      continue;
    }
    for (int x = row.X1; x < row.X2; ++x) {
      const bool edge =
          !inside(x - 1, row.Y) || !inside(x + 1, row.Y) || !inside(x, row.Y - 1) || !inside(x, row.Y + 1);
      if (edge)
        raster.Plot(x, row.Y, FState.Pen.Color, FState.Rop2);
      else
        raster.BrushSpan(FState.Brush, row.Y, x, x + 1, FState.Rop2);
    }
  }
}

void TDeviceContext::Ellipse(int Left, int Top, int Right, int Bottom) {
  const TRect r = ShapeNormalized({Left, Top, Right, Bottom});
  RoundRect(r.Left, r.Top, r.Right, r.Bottom, r.Width(), r.Height());
}

void TDeviceContext::DrawFocusRect(const TRect& R) {
  Record({.Kind = dkFocusRect, .Rect = R});
  if (R.IsEmpty()) return;
  const TRect d = LogicalToSurface(R);
  const TRect b = SurfaceBounds();
  TRaster raster(*this);
  auto invert = [&](int x, int y) {
    if (((x - b.Left) + (y - b.Top)) % 2 != 0) return;
    raster.Put(x, y, raster.Get(x, y) ^ 0x00FFFFFF);
  };
  for (int x = d.Left; x < d.Right; ++x) {
    invert(x, d.Top);
    if (d.Height() > 1) invert(x, d.Bottom - 1);
  }
  for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
    invert(d.Left, y);
    if (d.Width() > 1) invert(d.Right - 1, y);
  }
}

COLORREF TDeviceContext::GetPixel(int X, int Y) const {
  const TPoint p = PixelOf(X, Y);
  if (!EffectiveClip().Contains(p.X, p.Y)) return CLR_INVALID;
  return FSurface->Pixel(p.X, p.Y);
}

COLORREF TDeviceContext::SetPixel(int X, int Y, COLORREF Color) {
  Record({.Kind = dkPixel, .Points = {{X, Y}}, .Color = Color & 0xFFFFFF});
  const TPoint p = PixelOf(X, Y);
  TRaster raster(*this);
  if (!raster.Visible(p.X, p.Y)) return CLR_INVALID;
  const COLORREF c = NearestDeviceColor(Color);
  raster.Put(p.X, p.Y, ToARGB(c));
  return c;
}

void TDeviceContext::GradientFill(const TRect& R, COLORREF Start, COLORREF End, bool Vertical) {
  Record({.Kind = dkGradient,
          .Rect = R,
          .Color = Start & 0xFFFFFF,
          .BackColor = End & 0xFFFFFF,
          .Flags = Vertical ? 1 : 0});
  if (R.IsEmpty()) return;
  const int n = Vertical ? R.Height() : R.Width();
  for (int i = 0; i < n; ++i) {
    const COLORREF c = Lerp(Start & 0xFFFFFF, End & 0xFFFFFF, i, n - 1);
    if (Vertical)
      FillLogicalRect({R.Left, R.Top + i, R.Right, R.Top + i + 1}, c);
    else
      FillLogicalRect({R.Left + i, R.Top, R.Left + i + 1, R.Bottom}, c);
  }
}

}  // namespace gfx
