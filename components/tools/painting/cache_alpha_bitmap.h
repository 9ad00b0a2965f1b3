#pragma once
// The one 32-bit bitmap with alpha on which the grids compose translucent overlays. It
// grows on demand and never shrinks; a user captures it for the length of its drawing.

#include "platform/gfx/bitmap.h"

namespace vd {

class TCacheAlphaBitmapVd : public gfx::TBitmap {
  RTL_CLASS(TCacheAlphaBitmapVd, gfx::TBitmap)
 public:
  // Raises when another user holds it.
  void Capture();
  void Release();
  bool Captured() const { return FCapture; }
  // Sets the pixels Pos.X .. Pos.X + Len of row Pos.Y, clipped to the bitmap, opaque in
  // AColor: a line of n pixels takes Len = n - 1.
  void DrawHorzLine(gfx::TPoint Pos, rtl::Integer Len, gfx::TColor AColor);

 private:
  bool FCapture = false;
};

// The shared bitmap, made on first use and grown to at least Width × Height.
TCacheAlphaBitmapVd* GetCacheAlphaBitmapVd(rtl::Integer Width, rtl::Integer Height);
// Whether the shared bitmap exists and is captured.
bool CacheAlphaBitmapCapturedVd();
// The shared bitmap as it is, nullptr before first use.
TCacheAlphaBitmapVd* CacheAlphaBitmapVd();
// Frees it at the tool unit's end.
void FreeCacheAlphaBitmapVd();

}  // namespace vd
