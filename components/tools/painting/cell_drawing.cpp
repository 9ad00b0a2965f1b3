/*
 * Paints the parts of a grid cell: images, dotted tree lines, expand glyphs and gradients. The
 * image routines place the image first and narrow the clip only when it would stick out of its
 * rectangle, putting the old clip back afterwards. Tree elements are built from the dotted-line
 * routine, whose phase keeps the dots of separate pieces in one pattern. The functions draw with
 * the canvas's own pen and brush and mostly leave pen changes in place, so a caller that needs its
 * earlier pen must set it again.
 */
#include "components/tools/painting/cell_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/base/platform_helpers.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/shared_text_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"

namespace vd {

using gfx::TRect;

namespace {

// Touching edges count as inside, so an image that exactly fills its rectangle needs no clip.
bool Inside(const TRect& Inner, const TRect& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

gfx::COLORREF ImageListColour(gfx::TColor Colour) {
  // These two are markers with their own image list values, not colours, so they must be caught
  // before the conversion to RGB.
  if (Colour == gfx::clNone) return gfx::CLR_NONE;
  if (Colour == gfx::clDefault) return gfx::CLR_DEFAULT;
  return static_cast<gfx::COLORREF>(gfx::ColorToRGB(Colour));
}

}  // namespace

// The image list wins when both sources are given. PaintRect only decides whether to draw at all;
// the clip, where needed, is Rect.
void DrawImageInRectVd(gfx::TCustomImageList* ImageList, gfx::TBitmap* Bitmap, gfx::TCanvas* Canvas,
                       const TRect& Rect, int ImageIndex, int DX, int DY, rtl::TAlignment HorzAlignment,
                       const TRect& PaintRect, double Zoom, bool Enabled) {
  if (ImageList == nullptr && Bitmap == nullptr) return;
  TRect common;
  if (!gfx::IntersectRect(common, Rect, PaintRect)) return;
  const int w = ImageList != nullptr ? ImageList->Width() : Bitmap->Width();
  const int h = ImageList != nullptr ? ImageList->Height() : Bitmap->Height();
  // A zoomed image is always centred in Rect: the offsets, the alignment and Enabled take effect
  // only at a zoom of 1.
  if (Zoom != 1) {
    rtl::Owned<gfx::TBitmap> image;
    gfx::TBitmap* source = Bitmap;
    if (ImageList != nullptr) {
      // StretchDraw needs a graphic, so the list's image is first copied into a temporary bitmap
      // that lives until the end of this block.
      image = rtl::MakeOwned<gfx::TBitmap>();
      ImageList->GetBitmap(ImageIndex, image.get());
      source = image.get();
    }
    const int zw = static_cast<int>(std::trunc(Zoom * w));
    const int zh = static_cast<int>(std::trunc(Zoom * h));
    // An image 16 wide at zoom 1.5 is 24 wide; in a Rect from 0 to 20 it starts at -2 and ends at
    // 22, so it is clipped.
    const int x = (Rect.Left + Rect.Right - zw) / 2;
    const int y = (Rect.Top + Rect.Bottom - zh) / 2;
    const TRect dest{x, y, x + zw, y + zh};
    const bool clip = !Inside(dest, Rect);
    gfx::HRGN saved = clip ? IntersectCanvasClipRectVd(Canvas, Rect) : nullptr;
    Canvas->StretchDraw(dest, source);
    if (clip) RestoreCanvasClipRgnVd(Canvas, saved);
    return;
  }
  int x = Rect.Left + DX;
  // DX is added after aligning: a 16-wide image right-aligned in 0 to 100 with DX = -2 starts at
  // 82.
  if (HorzAlignment == rtl::taRightJustify) x = Rect.Right - w + DX;
  else if (HorzAlignment == rtl::taCenter) x = (Rect.Left + Rect.Right - w) / 2 + DX;
  const int y = (Rect.Top + Rect.Bottom - h) / 2 + DY;
  const bool clip = !Inside(TRect{x, y, x + w, y + h}, Rect);
  gfx::HRGN saved = clip ? IntersectCanvasClipRectVd(Canvas, Rect) : nullptr;
  if (ImageList != nullptr) ImageList->Draw(Canvas, x, y, ImageIndex, Enabled);
  else Canvas->Draw(x, y, Bitmap);
  if (clip) RestoreCanvasClipRgnVd(Canvas, saved);
}

void DrawCenteredImageVd(gfx::HDC DC, const TRect& Rect, gfx::TCustomImageList* ImageList, int ImageIndex,
                         bool Selected) {
  // A list without a handle is left alone and nothing is drawn.
  if (ImageList == nullptr || !ImageList->HandleAllocated()) return;
  const int w = ImageList->Width();
  const int h = ImageList->Height();
  const int x = (Rect.Left + Rect.Right - w) / 2;
  const int y = (Rect.Top + Rect.Bottom - h) / 2;
  const gfx::COLORREF background = ImageListColour(ImageList->BkColor());
  const gfx::COLORREF foreground =
      Selected ? static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clHighlight)) : ImageListColour(ImageList->BlendColor());
  unsigned style = ImageList->ImageType() == gfx::itMask ? gfx::ILD_MASK : gfx::ILD_NORMAL;
  // The blend style mixes the foreground colour into the image, which is why a selected image
  // takes the highlight colour as its foreground.
  if (Selected) style |= gfx::ILD_BLEND50;
  // Comparing sizes is enough here, since a centred image no larger than Rect cannot stick out of
  // it.
  const bool clip = w > Rect.Width() || h > Rect.Height();
  gfx::HRGN saved = nullptr;
  if (clip) {
    // The clip must be saved before it is narrowed, or the restore at the end would bring back the
    // narrowed one.
    saved = SaveClipRgnVd(DC);
    gfx::IntersectClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  }
  gfx::ImageList_DrawEx(ImageList, ImageIndex, DC, x, y, 0, 0, background, foreground, style);
  if (clip) RestoreClipRgnVd(DC, saved);
}

void DrawCenteredImageVd(gfx::TCanvas* Canvas, const TRect& Rect, gfx::TCustomImageList* ImageList, int ImageIndex,
                         bool Selected) {
  DrawCenteredImageVd(Canvas->Handle(), Rect, ImageList, ImageIndex, Selected);
}

void DrawDottedLineVd(gfx::TCanvas* Canvas, gfx::TPoint Start, int Length, bool OddPhase, bool Horizontal) {
  // The drawing layer draws a pen of width 0 one pixel wide.
  const int step = 2 * std::max(Canvas->Pen()->Width(), 1);
  // True when X + Y is odd. Dots may only start where this parity matches OddPhase, so lines drawn
  // from different points with one phase fall on the same checkerboard.
  const bool oddStart = (Start.X & 1) != (Start.Y & 1);
  // With a pen of width 1, a horizontal line from (10, 4) of Length 7 in the odd phase moves to X
  // = 11 and Length 6, giving dots at 11, 13 and 15.
  if (OddPhase != oddStart) {
    if (Horizontal) ++Start.X;
    else ++Start.Y;
    --Length;
  }
  // An odd length has room for one more dot: Length 5 at step 2 gives 3 dots, at offsets 0, 2 and
  // 4.
  const int count = Length / step + (Length % 2 != 0 ? 1 : 0);
  // Must come before the vector below, as a negative count would turn into a huge size.
  if (count <= 0) return;
  std::vector<gfx::TPoint> points;
  // Each dot is its own two-point line. A polyline leaves out its end point, so a line to the next
  // pixel paints just one pixel with a thin pen.
  std::vector<gfx::DWORD> counts(count, 2);
  for (int k = 0; k < count; ++k) {
    const gfx::TPoint p = Horizontal ? gfx::TPoint{Start.X + k * step, Start.Y} : gfx::TPoint{Start.X, Start.Y + k * step};
    points.push_back(p);
    points.push_back(Horizontal ? gfx::TPoint{p.X + 1, p.Y} : gfx::TPoint{p.X, p.Y + 1});
  }
  PolyPolylineVd(Canvas, points, counts);
}

namespace {

void TreeLine(gfx::TCanvas* Canvas, gfx::TPoint From, int Length, bool Phase, bool Horizontal) {
  DrawDottedLineVd(Canvas, From, Length, Phase, Horizontal);
}

gfx::TColor StyleColour(gfx::TColor Colour) { return gfx::StyleServices()->GetSystemColor(Colour); }

void SetSolidPen(gfx::TCanvas* Canvas, gfx::TColor Colour) {
  Canvas->Pen()->SetStyle(gfx::psSolid);
  Canvas->Pen()->SetColor(Colour);
}

}  // namespace

// Kinds 0 to 4 are expanded glyphs and 5 to 9 collapsed ones; from 10 on there are lines only.
// Within each group of five, Kind % 5 picks the lines: 0 above and below, 1 above, 2 below, 3
// neither, and these four also get the line to the right, which 4 lacks. Kind 7 is thus a
// collapsed glyph with lines below and to the right.
void DrawTreeElementVd(gfx::TCanvas* Canvas, const TRect& Rect, int Kind, bool DottedPhase, double ScaleX,
                       double ScaleY, bool ShiftLeft, bool UseStyleColours, TTreeViewGlyphStyleVd GlyphStyle) {
  const int cx = (Rect.Left + Rect.Right) / 2;
  const int cy = (Rect.Top + Rect.Bottom) / 2;
  const int hx = static_cast<int>(std::trunc(4 * ScaleX));
  const int hy = static_cast<int>(std::trunc(4 * ScaleY));
  // The extra 1 makes the box odd in size, so it has a true middle pixel: at scale 1 with cx = 10
  // it runs from 6 to 15, the right edge outside, covering 6 to 14.
  const TRect box{cx - hx, cy - hy, cx + hx + 1, cy + hy + 1};
  if (Kind >= 10) {
    if (UseStyleColours) SetSolidPen(Canvas, StyleColour(gfx::clBtnShadow));
    switch (Kind) {
      case 10: TreeLine(Canvas, {cx, Rect.Top}, Rect.Height(), DottedPhase, false); break;
      case 11: TreeLine(Canvas, {cx, Rect.Top}, cy - Rect.Top, DottedPhase, false); break;
      case 12: TreeLine(Canvas, {cx, cy}, Rect.Bottom - cy, DottedPhase, false); break;
      case 13: TreeLine(Canvas, {cx, Rect.Top}, Rect.Height(), DottedPhase, false); break;
      default: break;
    }
    // Kinds 10 to 12 differ in their vertical part and share this branch to the right; 13 is a
    // line passing through, without a branch.
    if (Kind != 13) TreeLine(Canvas, {cx, cy}, Rect.Right - cx, DottedPhase, true);
    return;
  }
  const bool expanded = Kind < 5;
  const int position = Kind % 5;
  // Read before any style colour is set, because the last line puts it back.
  const gfx::TColor brushColour = Canvas->Brush()->Color();
  if (UseStyleColours) {
    Canvas->Brush()->SetColor(StyleColour(gfx::clWindow));
    SetSolidPen(Canvas, StyleColour(gfx::clBtnShadow));
  }
  if (GlyphStyle == tvgsClassicVd) {
    TRect frame = box;
    if (ShiftLeft) gfx::OffsetRect(frame, -1, 0);
    Canvas->Rectangle(frame);
  }
  if (UseStyleColours) Canvas->Pen()->SetColor(StyleColour(gfx::clWindowText));
  // When styles are off, both themed kinds fall through to the hand-drawn minus or plus, without
  // the classic frame.
  const bool themed =
      (GlyphStyle == tvgsThemedVd || GlyphStyle == tvgsExplorerThemedVd) && gfx::StyleServicesEnabled();
  if (themed && GlyphStyle == tvgsThemedVd) {
    gfx::StyleServices()->DrawElement(
        Canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(expanded ? gfx::ttGlyphOpened : gfx::ttGlyphClosed),
        box);
  } else if (themed) {
    // Without the explorer theme there is nothing to draw the glyph with.
    if (gfx::HTHEME theme = TreeViewThemeVd()) {
      const int state = expanded ? gfx::GLPS_OPENED : gfx::GLPS_CLOSED;
      gfx::TSize size{};
      gfx::GetThemePartSize(theme, Canvas->Handle(), gfx::TVP_GLYPH, state, nullptr, gfx::TS_TRUE, size);
      const int left = (Rect.Left + Rect.Right - size.cx) / 2;
      const int top = (Rect.Top + Rect.Bottom - size.cy) / 2;
      const TRect part{left, top, left + size.cx, top + size.cy};
      // The theme's glyph has its own size, unrelated to the box, so it may exceed Rect; only then
      // is Rect passed as a clip.
      const bool clip = size.cx > Rect.Width() || size.cy > Rect.Height();
      gfx::DrawThemeBackground(theme, Canvas->Handle(), gfx::TVP_GLYPH, state, part, clip ? &Rect : nullptr);
    }
  } else {
    const int dx = static_cast<int>(std::trunc(2 * ScaleX));
    const int dy = static_cast<int>(std::trunc(2 * ScaleY));
    // LineTo stops short of its end point: for a box from 6 to 15 at scale 1 the stroke covers 8
    // to 12, even on both sides of the centre at 10.
    Canvas->MoveTo(box.Left + dx, cy);
    Canvas->LineTo(box.Right - dx, cy);
    if (!expanded) {
      Canvas->MoveTo(cx, box.Top + dy);
      Canvas->LineTo(cx, box.Bottom - dy);
    }
  }
  // The glyph was drawn in the text colour; the connecting lines need the shadow colour again.
  if (UseStyleColours) Canvas->Pen()->SetColor(StyleColour(gfx::clBtnShadow));
  // The lines start or end at the box's edges rather than at the centre, so they do not run
  // through the glyph.
  if (position != 4) TreeLine(Canvas, {box.Right, cy}, Rect.Right - box.Right, DottedPhase, true);
  if (position <= 1) TreeLine(Canvas, {cx, Rect.Top}, box.Top - Rect.Top, DottedPhase, false);
  if (position == 0 || position == 2) TreeLine(Canvas, {cx, box.Bottom}, Rect.Bottom - box.Bottom, DottedPhase, false);
  if (UseStyleColours) Canvas->Brush()->SetColor(brushColour);
}

void FillGradientRectVd(gfx::TCanvas* Canvas, const TRect& Rect, gfx::TColor TopColor, gfx::TColor BottomColor) {
  const int h = Rect.Height();
  if (h < 1) return;
  const auto top = static_cast<rtl::Cardinal>(gfx::ColorToRGB(TopColor));
  const auto bottom = static_cast<rtl::Cardinal>(gfx::ColorToRGB(BottomColor));
  auto channel = [&](int t, int b, int i) {
    // A single row takes the top colour; the formula below would divide by zero. With 5 rows from
    // 200 to 100, row 1 gets 200 - 100 * 1 / 4 = 175 and row 4 gets 100.
    if (h == 1) return t;
    return static_cast<int>(std::clamp<rtl::Int64>(rtl::Round(t - static_cast<rtl::Extended>(t - b) * i / (h - 1)), 0, 255));
  };
  Canvas->Pen()->SetStyle(gfx::psSolid);
  // Each line must cover exactly one row, as a thicker pen would paint over its neighbours.
  Canvas->Pen()->SetWidth(1);
  // Only the rows the clip lets through are drawn, each in the colour of its place in the
  // whole rectangle: a rectangle may be far taller than any image.
  const TRect clip = Canvas->ClipRect();
  // Widened to 64 bits so that the subtraction cannot overflow. For a Rect from -1000 with 5000
  // rows and a clip from 0 to 50, rows 1000 to 1049 are drawn; a clip wholly above or below gives
  // equal bounds and no rows.
  const int first = static_cast<int>(std::clamp<rtl::Int64>(rtl::Int64{clip.Top} - Rect.Top, 0, h));
  const int last = static_cast<int>(std::clamp<rtl::Int64>(rtl::Int64{clip.Bottom} - Rect.Top, 0, h));
  for (int i = first; i < last; ++i) {
    Canvas->Pen()->SetColor(gfx::RGB(channel(gfx::GetRValue(top), gfx::GetRValue(bottom), i),
                                     channel(gfx::GetGValue(top), gfx::GetGValue(bottom), i),
                                     channel(gfx::GetBValue(top), gfx::GetBValue(bottom), i)));
    Canvas->MoveTo(Rect.Left, Rect.Top + i);
    Canvas->LineTo(Rect.Right, Rect.Top + i);
  }
}

}  // namespace vd
