/*
 * Keeps a drawing context's state, turns logical coordinates into surface pixels and works out
 * which pixels drawing may reach. Coordinates pass through three spaces: logical, device (origin
 * at the context's own corner) and surface (device shifted by the bounds). Clips are stored in
 * device space and shifted when they are combined. A change of surface, bounds or clip must drop
 * both cached regions through ClipChanged; a mapping change need not, because neither region is
 * kept in logical units. CairoContext finally joins the clip and the transform for cairo drawing.
 */
#include "platform/gfx/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>


namespace gfx {

// The system colour is looked up on each call and put into a copy, so FData keeps its original
// colour. A context that selected the brush earlier holds the colour as it was at that moment,
// until the brush is selected again.
TBrushData TBrushObject::Data() const {
  TBrushData data = FData;
  if (FSysColorIndex >= 0) data.Color = GetSysColor(FSysColorIndex);
  return data;
}

TDeviceContext::TDeviceContext(TSurface* Surface) { SetSurface(Surface); }

TDeviceContext::~TDeviceContext() {
  if (FCairo != nullptr) cairo_destroy(FCairo);
}

void TDeviceContext::SetSurface(TSurface* Value) {
  if (FCairo != nullptr) {
    cairo_destroy(FCairo);
    FCairo = nullptr;
  }
  if (Value == nullptr) {
    if (!FOwnSurface) FOwnSurface = std::make_unique<TSurface>(1, 1);
    Value = FOwnSurface.get();
  }
  FSurface = Value;
  ClipChanged();
}

TRect TDeviceContext::Bounds() const { return SurfaceBounds(); }

TRect TDeviceContext::SurfaceBounds() const {
  // Without explicit bounds the size is read from the surface at each call, so a resized surface
  // is followed at once.
  if (!FBounds.IsEmpty()) return FBounds;
  return {0, 0, FSurface->Width(), FSurface->Height()};
}

void TDeviceContext::SetBounds(const TRect& Value) {
  FBounds = Value;
  ClipChanged();
}

void TDeviceContext::SetSystemClip(const TRegion* Region) {
  if (Region != nullptr)
    FSystemClip = *Region;
  else
    FSystemClip.reset();
  ClipChanged();
}

COLORREF TDeviceContext::SetTextColor(COLORREF Value) { return std::exchange(FState.TextColor, Value & 0xFFFFFF); }

COLORREF TDeviceContext::SetBkColor(COLORREF Value) { return std::exchange(FState.BkColor, Value & 0xFFFFFF); }

// The valid modes start at 1, so an answer of 0 can only mean the value was refused and the old
// mode kept. The other checked setters follow the same pattern.
int TDeviceContext::SetBkMode(int Value) {
  if (Value != TRANSPARENT && Value != OPAQUE) return 0;
  return std::exchange(FState.BkMode, Value);
}

int TDeviceContext::SetROP2(int Value) {
  if (Value < R2_BLACK || Value > R2_WHITE) return 0;
  return std::exchange(FState.Rop2, Value);
}

unsigned TDeviceContext::SetTextAlign(unsigned Value) { return std::exchange(FState.TextAlign, Value); }

int TDeviceContext::SetPolyFillMode(int Value) {
  if (Value != ALTERNATE && Value != WINDING) return 0;
  return std::exchange(FState.PolyFillMode, Value);
}

int TDeviceContext::SetStretchBltMode(int Value) {
  if (Value < BLACKONWHITE || Value > HALFTONE) return 0;
  return std::exchange(FState.StretchMode, Value);
}

// Copies the pen's data, so drawing does not go through the handle. A null pen clears the handle
// but leaves the previous pen data in force.
void TDeviceContext::SelectPen(HPEN Pen) {
  FState.PenHandle = Pen;
  if (Pen != nullptr) FState.Pen = Pen->Data();
}

void TDeviceContext::SelectBrush(HBRUSH Brush) {
  FState.BrushHandle = Brush;
  if (Brush != nullptr) FState.Brush = Brush->Data();
}

// --- Mapping.

TDeviceContext::TMatrix TDeviceContext::Matrix() const {
  // Built in order: world transform (advanced mode only), window-to-viewport scale and shift, then
  // the right-to-left mirror. The divisions rely on SetWindowExt refusing zero extents.
  TMatrix m;
  if (FState.GraphicsMode == GM_ADVANCED) {
    const XFORM& w = FState.World;
    m = {w.eM11, w.eM12, w.eM21, w.eM22, w.eDx, w.eDy};
  }
  double sx = 1, sy = 1;
  if (FState.MapMode == MM_ANISOTROPIC || FState.MapMode == MM_ISOTROPIC) {
    sx = static_cast<double>(FState.ViewportExt.cx) / FState.WindowExt.cx;
    sy = static_cast<double>(FState.ViewportExt.cy) / FState.WindowExt.cy;
  }
  // With window extent 100, viewport extent 200, window origin 10 and viewport origin 5, sx is 2
  // and dx is 5 - 20 = -15, so logical 10 lands on 10 * 2 - 15 = 5, the viewport origin.
  const double dx = FState.ViewportOrg.X - FState.WindowOrg.X * sx;
  const double dy = FState.ViewportOrg.Y - FState.WindowOrg.Y * sy;
  TMatrix r{m.xx * sx, m.yx * sy, m.xy * sx, m.yy * sy, m.x0 * sx + dx, m.y0 * sy + dy};
  if (FState.Layout & LAYOUT_RTL) {
    // The device's x runs from its right edge.
    const double width = SurfaceBounds().Width();
    r = {-r.xx, r.yx, -r.xy, r.yy, width - r.x0, r.y0};
  }
  return r;
}

TDeviceContext::TMatrix TDeviceContext::SurfaceMatrix() const {
  TMatrix m = Matrix();
  const TRect b = SurfaceBounds();
  m.x0 += b.Left;
  m.y0 += b.Top;
  return m;
}

namespace {

// ox is written before oy is computed from x, so the outputs must not be the same variables as the
// inputs.
void Apply(const auto& m, double x, double y, double& ox, double& oy) {
  ox = m.xx * x + m.xy * y + m.x0;
  oy = m.yx * x + m.yy * y + m.y0;
}

// Held within the int range: a device offset added to a coordinate at its end (a window
// as wide as the int range) lands beyond it.
int RoundGrid(double v) {
  // Halves round upward on both sides of zero (-1.5 gives -1, 1.5 gives 2), so shifting by a whole
  // number of pixels never changes the rounding. The clamp must precede the cast, since converting
  // an out-of-range double to int is undefined.
  return static_cast<int>(std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0));
}

}  // namespace

// Maps both corners of the unit cell and takes the smaller, because a mirrored cell extends to the
// left of its mapped origin. On a right-to-left device 100 wide, X = 0 maps to 100 and 99, giving
// pixel 99; the origin alone would give 100, outside the device. Adding 1.0 works in double, so
// the largest int does not overflow.
TPoint TDeviceContext::PixelOf(int X, int Y) const {
  const TMatrix m = SurfaceMatrix();
  double ax, ay, bx, by;
  Apply(m, X, Y, ax, ay);
  Apply(m, X + 1.0, Y + 1.0, bx, by);
  return {RoundGrid(std::min(ax, bx)), RoundGrid(std::min(ay, by))};
}

// All four corners are needed because a world transform may rotate or shear; two opposite corners
// would then miss part of the bounding box.
TRect TDeviceContext::LogicalToSurface(const TRect& R) const {
  const TMatrix m = SurfaceMatrix();
  double xs[4], ys[4];
  Apply(m, R.Left, R.Top, xs[0], ys[0]);
  Apply(m, R.Right, R.Top, xs[1], ys[1]);
  Apply(m, R.Left, R.Bottom, xs[2], ys[2]);
  Apply(m, R.Right, R.Bottom, xs[3], ys[3]);
  return {RoundGrid(*std::min_element(xs, xs + 4)), RoundGrid(*std::min_element(ys, ys + 4)),
          RoundGrid(*std::max_element(xs, xs + 4)), RoundGrid(*std::max_element(ys, ys + 4))};
}

bool TDeviceContext::MirroredX() const { return Matrix().xx < 0; }

int TDeviceContext::SetMapMode(int Mode) {
  if (Mode < MM_TEXT || Mode > MM_ANISOTROPIC) return 0;
  const int old = std::exchange(FState.MapMode, Mode);
  // Resetting the extents means a later switch to a scalable mode starts at a scale of 1. The
  // origins are kept.
  if (Mode != MM_ISOTROPIC && Mode != MM_ANISOTROPIC) {
    FState.WindowExt = {1, 1};
    FState.ViewportExt = {1, 1};
  }
  return old;
}

void TDeviceContext::SetWindowOrg(TPoint Value) { FState.WindowOrg = Value; }

// Outside the two scalable modes the call reports success but stores nothing, so the extents must
// be set after the map mode.
bool TDeviceContext::SetWindowExt(TSize Value) {
  if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC) return true;
  if (Value.cx == 0 || Value.cy == 0) return false;
  FState.WindowExt = Value;
  return true;
}

void TDeviceContext::SetViewportOrg(TPoint Value) { FState.ViewportOrg = Value; }

bool TDeviceContext::SetViewportExt(TSize Value) {
  if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC) return true;
  if (Value.cx == 0 || Value.cy == 0) return false;
  FState.ViewportExt = Value;
  return true;
}

DWORD TDeviceContext::SetLayout(DWORD Value) { return std::exchange(FState.Layout, Value); }

int TDeviceContext::SetGraphicsMode(int Mode) {
  if (Mode != GM_COMPATIBLE && Mode != GM_ADVANCED) return 0;
  // Leaving the advanced mode needs the identity, as the classic call insists.
  if (Mode == GM_COMPATIBLE && HasWorldTransform()) return 0;
  return std::exchange(FState.GraphicsMode, Mode);
}

// Refused outside the advanced mode, where Matrix would ignore the transform anyway.
bool TDeviceContext::SetWorldTransform(const XFORM& Value) {
  if (FState.GraphicsMode != GM_ADVANCED) return false;
  FState.World = Value;
  return true;
}

bool TDeviceContext::ModifyWorldTransform(const XFORM* Value, int Mode) {
  if (FState.GraphicsMode != GM_ADVANCED) return false;
  if (Mode == MWT_IDENTITY) {
    FState.World = XFORM{};
    return true;
  }
  if (Value == nullptr || (Mode != MWT_LEFTMULTIPLY && Mode != MWT_RIGHTMULTIPLY)) return false;
  // Row-vector convention: a point goes through A then B as p * A * B.
  auto multiply = [](const XFORM& a, const XFORM& b) {
    return XFORM{a.eM11 * b.eM11 + a.eM12 * b.eM21,       a.eM11 * b.eM12 + a.eM12 * b.eM22,
                 a.eM21 * b.eM11 + a.eM22 * b.eM21,       a.eM21 * b.eM12 + a.eM22 * b.eM22,
                 a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx, a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy};
  };
  // Left multiply applies Value before the existing transform, right multiply after it. With World
  // scaling by 2 and Value shifting by 10, x = 1 becomes (1 + 10) * 2 = 22 on the left and 1 * 2 +
  // 10 = 12 on the right.
  FState.World = Mode == MWT_LEFTMULTIPLY ? multiply(*Value, FState.World) : multiply(FState.World, *Value);
  return true;
}

bool TDeviceContext::HasWorldTransform() const { return !(FState.World == XFORM{}); }

TPoint TDeviceContext::LPtoDP(TPoint P) const {
  const TMatrix m = Matrix();
  double x, y;
  Apply(m, P.X, P.Y, x, y);
  return {RoundGrid(x), RoundGrid(y)};
}

TPoint TDeviceContext::DPtoLP(TPoint P) const {
  const TMatrix m = Matrix();
  const double det = m.xx * m.yy - m.xy * m.yx;
  // A zero determinant means the mapping flattens the plane and has no inverse, so the point comes
  // back unchanged.
  if (det == 0) return P;
  const double x = P.X - m.x0, y = P.Y - m.y0;
  return {RoundGrid((m.yy * x - m.xy * y) / det), RoundGrid((m.xx * y - m.yx * x) / det)};
}

// --- Clipping.

TRegion TDeviceContext::VisibleRegion() const {
  const TRect b = SurfaceBounds();
  TRegion clip(b);
  for (const std::optional<TRegion>* extra : {&FSystemClip, &FState.Clip}) {
    if (!extra->has_value()) continue;
    // The shift from device to surface space is done on a copy; the stored clip must stay in
    // device space.
    TRegion r = **extra;
    r.Offset(b.Left, b.Top);
    clip = TRegion::Combine(clip, r, RGN_AND);
  }
  return clip;
}

const TRegion& TDeviceContext::EffectiveClip() const {
  // The surface may have been resized under the context (a bitmap's new size).
  const TSize size{FSurface->Width(), FSurface->Height()};
  // The reference returned is to the cache itself, so a later recomputation changes what the
  // caller sees.
  if (FClipValid && FClipSurfaceSize == size) return FClipCache;
  FClipSurfaceSize = size;
  FClipCache = TRegion::Combine(VisibleRegion(), TRegion(TRect{0, 0, FSurface->Width(), FSurface->Height()}), RGN_AND);
  FClipValid = true;
  return FClipCache;
}

int TDeviceContext::SelectClipRgn(const TRegion* Region) { return ExtSelectClipRgn(Region, RGN_COPY); }

// Answers the kind of the resulting clip. Null is accepted only with RGN_COPY, where it removes
// the clip; with another mode the clip stays as it was and ERROR is answered.
int TDeviceContext::ExtSelectClipRgn(const TRegion* Region, int Mode) {
  if (Region == nullptr) {
    if (Mode != RGN_COPY) return ERROR;
    FState.Clip.reset();
    ClipChanged();
    return SIMPLEREGION;
  }
  if (Mode == RGN_COPY || !FState.Clip.has_value()) {
    // Without a clip the whole device is the left operand.
    const TRect b = SurfaceBounds();
    const TRegion whole(TRect{0, 0, b.Width(), b.Height()});
    FState.Clip = Mode == RGN_COPY ? *Region : TRegion::Combine(whole, *Region, Mode);
  } else {
    FState.Clip = TRegion::Combine(*FState.Clip, *Region, Mode);
  }
  ClipChanged();
  return FState.Clip->Kind();
}

int TDeviceContext::GetClipRgn(TRegion& Region) const {
  if (!FState.Clip.has_value()) return CLIP_NONE;
  Region = *FState.Clip;
  return CLIP_PRESENT;
}

namespace {

TRect Normalized(TRect R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
  return R;
}

}  // namespace

// LogicalToSurface includes the bounds offset, which must come off again because clips are in
// device space. With bounds starting at (50, 20), logical (0, 0, 10, 10) becomes (50, 20, 60, 30)
// and then (0, 0, 10, 10).
int TDeviceContext::IntersectClipRect(int Left, int Top, int Right, int Bottom) {
  TRect d = LogicalToSurface(Normalized({Left, Top, Right, Bottom}));
  const TRect b = SurfaceBounds();
  OffsetRect(d, -b.Left, -b.Top);
  const TRegion r(d);
  return ExtSelectClipRgn(&r, RGN_AND);
}

int TDeviceContext::ExcludeClipRect(int Left, int Top, int Right, int Bottom) {
  TRect d = LogicalToSurface(Normalized({Left, Top, Right, Bottom}));
  const TRect b = SurfaceBounds();
  OffsetRect(d, -b.Left, -b.Top);
  const TRegion r(d);
  return ExtSelectClipRgn(&r, RGN_DIFF);
}

int TDeviceContext::OffsetClipRgn(int dx, int dy) {
  if (!FState.Clip.has_value()) return SIMPLEREGION;
  FState.Clip->Offset(dx, dy);
  ClipChanged();
  return FState.Clip->Kind();
}

// Asked for every cell of a paint: the region is kept until the clip changes, not combined
// anew for each question.
const TRegion& TDeviceContext::CachedVisibleRegion() const {
  // The size belongs to the cache key because, with empty bounds, the region depends on the
  // surface's size and a resize does not call ClipChanged.
  const TSize size{FSurface->Width(), FSurface->Height()};
  if (FVisibleValid && FVisibleSurfaceSize == size) return FVisibleCache;
  FVisibleSurfaceSize = size;
  FVisibleCache = VisibleRegion();
  FVisibleValid = true;
  return FVisibleCache;
}

bool TDeviceContext::RectVisible(const TRect& R) const {
  return CachedVisibleRegion().Intersects(LogicalToSurface(Normalized(R)));
}

bool TDeviceContext::PtVisible(int X, int Y) const {
  const TPoint p = PixelOf(X, Y);
  return CachedVisibleRegion().Contains(p.X, p.Y);
}

// The system clip counts here, unlike in GetClipRgn. Normalizing is needed because a mirrored
// mapping returns the corners swapped.
int TDeviceContext::GetClipBox(TRect& R) const {
  const TRegion clip = VisibleRegion();
  const TRect box = clip.Box();
  const TRect b = SurfaceBounds();
  TPoint a = DPtoLP({box.Left - b.Left, box.Top - b.Top});
  TPoint c = DPtoLP({box.Right - b.Left, box.Bottom - b.Top});
  R = Normalized({a.X, a.Y, c.X, c.Y});
  return clip.Kind();
}

// --- Saved states.

int TDeviceContext::SaveDC() {
  FSaved.push_back(FState);
  return static_cast<int>(FSaved.size());
}

bool TDeviceContext::RestoreDC(int Saved) {
  const int depth = static_cast<int>(FSaved.size());
  // At depth 3, -1 gives 3 + -1 + 1 = 3, the newest state, and -3 gives 1, the oldest. Zero and
  // counts beyond the depth fall outside 1..depth and are refused.
  const int target = Saved < 0 ? depth + Saved + 1 : Saved;
  if (target < 1 || target > depth) return false;
  FState = FSaved[target - 1];
  // Drops the restored state along with those saved after it, so a saved state can be restored
  // only once.
  FSaved.resize(target - 1);
  ClipChanged();
  return true;
}

// --- cairo.

cairo_t* TDeviceContext::CairoContext() {
  // A resized surface is a new cairo surface: the old context would draw into the old one.
  if (FCairo != nullptr && cairo_get_target(FCairo) != FSurface->CairoSurface()) {
    cairo_destroy(FCairo);
    FCairo = nullptr;
  }
  if (FCairo == nullptr) {
    FCairo = cairo_create(FSurface->CairoSurface());
  } else {
    // Undoes the save made by the previous call, so exactly one save stays outstanding between
    // calls. Callers must balance their own saves and restores, or this would pop the wrong state.
    cairo_restore(FCairo);
  }
  cairo_save(FCairo);
  cairo_reset_clip(FCairo);
  // The clip rectangles are surface pixels, so they must be added under the identity matrix; the
  // logical transform is set only after clipping. With no rectangles the path is empty, and cairo
  // then clips everything away.
  cairo_identity_matrix(FCairo);
  cairo_new_path(FCairo);
  for (const TRect& r : EffectiveClip().Rects()) cairo_rectangle(FCairo, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(FCairo);
  const TMatrix m = SurfaceMatrix();
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
  cairo_set_matrix(FCairo, &cm);
  return FCairo;
}

// --- Recording and capabilities.

TDrawRecorder* TDeviceContext::Recorder() const { return FRecorder != nullptr ? FRecorder : FSurface->Recorder(); }

// With no recorder on the context or its surface, the record is simply dropped.
void TDeviceContext::Record(const TDrawRecord& Record) const {
  if (TDrawRecorder* recorder = Recorder()) recorder->Record(Record);
}

// The sizes are those of the context's bounds, not of the whole surface. Colour answers follow the
// palette device switch, and an unknown index answers 0.
int TDeviceContext::GetDeviceCaps(int Index) const {
  const bool palette = PaletteDevice();
  switch (Index) {
    case HORZRES:
      return SurfaceBounds().Width();
    case VERTRES:
      return SurfaceBounds().Height();
    case BITSPIXEL:
      return palette ? 8 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return palette ? 20 : -1;
    case RASTERCAPS:
      return palette ? RC_PALETTE : 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case SIZEPALETTE:
      return palette ? 256 : 0;
    default:
      return 0;
  }
}

}  // namespace gfx
