#include "platform/gfx/dc_raster.h"

#include <algorithm>
#include <cstring>

namespace gfx {

rtl::Cardinal ApplyROP2(int Rop2, rtl::Cardinal P, rtl::Cardinal D) {
  // Rop2 - 1 is the truth table over (pen, destination): bit (P << 1 | D).
  const unsigned table = static_cast<unsigned>(Rop2 - 1) & 0xF;
  rtl::Cardinal r = 0;
  if (table & 1) r |= ~P & ~D;
  if (table & 2) r |= ~P & D;
  if (table & 4) r |= P & ~D;
  if (table & 8) r |= P & D;
  return r & 0xFFFFFF;
}

rtl::Cardinal ApplyROP3(DWORD Rop, rtl::Cardinal P, rtl::Cardinal S, rtl::Cardinal D) {
  // The code's third byte is the truth table over (pattern, source, destination).
  const unsigned table = (Rop >> 16) & 0xFF;
  rtl::Cardinal r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if ((table & (1u << i)) == 0) continue;
    r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  }
  return r & 0xFFFFFF;
}

TRaster::TRaster(const TDeviceContext& DC) : FDC(DC), FSurface(DC.FSurface), FClip(DC.EffectiveClip()) {
  FSurface->Flush();
}

TRaster::~TRaster() { FSurface->MarkDirty(); }

bool TRaster::Visible(int X, int Y) const { return FClip.Contains(X, Y); }

rtl::Cardinal TRaster::Get(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FSurface->Width() || Y >= FSurface->Height()) return 0;
  return reinterpret_cast<const rtl::Cardinal*>(FSurface->ScanLine(Y))[X];
}

void TRaster::Put(int X, int Y, rtl::Cardinal ARGB) {
  if (!FClip.Contains(X, Y)) return;
  reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(Y))[X] = ARGB;
}

namespace {

// Pixels From to To of a row in one colour. A short run (a cell, a scroll bar's width) is
// stored pixel by pixel, which an optimised build turns into a few wide stores. A long one
// starts so, then what is written is copied onto what follows, twice as much each time: as
// fast in an optimised build and far faster in a sanitized one, which checks each copy as
// one range rather than each pixel (a window's background is a million pixels).
void FillRun(rtl::Cardinal* Row, int From, int To, rtl::Cardinal ARGB) {
  if (To <= From) return;
  rtl::Cardinal* at = Row + From;
  const std::size_t count = static_cast<std::size_t>(To - From);
  constexpr std::size_t kShortRun = 64;
  std::size_t done = std::min(count, kShortRun);
  for (std::size_t i = 0; i < done; ++i) at[i] = ARGB;
  while (done < count) {
    const std::size_t step = std::min(done, count - done);
    std::memcpy(at + done, at, step * sizeof *at);
    done += step;
  }
}

void PlotPixel(rtl::Cardinal& Pixel, COLORREF C, int Rop2) {
  if (Rop2 == R2_COPYPEN) {
    Pixel = ToARGB(C);
  } else if (Rop2 != R2_NOP) {
    Pixel = ToARGB(ApplyROP2(Rop2, C & 0xFFFFFF, FromARGB(Pixel)));
  }
}

}  // namespace

void TRaster::Plot(int X, int Y, COLORREF C, int Rop2) {
  if (!FClip.Contains(X, Y)) return;
  PlotPixel(reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(Y))[X], C, Rop2);
}

void TRaster::PlotRow(int Y, int X1, int X2, COLORREF C, int Rop2) {
  if (X2 <= X1 || Rop2 == R2_NOP) return;
  for (const auto& band : FClip.Bands()) {
    if (Y >= band.Bottom) continue;
    if (Y < band.Top) return;
    auto* row = reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(Y));
    for (const auto& span : band.Spans) {
      const int a = std::max(X1, span.X1), e = std::min(X2, span.X2);
      if (Rop2 == R2_COPYPEN) {
        FillRun(row, a, e, ToARGB(C));
      } else {
        for (int x = a; x < e; ++x) PlotPixel(row[x], C, Rop2);
      }
    }
    return;
  }
}

void TRaster::PlotColumn(int X, int Y1, int Y2, COLORREF C, int Rop2) {
  if (Y2 <= Y1 || Rop2 == R2_NOP) return;
  for (const auto& band : FClip.Bands()) {
    if (band.Bottom <= Y1) continue;
    if (band.Top >= Y2) return;
    bool covered = false;
    for (const auto& span : band.Spans)
      if (X >= span.X1 && X < span.X2) {
        covered = true;
        break;
      }
    if (!covered) continue;
    const int e = std::min(Y2, band.Bottom);
    for (int y = std::max(Y1, band.Top); y < e; ++y)
      PlotPixel(reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(y))[X], C, Rop2);
  }
}

namespace {

int Mod(int a, int b) {
  const int r = a % b;
  return r < 0 ? r + b : r;
}

bool HatchHit(int Hatch, int X, int Y) {
  const int x = Mod(X, 8), y = Mod(Y, 8);
  switch (Hatch) {
    case HS_HORIZONTAL:
      return y == 0;
    case HS_VERTICAL:
      return x == 0;
    case HS_FDIAGONAL:
      return Mod(x - y, 8) == 0;
    case HS_BDIAGONAL:
      return Mod(x + y, 8) == 7;
    case HS_CROSS:
      return x == 0 || y == 0;
    case HS_DIAGCROSS:
      return Mod(x - y, 8) == 0 || Mod(x + y, 8) == 7;
    default:
      return false;
  }
}

}  // namespace

bool TRaster::BrushColor(const TBrushData& Brush, int X, int Y, COLORREF& C) const {
  const TRect b = FDC.SurfaceBounds();
  const TPoint org = FDC.FState.BrushOrg;
  // Patterns and hatches line up with the device origin, as the classic ones do.
  const int px = X - b.Left - org.X, py = Y - b.Top - org.Y;
  switch (Brush.Style) {
    case BS_NULL:
      return false;
    case BS_HATCHED:
      if (HatchHit(Brush.Hatch, px, py)) {
        C = Brush.Color;
        return true;
      }
      if (FDC.FState.BkMode != OPAQUE) return false;
      C = FDC.FState.BkColor;
      return true;
    case BS_PATTERN:
      if (Brush.Pattern && Brush.Pattern->Width() > 0 && Brush.Pattern->Height() > 0) {
        C = Brush.Pattern->Pixel(Mod(px, Brush.Pattern->Width()), Mod(py, Brush.Pattern->Height()));
        return true;
      }
      C = Brush.Color;
      return true;
    default:
      C = Brush.Color;
      return true;
  }
}

void TRaster::BrushBandRow(const TBrushData& Brush, const TRegion::TBand& Band, int Y, int X1, int X2, int Rop2) {
  auto* row = reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(Y));
  const bool solid = Brush.Style == BS_SOLID && Rop2 == R2_COPYPEN;
  const rtl::Cardinal argb = ToARGB(Brush.Color);
  for (const auto& span : Band.Spans) {
    const int a = std::max(X1, span.X1), e = std::min(X2, span.X2);
    if (solid) {
      FillRun(row, a, e, argb);
      continue;
    }
    for (int x = a; x < e; ++x) {
      COLORREF c;
      if (!BrushColor(Brush, x, Y, c)) continue;
      row[x] = Rop2 == R2_COPYPEN ? ToARGB(c) : ToARGB(ApplyROP2(Rop2, c, FromARGB(row[x])));
    }
  }
}

void TRaster::BrushSpan(const TBrushData& Brush, int Y, int X1, int X2, int Rop2) {
  if (Brush.Style == BS_NULL || X2 <= X1) return;
  for (const auto& band : FClip.Bands()) {
    if (Y < band.Top || Y >= band.Bottom) continue;
    BrushBandRow(Brush, band, Y, X1, X2, Rop2);
    return;
  }
}

// A paint clipped to a few pixels still draws every part of a control (a scroll bar's track,
// arrows and thumb, hundreds of rows each): the rows are walked band by band, so the rows
// the clip leaves out cost nothing. The clip's bands are sorted and disjoint.
void TRaster::BrushRect(const TBrushData& Brush, const TRect& R, int Rop2) {
  if (Brush.Style == BS_NULL || R.Right <= R.Left) return;
  // Only the image's rows can be drawn: a rectangle may reach far past them (a row as tall
  // as the int range), and a walk over every row it spans would never end.
  const int top = std::max(R.Top, 0);
  const int bottom = std::min(R.Bottom, FSurface->Height());
  for (const auto& band : FClip.Bands()) {
    if (band.Bottom <= top) continue;
    if (band.Top >= bottom) break;
    const int to = std::min(bottom, band.Bottom);
    for (int y = std::max(top, band.Top); y < to; ++y) BrushBandRow(Brush, band, y, R.Left, R.Right, Rop2);
  }
}

}  // namespace gfx
