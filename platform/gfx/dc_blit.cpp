// Block transfers: pattern fills, copies with raster operations, stretching (nearest
// pixel, so copies stay exact) and alpha blending.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/dc_raster.h"
#include "platform/gfx/region.h"

namespace gfx {

namespace {

bool UsesSource(DWORD Rop) { return (((Rop >> 2) ^ Rop) & 0x00330000) != 0; }

rtl::Cardinal Mix(rtl::Cardinal S, rtl::Cardinal D, unsigned SourceWeight, unsigned DestWeight) {
  rtl::Cardinal r = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const unsigned s = (S >> shift) & 0xFF, d = (D >> shift) & 0xFF;
    const unsigned v = std::min(255u, (s * SourceWeight + d * DestWeight + 127) / 255);
    r |= v << shift;
  }
  return r;
}

// One destination pixel and the source pixel that lands on it.
struct TBlitPixel {
  int X, Y;
  rtl::Cardinal Source;
};

}  // namespace

void TDeviceContext::PatBlt(int X, int Y, int Width, int Height, DWORD Rop) {
  BitBlt(X, Y, Width, Height, nullptr, 0, 0, Rop);
}

void TDeviceContext::BitBlt(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc,
                            DWORD Rop) {
  StretchBlt(X, Y, Width, Height, Source, XSrc, YSrc, Width, Height, Rop);
}

namespace {

// Walks the destination pixels of a transfer and finds each one's source pixel: the
// destination rectangle's corners go through the destination's mapping, the source's
// through the source's, and pixel centres are matched between the two.
template <class F>
void ForEachBlitPixel(const TDeviceContext& Dest, const TRect& DestSurface, double D0x, double D0y, double D1x,
                      double D1y, const TSurface* Source, double S0x, double S0y, double S1x, double S1y, F&& Visit) {
  for (int y = DestSurface.Top; y < DestSurface.Bottom; ++y) {
    const double ty = (y + 0.5 - D0y) / (D1y - D0y);
    const int sy = static_cast<int>(std::floor(S0y + ty * (S1y - S0y)));
    for (int x = DestSurface.Left; x < DestSurface.Right; ++x) {
      const double tx = (x + 0.5 - D0x) / (D1x - D0x);
      const int sx = static_cast<int>(std::floor(S0x + tx * (S1x - S0x)));
      if (Source != nullptr && (sx < 0 || sy < 0 || sx >= Source->Width() || sy >= Source->Height())) continue;
      Visit(x, y, sx, sy);
    }
  }
  (void)Dest;
}

// Whether the clip is one rectangle holding all of Dest, the usual case of a control
// painting into its own window: then no pixel needs its own test against the clip, and the
// copy's pixels are counted before they are gathered.
bool BlitClipHoldsRect(const TRegion& Clip, const TRect& Dest, std::vector<TBlitPixel>& Pixels) {
  if (Clip.Kind() != SIMPLEREGION) return false;
  const TRect box = Clip.Box();
  if (Dest.Left < box.Left || Dest.Top < box.Top || Dest.Right > box.Right || Dest.Bottom > box.Bottom) return false;
  Pixels.reserve(static_cast<std::size_t>(Dest.Right - Dest.Left) * static_cast<std::size_t>(Dest.Bottom - Dest.Top));
  return true;
}

}  // namespace

void TDeviceContext::StretchBlt(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc,
                                int WidthSrc, int HeightSrc, DWORD Rop) {
  Record({.Kind = dkBlit, .Rect = {X, Y, X + Width, Y + Height}, .Flags = static_cast<rtl::Integer>(Rop)});
  const bool needs_source = UsesSource(Rop);
  if (Width == 0 || Height == 0 || (needs_source && (Source == nullptr || WidthSrc == 0 || HeightSrc == 0))) return;
  // A negative extent counts pixels back from X inclusive, as the classic call does:
  // X + Width + 1 .. X.
  if (Width < 0) ++X;
  if (Height < 0) ++Y;
  if (WidthSrc < 0) ++XSrc;
  if (HeightSrc < 0) ++YSrc;
  const TMatrix m = SurfaceMatrix();
  double d0x = m.xx * X + m.xy * Y + m.x0, d0y = m.yx * X + m.yy * Y + m.y0;
  double d1x = m.xx * (X + Width) + m.xy * (Y + Height) + m.x0;
  double d1y = m.yx * (X + Width) + m.yy * (Y + Height) + m.y0;
  // A mirrored layout may keep images the right way round.
  if ((FState.Layout & LAYOUT_RTL) && (FState.Layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) std::swap(d0x, d1x);
  const TRect dest{
      static_cast<int>(std::floor(std::min(d0x, d1x) + 0.5)), static_cast<int>(std::floor(std::min(d0y, d1y) + 0.5)),
      static_cast<int>(std::floor(std::max(d0x, d1x) + 0.5)), static_cast<int>(std::floor(std::max(d0y, d1y) + 0.5))};
  double s0x = 0, s0y = 0, s1x = 1, s1y = 1;
  const TSurface* src = nullptr;
  if (needs_source) {
    const TMatrix sm = Source->SurfaceMatrix();
    s0x = sm.xx * XSrc + sm.xy * YSrc + sm.x0;
    s0y = sm.yx * XSrc + sm.yy * YSrc + sm.y0;
    s1x = sm.xx * (XSrc + WidthSrc) + sm.xy * (YSrc + HeightSrc) + sm.x0;
    s1y = sm.yx * (XSrc + WidthSrc) + sm.yy * (YSrc + HeightSrc) + sm.y0;
    src = Source->FSurface;
    src->Flush();
  }
  // The source is read in full before anything is written, so a copy within one surface
  // (scrolling) reads what was there.
  std::vector<TBlitPixel> pixels;
  const TRegion& clip = EffectiveClip();
  const bool whole = BlitClipHoldsRect(clip, dest, pixels);
  ForEachBlitPixel(*this, dest, d0x, d0y, d1x, d1y, src, s0x, s0y, s1x, s1y, [&](int x, int y, int sx, int sy) {
    if (!whole && !clip.Contains(x, y)) return;
    const rtl::Cardinal s = src != nullptr ? reinterpret_cast<const rtl::Cardinal*>(src->ScanLine(sy))[sx] : 0;
    pixels.push_back({x, y, s});
  });
  TRaster raster(*this);
  for (const TBlitPixel& p : pixels) {
    if (Rop == SRCCOPY) {
      raster.Put(p.X, p.Y, p.Source);
      continue;
    }
    COLORREF pattern = 0;
    if (!raster.BrushColor(FState.Brush, p.X, p.Y, pattern)) pattern = FState.BkColor;
    const rtl::Cardinal d = raster.Get(p.X, p.Y);
    raster.Put(p.X, p.Y, ToARGB(ApplyROP3(Rop, pattern, FromARGB(p.Source), FromARGB(d))));
  }
}

void TDeviceContext::AlphaBlend(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc,
                                int WidthSrc, int HeightSrc, BLENDFUNCTION Blend) {
  Record({.Kind = dkAlphaBlend, .Rect = {X, Y, X + Width, Y + Height}, .Flags = Blend.SourceConstantAlpha});
  if (Source == nullptr || Width <= 0 || Height <= 0 || WidthSrc <= 0 || HeightSrc <= 0) return;
  const TMatrix m = SurfaceMatrix();
  const double d0x = m.xx * X + m.xy * Y + m.x0, d0y = m.yx * X + m.yy * Y + m.y0;
  const double d1x = m.xx * (X + Width) + m.xy * (Y + Height) + m.x0;
  const double d1y = m.yx * (X + Width) + m.yy * (Y + Height) + m.y0;
  const TRect dest{
      static_cast<int>(std::floor(std::min(d0x, d1x) + 0.5)), static_cast<int>(std::floor(std::min(d0y, d1y) + 0.5)),
      static_cast<int>(std::floor(std::max(d0x, d1x) + 0.5)), static_cast<int>(std::floor(std::max(d0y, d1y) + 0.5))};
  const TMatrix sm = Source->SurfaceMatrix();
  const double s0x = sm.xx * XSrc + sm.xy * YSrc + sm.x0, s0y = sm.yx * XSrc + sm.yy * YSrc + sm.y0;
  const double s1x = sm.xx * (XSrc + WidthSrc) + sm.xy * (YSrc + HeightSrc) + sm.x0;
  const double s1y = sm.yx * (XSrc + WidthSrc) + sm.yy * (YSrc + HeightSrc) + sm.y0;
  const TSurface* src = Source->FSurface;
  src->Flush();
  std::vector<TBlitPixel> pixels;
  const TRegion& clip = EffectiveClip();
  const bool whole = BlitClipHoldsRect(clip, dest, pixels);
  ForEachBlitPixel(*this, dest, d0x, d0y, d1x, d1y, src, s0x, s0y, s1x, s1y, [&](int x, int y, int sx, int sy) {
    if (whole || clip.Contains(x, y)) pixels.push_back({x, y, reinterpret_cast<const rtl::Cardinal*>(src->ScanLine(sy))[sx]});
  });
  const unsigned constant = Blend.SourceConstantAlpha;
  const bool per_pixel = (Blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  TRaster raster(*this);
  for (const TBlitPixel& p : pixels) {
    const rtl::Cardinal d = raster.Get(p.X, p.Y);
    if (per_pixel) {
      // The source is premultiplied: scale it by the constant, then let the destination
      // show through by what remains of the source's alpha.
      const unsigned source_alpha = ((p.Source >> 24) * constant + 127) / 255;
      raster.Put(p.X, p.Y, Mix(p.Source, d, constant, 255 - source_alpha));
    } else {
      raster.Put(p.X, p.Y, Mix(p.Source, d, constant, 255 - constant));
    }
  }
}

}  // namespace gfx
