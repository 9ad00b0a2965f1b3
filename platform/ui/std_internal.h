#pragma once
// What the standard controls' files share and nobody else needs: measuring text before
// a control has a window, drawing a caption with a canvas's font (grey and embossed when
// disabled), the accelerator of a caption, and a glyph and a caption laid out on a
// button's face.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/ui/buttons.h"

namespace ui::detail {

// A canvas over a screen context with Font selected, for measuring text while the
// control may have no window (or no parent) yet.
class TMeasureCanvas {
 public:
  explicit TMeasureCanvas(gfx::TFont* Font);
  ~TMeasureCanvas();
  TMeasureCanvas(const TMeasureCanvas&) = delete;
  TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;
  gfx::TCanvas* Canvas() const { return FCanvas; }

 private:
  win::HDC FDC = nullptr;
  gfx::TCanvas* FCanvas = nullptr;
};

// DrawText with the canvas's font, text colour and brush put into its context first.
int CanvasDrawText(gfx::TCanvas* Canvas, const String& Text, TRect& Rect, unsigned Format);
// A disabled caption: the text in the highlight colour one pixel down and right, then in
// the shadow colour over it. The canvas's font colour is left as it was.
void DrawDisabledText(gfx::TCanvas* Canvas, const String& Text, TRect Rect, unsigned Format);

// Whether Key is the accelerator of Caption: the character after a single '&' ("&&"
// stands for '&'), compared without regard to case.
bool IsAccel(win::WPARAM Key, const String& Caption);

// The glyph's picture for State: up, disabled, clicked, down in that order, the first
// when the glyph has fewer pictures.
int GlyphIndex(TButtonState State, int NumGlyphs);
// Where the glyph and the caption go on a button face in Client (moved by Offset when
// pressed), by the classic rules of Layout, Margin and Spacing.
void CalcButtonLayout(gfx::TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                      TButtonLayout Layout, int Margin, int Spacing, TSize GlyphSize, unsigned BiDiFlags,
                      TPoint& GlyphPos, TRect& TextBounds);
// Draws the glyph's picture for State at Pos (a disabled one-picture glyph embossed)
// and the caption in TextBounds.
void DrawButtonGlyphAndText(gfx::TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                            gfx::TBitmap* Glyph, int NumGlyphs, TButtonLayout Layout, int Margin, int Spacing,
                            TButtonState State, unsigned BiDiFlags);

}  // namespace ui::detail
