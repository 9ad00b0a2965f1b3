#pragma once
// A white surface with a context over it that draws text with the fixed engine in the
// default font (Tahoma -11: 7 pixels a character, 13 a line, ink boxes from row 2 to 10
// and columns 1 to 5 of each cell), black on a transparent background.

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"

namespace gfx {

class FixedTextCanvas {
 public:
  static constexpr COLORREF kWhite = 0xFFFFFF;
  static constexpr COLORREF kBlack = 0x000000;

  explicit FixedTextCanvas(int Width = 200, int Height = 60) : FSurface(Width, Height), FDC(&FSurface) {
    FSurface.Clear(0xFFFFFFFFu);
    FDC.SetFont(DefaultFontHandle());
    FDC.SetTextColor(kBlack);
    FDC.SetBkMode(TRANSPARENT);
    FDC.SetRecorder(&FLog);
  }

  HDC DC() { return &FDC; }
  TSurface& Surface() { return FSurface; }
  TDrawLog& Log() { return FLog; }
  COLORREF Pixel(int X, int Y) const { return FSurface.Pixel(X, Y); }
  // Whether the fixed engine's ink box of the character cell starting at X, on the line
  // starting at Y, is drawn.
  bool InkAt(int X, int Y) const { return Pixel(X + 3, Y + 6) != kWhite; }
  // The texts drawn, in order.
  std::vector<TDrawRecord> Texts() const { return FLog.OfKind(dkText); }

 private:
  TTextEngineSaver FEngine{FixedTextEngine()};
  TSurface FSurface;
  TDeviceContext FDC;
  TDrawLog FLog;
};

}  // namespace gfx
