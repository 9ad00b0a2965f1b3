#pragma once
// Small images and tree glyphs in cells: an image-list image or a bitmap placed and zoomed
// in a rectangle, centred image-list images, the tree-view node glyphs with their dotted
// connecting lines, dotted lines, and a vertical colour gradient.

#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/alignment.h"

namespace vd {

enum TTreeViewGlyphStyleVd { tvgsDefaultVd, tvgsClassicVd, tvgsThemedVd, tvgsExplorerThemedVd };
RTL_ENUM_INFO(TTreeViewGlyphStyleVd, tvgsDefaultVd, tvgsClassicVd, tvgsThemedVd, tvgsExplorerThemedVd)

// Nothing without a list and a bitmap, or when Rect lies outside PaintRect.
void DrawImageInRectVd(gfx::TCustomImageList* ImageList, gfx::TBitmap* Bitmap, gfx::TCanvas* Canvas,
                       const gfx::TRect& Rect, int ImageIndex, int DX, int DY, rtl::TAlignment HorzAlignment,
                       const gfx::TRect& PaintRect, double Zoom, bool Enabled);
// Centred in Rect with the list's blend settings; clipped to Rect when larger.
void DrawCenteredImageVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, gfx::TCustomImageList* ImageList,
                         int ImageIndex, bool Selected);
void DrawCenteredImageVd(gfx::HDC DC, const gfx::TRect& Rect, gfx::TCustomImageList* ImageList, int ImageIndex,
                         bool Selected);
// Kind 0-4: an expanded node, 5-9 a collapsed one, 10-14 connecting lines only.
void DrawTreeElementVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, int Kind, bool DottedPhase, double ScaleX,
                       double ScaleY, bool ShiftLeft, bool UseStyleColours, TTreeViewGlyphStyleVd GlyphStyle);
// One-pixel dots every other pen width, in phase with the pixel grid as OddPhase asks.
void DrawDottedLineVd(gfx::TCanvas* Canvas, gfx::TPoint Start, int Length, bool OddPhase, bool Horizontal);
// Row by row from TopColor to BottomColor.
void FillGradientRectVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, gfx::TColor TopColor, gfx::TColor BottomColor);

}  // namespace vd
