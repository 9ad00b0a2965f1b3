#pragma once
// The rasteriser behind a device context: writes surface pixels inside the context's
// effective clip, with the binary raster operation of the pen or a plain copy. Used by the
// context's own drawing files only.

#include <cstdint>

#include "platform/gfx/dc.h"

namespace gfx {

// The pen (or brush) colour P against destination D under binary raster operation Rop2.
rtl::Cardinal ApplyROP2(int Rop2, rtl::Cardinal P, rtl::Cardinal D);
// Pattern P, source S and destination D under ternary raster operation Rop.
rtl::Cardinal ApplyROP3(DWORD Rop, rtl::Cardinal P, rtl::Cardinal S, rtl::Cardinal D);

// 0x00BBGGRR to cairo's 0xAARRGGBB (opaque) and back.
inline rtl::Cardinal ToARGB(COLORREF C) { return 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }
inline COLORREF FromARGB(rtl::Cardinal P) { return ((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF); }

class TRaster {
 public:
  // Opens the surface for writing (cairo's pending work flushed); marks it dirty when done.
  explicit TRaster(const TDeviceContext& DC);
  ~TRaster();
  TRaster(const TRaster&) = delete;
  TRaster& operator=(const TRaster&) = delete;

  bool Visible(int X, int Y) const;
  rtl::Cardinal Get(int X, int Y) const;  // 0xAARRGGBB, surface coordinates
  void Put(int X, int Y, rtl::Cardinal ARGB);
  // Put for a pixel the caller already found inside the clip (walking its spans).
  void PutInClip(int X, int Y, rtl::Cardinal ARGB) {
    reinterpret_cast<rtl::Cardinal*>(FSurface->ScanLine(Y))[X] = ARGB;
  }
  rtl::Cardinal GetInClip(int X, int Y) const {
    return reinterpret_cast<const rtl::Cardinal*>(FSurface->ScanLine(Y))[X];
  }
  // Colour C through the raster operation Rop2 at (X, Y), if visible.
  void Plot(int X, int Y, COLORREF C, int Rop2);
  // Plot for every pixel of row Y from X1 to X2, or of column X from Y1 to Y2, X2 and Y2
  // excluded: the same pixels, found from the clip's spans rather than tested one by one.
  void PlotRow(int Y, int X1, int X2, COLORREF C, int Rop2);
  void PlotColumn(int X, int Y1, int Y2, COLORREF C, int Rop2);
  // The brush's colour at a surface pixel; false where a hatch or clear brush leaves the
  // pixel alone.
  bool BrushColor(const TBrushData& Brush, int X, int Y, COLORREF& C) const;
  // Fills [X1, X2) of row Y with the brush, through Rop2 (R2_COPYPEN for a plain fill).
  void BrushSpan(const TBrushData& Brush, int Y, int X1, int X2, int Rop2);
  void BrushRect(const TBrushData& Brush, const TRect& R, int Rop2);

 private:
  // Row Y of the clip's Band, [X1, X2) of it, filled with the brush.
  void BrushBandRow(const TBrushData& Brush, const TRegion::TBand& Band, int Y, int X1, int X2, int Rop2);

  const TDeviceContext& FDC;
  TSurface* FSurface;
  const TRegion& FClip;
};

}  // namespace gfx
