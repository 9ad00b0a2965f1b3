/*
 * Keeps one shared 32-bit bitmap for drawing with alpha. GetCacheAlphaBitmapVd makes or enlarges
 * it, and the user brackets its drawing with Capture and Release. Getting the bitmap does not
 * capture it.
 */
#include "components/tools/painting/cache_alpha_bitmap.h"

#include <algorithm>

#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/exceptions.h"

namespace vd {

namespace {

TCacheAlphaBitmapVd* g_cacheAlphaBitmap = nullptr;

}  // namespace

void TCacheAlphaBitmapVd::Capture() {
  // Captures do not nest: a second one raises even for the same user, so each needs its Release
  // first.
  if (FCapture) throw rtl::Exception(u"CacheAlphaBitmap have captured");
  FCapture = true;
}

void TCacheAlphaBitmapVd::Release() { FCapture = false; }

void TCacheAlphaBitmapVd::DrawHorzLine(gfx::TPoint Pos, rtl::Integer Len, gfx::TColor AColor) {
  const auto rgb = static_cast<rtl::Cardinal>(gfx::ColorToRGB(AColor));
  if (Pos.Y < 0 || Pos.Y >= Height() || Pos.X >= Width()) return;
  const int start = std::max(Pos.X, 0);
  // The end pixel is included: from X = 7 with Len = 5 in a bitmap 10 wide, pixels 7 to 9 are set.
  const int end = std::min(std::max(Pos.X + Len, 0), Width() - 1);
  if (end < start) return;
  std::uint8_t* row = ScanLine(Pos.Y);
  for (int x = start; x <= end; ++x) {
    std::uint8_t* px = row + 4 * x;
    px[0] = gfx::GetBValue(rgb);
    px[1] = gfx::GetGValue(rgb);
    px[2] = gfx::GetRValue(rgb);
    px[3] = 255;
  }
  Image().MarkDirty();
}

TCacheAlphaBitmapVd* GetCacheAlphaBitmapVd(rtl::Integer Width, rtl::Integer Height) {
  if (g_cacheAlphaBitmap == nullptr) {
    g_cacheAlphaBitmap = rtl::Create<TCacheAlphaBitmapVd>();
    g_cacheAlphaBitmap->SetPixelFormat(gfx::pf32bit);
    g_cacheAlphaBitmap->SetAlphaFormat(gfx::afDefined);
    gfx::SetBkMode(g_cacheAlphaBitmap->Canvas()->Handle(), gfx::TRANSPARENT);
  }
  // Each side grows by itself: 100 × 50 asked for 80 × 60 becomes 100 × 60, so callers may get
  // more than they requested.
  if (Width > g_cacheAlphaBitmap->Width() || Height > g_cacheAlphaBitmap->Height())
    g_cacheAlphaBitmap->SetSize(std::max(Width, g_cacheAlphaBitmap->Width()),
                                std::max(Height, g_cacheAlphaBitmap->Height()));
  return g_cacheAlphaBitmap;
}

bool CacheAlphaBitmapCapturedVd() { return g_cacheAlphaBitmap != nullptr && g_cacheAlphaBitmap->Captured(); }

TCacheAlphaBitmapVd* CacheAlphaBitmapVd() { return g_cacheAlphaBitmap; }

void FreeCacheAlphaBitmapVd() { rtl::FreeAndNil(g_cacheAlphaBitmap); }

}  // namespace vd
