#pragma once
// A small white image with a device context over it, for tests that assert pixels, and
// a distinct colour for every system colour the edges use, so a pixel names its source.

#include <map>
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

namespace gfx::test {

// The colour the region and mapping pictures are drawn in.
constexpr COLORREF kInk = 0x0000FF;

struct TPixelImage {
  explicit TPixelImage(int Width, int Height, COLORREF Background = 0xFFFFFF) : Surface(Width, Height), DC(&Surface) {
    Surface.Clear(0xFF000000u | ((Background & 0xFF) << 16) | (Background & 0xFF00) | ((Background >> 16) & 0xFF));
  }

  COLORREF At(int X, int Y) const { return Surface.Pixel(X, Y); }

  // The rectangle as text, one line per row: '.' for Background, the legend's letter for
  // a known colour, '?' otherwise.
  std::string Art(const TRect& R, const std::map<COLORREF, char>& Legend, COLORREF Background = 0xFFFFFF) const {
    std::string art;
    for (int y = R.Top; y < R.Bottom; ++y) {
      for (int x = R.Left; x < R.Right; ++x) {
        const COLORREF c = At(x, y);
        auto it = Legend.find(c);
        art += c == Background ? '.' : it != Legend.end() ? it->second : '?';
      }
      art += '\n';
    }
    return art;
  }

  TSurface Surface;
  TDeviceContext DC;
};

inline TBrushData SolidBrush(COLORREF Color) {
  TBrushData brush;
  brush.Color = Color;
  return brush;
}

inline TPenData SolidPen(COLORREF Color, int Width = 1, int Style = PS_SOLID) { return TPenData{Style, Width, Color}; }

// Installs a colour source in which every system colour has its own value (index * 0x010101
// plus a tint), and puts the classic table back afterwards.
class TDistinctSystemColors {
 public:
  TDistinctSystemColors() {
    SetSystemColorSource([](int Index) -> COLORREF { return Distinct(Index); });
  }
  ~TDistinctSystemColors() { SetSystemColorSource(nullptr); }
  TDistinctSystemColors(const TDistinctSystemColors&) = delete;
  TDistinctSystemColors& operator=(const TDistinctSystemColors&) = delete;

  static COLORREF Distinct(int Index) { return 0x100000u + static_cast<COLORREF>(Index) * 0x000101u; }
};

}  // namespace gfx::test
