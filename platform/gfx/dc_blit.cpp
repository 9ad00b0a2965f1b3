// Block transfers: pattern fills, copies with raster operations, stretching (nearest
// pixel, so copies stay exact) and alpha blending.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/dc_raster.h"
#include "platform/gfx/region.h"

namespace gfx {

namespace {

bool UsesSource(DWORD Rop) { return (((Rop >> 2) ^ Rop) & 0x00330000) != 0; }

// A sum of weighted channels over 255, rounded to the nearest: (x + 127) / 255 without the
// division. Exact for every sum a blend of in-range channels makes (below 65,153: a
// premultiplied channel never exceeds its alpha), as the check below proves over all of them.
constexpr unsigned Div255(unsigned x) {
  const unsigned t = x + 128;
  return (t + (t >> 8)) >> 8;
}

constexpr unsigned kLargestBlendSum = 255 * 255 + 127;

constexpr bool Div255IsExact() {
  for (unsigned x = 0; x <= kLargestBlendSum; ++x)
    if (Div255(x) != (x + 127) / 255) return false;
  return true;
}
static_assert(Div255IsExact());

// Each channel mixed as (S * SourceWeight + D * DestWeight) / 255, rounded, at most 255.
// The general form, for sources whose colour exceeds their alpha (not premultiplied).
rtl::Cardinal Mix(rtl::Cardinal S, rtl::Cardinal D, unsigned SourceWeight, unsigned DestWeight) {
  rtl::Cardinal r = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const unsigned s = (S >> shift) & 0xFF, d = (D >> shift) & 0xFF;
    const unsigned v = std::min(255u, (s * SourceWeight + d * DestWeight + 127) / 255);
    r |= v << shift;
  }
  return r;
}

// A pixel's four channels in the four 16-bit lanes of a word (blue, red, green, alpha), so
// one multiplication weighs them all; a lane holds any weighted sum up to 65,535.
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;

inline std::uint64_t Spread(rtl::Cardinal P) {
  return (P & 0x00FF00FFull) | (static_cast<std::uint64_t>(P & 0xFF00FF00u) << 24);
}

inline rtl::Cardinal Gather(std::uint64_t X) {
  return static_cast<rtl::Cardinal>((X & 0x00FF00FFu) | ((X >> 24) & 0xFF00FF00u));
}

// Mix for sums no lane lets past kLargestBlendSum: Div255 in every lane at once.
inline rtl::Cardinal MixInRange(rtl::Cardinal S, rtl::Cardinal D, unsigned SourceWeight, unsigned DestWeight) {
  const std::uint64_t t = Spread(S) * SourceWeight + Spread(D) * DestWeight + 0x0080008000800080ull;
  return Gather(((t + ((t >> 8) & kLanes)) >> 8) & kLanes);
}

// A premultiplied source pixel scaled by the constant alpha Constant over D: the
// destination shows through by what remains of the source's alpha.
inline rtl::Cardinal BlendPremultiplied(rtl::Cardinal S, rtl::Cardinal D, unsigned Constant) {
  const unsigned alpha = S >> 24;
  const unsigned rest = 255 - Div255(alpha * Constant);
  // Every colour channel at most the alpha (bit 8 of each lane survives alpha + 256 - c),
  // so each sum stays within kLargestBlendSum.
  constexpr std::uint64_t kBit8 = 0x0100010001000100ull;
  const bool in_range = (((alpha * 0x0001000100010001ull + kBit8) - Spread(S)) & kBit8) == kBit8;
  return in_range ? MixInRange(S, D, Constant, rest) : Mix(S, D, Constant, rest);
}

// One run of pixels of a row under a constant alpha. The bytes are mixed as one array in
// 16-bit arithmetic (no sum exceeds 65,025 + 128 + 254), which the compiler spreads over
// vector lanes.
void BlendRunConstant(rtl::Cardinal* Target, const rtl::Cardinal* Source, int Count, unsigned Constant) {
  if (Constant == 0) return;
  const auto bytes = static_cast<std::size_t>(Count) * sizeof(rtl::Cardinal);
  if (Constant == 255) {
    std::memcpy(Target, Source, bytes);
    return;
  }
  auto* d = reinterpret_cast<std::uint8_t*>(Target);
  const auto* s = reinterpret_cast<const std::uint8_t*>(Source);
  const auto weight = static_cast<std::uint16_t>(Constant), rest = static_cast<std::uint16_t>(255 - Constant);
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto t = static_cast<std::uint16_t>(static_cast<std::uint16_t>(s[i] * weight) +
                                              static_cast<std::uint16_t>(d[i] * rest) + 128);
    d[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(t + (t >> 8)) >> 8);
  }
}

// One run of premultiplied source pixels. Transparent pixels leave the destination as it
// is and opaque ones at full strength replace it, as the mix would.
void BlendRunPremultiplied(rtl::Cardinal* Target, const rtl::Cardinal* Source, int Count, unsigned Constant) {
  for (int i = 0; i < Count; ++i) {
    const rtl::Cardinal s = Source[i];
    if (s == 0) continue;
    if (Constant == 255 && s >= 0xFF000000u)
      Target[i] = s;
    else
      Target[i] = BlendPremultiplied(s, Target[i], Constant);
  }
}

}  // namespace

void TDeviceContext::PatBlt(int X, int Y, int Width, int Height, DWORD Rop) {
  BitBlt(X, Y, Width, Height, nullptr, 0, 0, Rop);
}

void TDeviceContext::BitBlt(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc,
                            DWORD Rop) {
  StretchBlt(X, Y, Width, Height, Source, XSrc, YSrc, Width, Height, Rop);
}

namespace {

// Where a transfer's destination and source rectangles lie on their surfaces: the
// destination's corners through the destination's mapping, the source's through the
// source's. Pixel centres are matched between the two.
struct TBlitMapping {
  double D0x, D0y, D1x, D1y;
  double S0x, S0y, S1x, S1y;
};

// The source column (or row) of destination column P, its centre mapped from [D0, D1) to
// [S0, S1).
int MapPixel(int P, double D0, double D1, double S0, double S1) {
  const double t = (P + 0.5 - D0) / (D1 - D0);
  return static_cast<int>(std::floor(S0 + t * (S1 - S0)));
}

// Whether a transfer's axis is a plain move by a whole number of pixels, and by how much:
// then the source of pixel P is P + Offset, with no arithmetic in floating point.
bool WholeOffset(double D0, double D1, double S0, double S1, int& Offset) {
  if (D1 - D0 != S1 - S0) return false;
  const double offset = S0 - D0;
  if (offset != std::floor(offset) || std::fabs(offset) > 1 << 30) return false;
  Offset = static_cast<int>(offset);
  return true;
}

// Walks the destination pixels of a transfer that the clip lets through, band by band and
// span by span of the clip, and finds each one's source pixel; pixels whose source falls
// outside the source surface are left alone.
template <class F>
void ForEachBlitPixel(const TRegion& Clip, const TRect& Dest, const TBlitMapping& M, const TSurface* Source,
                      F&& Visit) {
  int dx = 0, dy = 0;
  const bool whole_x = Source != nullptr && WholeOffset(M.D0x, M.D1x, M.S0x, M.S1x, dx);
  const bool whole_y = Source != nullptr && WholeOffset(M.D0y, M.D1y, M.S0y, M.S1y, dy);
  for (const TRegion::TBand& band : Clip.Bands()) {
    if (band.Top >= Dest.Bottom) break;
    const int top = std::max(band.Top, Dest.Top), bottom = std::min(band.Bottom, Dest.Bottom);
    for (int y = top; y < bottom; ++y) {
      const int sy = whole_y ? y + dy : MapPixel(y, M.D0y, M.D1y, M.S0y, M.S1y);
      if (Source != nullptr && (sy < 0 || sy >= Source->Height())) continue;
      for (const TRegion::TSpan& span : band.Spans) {
        const int left = std::max(span.X1, Dest.Left), right = std::min(span.X2, Dest.Right);
        for (int x = left; x < right; ++x) {
          const int sx = whole_x ? x + dx : MapPixel(x, M.D0x, M.D1x, M.S0x, M.S1x);
          if (Source != nullptr && (sx < 0 || sx >= Source->Width())) continue;
          Visit(x, y, sx, sy);
        }
      }
    }
  }
}

// Hands each visible destination pixel and its source pixel to Put. A transfer within one
// surface (scrolling) reads every source pixel before it writes any, so it reads what was
// there; other transfers write as they go.
template <class F>
void TransferPixels(const TRegion& Clip, const TRect& Dest, const TBlitMapping& M, const TSurface* Source,
                    const TSurface* Target, F&& Put) {
  const auto source_at = [Source](int sx, int sy) {
    return Source != nullptr ? reinterpret_cast<const rtl::Cardinal*>(Source->ScanLine(sy))[sx] : 0u;
  };
  if (Source != Target) {
    ForEachBlitPixel(Clip, Dest, M, Source, [&](int x, int y, int sx, int sy) { Put(x, y, source_at(sx, sy)); });
    return;
  }
  struct TPixel {
    int X, Y;
    rtl::Cardinal Source;
  };
  std::vector<TPixel> pixels;
  ForEachBlitPixel(Clip, Dest, M, Source, [&](int x, int y, int sx, int sy) {
    pixels.push_back({x, y, source_at(sx, sy)});
  });
  for (const TPixel& p : pixels) Put(p.X, p.Y, p.Source);
}

// A plain copy moved by whole pixels, the usual case of a double-buffered control putting
// its image on the window: rows go across as blocks through the clip's spans. Returns false
// when the transfer is not such a copy.
bool CopyTranslated(const TRegion& Clip, const TRect& Dest, const TBlitMapping& M, const TSurface& Source,
                    TSurface& Target) {
  int dx = 0, dy = 0;
  if (!WholeOffset(M.D0x, M.D1x, M.S0x, M.S1x, dx) || !WholeOffset(M.D0y, M.D1y, M.S0y, M.S1y, dy)) return false;
  // The destination pixels whose source lies on the source surface.
  const TRect area{std::max(Dest.Left, -dx), std::max(Dest.Top, -dy), std::min(Dest.Right, Source.Width() - dx),
                   std::min(Dest.Bottom, Source.Height() - dy)};
  if (area.Left >= area.Right || area.Top >= area.Bottom) return true;
  // Within one surface the source is taken aside first, so overlapping moves read what was
  // there before.
  std::vector<rtl::Cardinal> snapshot;
  const bool same = &Source == &Target;
  const int width = area.Right - area.Left;
  if (same) {
    snapshot.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.Bottom - area.Top));
    for (int y = area.Top; y < area.Bottom; ++y)
      std::memcpy(snapshot.data() + static_cast<std::size_t>(y - area.Top) * width,
                  reinterpret_cast<const rtl::Cardinal*>(Source.ScanLine(y + dy)) + (area.Left + dx),
                  static_cast<std::size_t>(width) * sizeof(rtl::Cardinal));
  }
  for (const TRegion::TBand& band : Clip.Bands()) {
    if (band.Top >= area.Bottom) break;
    const int top = std::max(band.Top, area.Top), bottom = std::min(band.Bottom, area.Bottom);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(Target.ScanLine(y));
      for (const TRegion::TSpan& span : band.Spans) {
        const int left = std::max(span.X1, area.Left), right = std::min(span.X2, area.Right);
        if (left >= right) continue;
        const rtl::Cardinal* from =
            same ? snapshot.data() + static_cast<std::size_t>(y - area.Top) * width + (left - area.Left)
                 : reinterpret_cast<const rtl::Cardinal*>(Source.ScanLine(y + dy)) + (left + dx);
        std::memcpy(row + left, from, static_cast<std::size_t>(right - left) * sizeof(rtl::Cardinal));
      }
    }
  }
  return true;
}

// A blend moved by whole pixels between two surfaces, the usual case of an image laid over
// a window: each span of the clip is blended as one run, with no pixel tested against the
// clip or the source's edges. Returns false when the transfer is not such a blend.
bool BlendTranslated(const TRegion& Clip, const TRect& Dest, const TBlitMapping& M, const TSurface& Source,
                     TSurface& Target, unsigned Constant, bool PerPixel) {
  int dx = 0, dy = 0;
  if (&Source == &Target || !WholeOffset(M.D0x, M.D1x, M.S0x, M.S1x, dx) ||
      !WholeOffset(M.D0y, M.D1y, M.S0y, M.S1y, dy))
    return false;
  const TRect area{std::max(Dest.Left, -dx), std::max(Dest.Top, -dy), std::min(Dest.Right, Source.Width() - dx),
                   std::min(Dest.Bottom, Source.Height() - dy)};
  if (area.Left >= area.Right || area.Top >= area.Bottom) return true;
  for (const TRegion::TBand& band : Clip.Bands()) {
    if (band.Top >= area.Bottom) break;
    const int top = std::max(band.Top, area.Top), bottom = std::min(band.Bottom, area.Bottom);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(Target.ScanLine(y));
      const auto* from = reinterpret_cast<const rtl::Cardinal*>(Source.ScanLine(y + dy));
      for (const TRegion::TSpan& span : band.Spans) {
        const int left = std::max(span.X1, area.Left), right = std::min(span.X2, area.Right);
        if (left >= right) continue;
        // The span's source pixels found from the span itself, never from a pointer before
        // the row.
        if (PerPixel)
          BlendRunPremultiplied(row + left, from + (left + dx), right - left, Constant);
        else
          BlendRunConstant(row + left, from + (left + dx), right - left, Constant);
      }
    }
  }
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
  const TBlitMapping mapping{d0x, d0y, d1x, d1y, s0x, s0y, s1x, s1y};
  const TRegion& clip = EffectiveClip();
  TRaster raster(*this);
  if (Rop == SRCCOPY && CopyTranslated(clip, dest, mapping, *src, *FSurface)) return;
  TransferPixels(clip, dest, mapping, src, FSurface, [&](int x, int y, rtl::Cardinal source) {
    if (Rop == SRCCOPY) {
      raster.PutInClip(x, y, source);
      return;
    }
    COLORREF pattern = 0;
    if (!raster.BrushColor(FState.Brush, x, y, pattern)) pattern = FState.BkColor;
    const rtl::Cardinal d = raster.GetInClip(x, y);
    raster.PutInClip(x, y, ToARGB(ApplyROP3(Rop, pattern, FromARGB(source), FromARGB(d))));
  });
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
  const unsigned constant = Blend.SourceConstantAlpha;
  const bool per_pixel = (Blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  const TBlitMapping mapping{d0x, d0y, d1x, d1y, s0x, s0y, s1x, s1y};
  const TRegion& clip = EffectiveClip();
  TRaster raster(*this);
  if (BlendTranslated(clip, dest, mapping, *src, *FSurface, constant, per_pixel)) return;
  TransferPixels(clip, dest, mapping, src, FSurface, [&](int x, int y, rtl::Cardinal source) {
    const rtl::Cardinal d = raster.GetInClip(x, y);
    raster.PutInClip(
        x, y, per_pixel ? BlendPremultiplied(source, d, constant) : MixInRange(source, d, constant, 255 - constant));
  });
}

}  // namespace gfx
