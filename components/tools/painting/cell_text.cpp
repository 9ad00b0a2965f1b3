/*
 * Writes, measures and highlights text in cells on a canvas. WriteAlignedTextVd and
 * WriteCellTextVd first ask whether the device shows the brush colour purely; if not, the text is
 * drawn on the shared off-screen bitmap and copied over, otherwise it goes straight to the canvas.
 * Turned text sets a world transform and then runs through WriteCellTextVd. GetWrappedTextExtentVd
 * and HighlightTextMatchesVd use one line breaker fed with character widths, so with wrapping at
 * the same width they split a text alike. Changes to the caller's brush, font colour and transform
 * are undone by scope objects.
 */
#include "components/tools/painting/cell_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/shared_text_bitmap.h"
#include "components/tools/text/text_search.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"

namespace vd {

using gfx::TRect;
using rtl::String;

namespace {

// Whether the device shows the brush colour as it is (no dithering).
bool PureBrushColour(gfx::TCanvas* Canvas) {
  const auto rgb = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Canvas->Brush()->Color()));
  return gfx::GetNearestColor(Canvas->Handle(), rgb) == rgb;
}

unsigned AlignmentFlags(rtl::TAlignment Alignment) {
  switch (Alignment) {
    case rtl::taRightJustify: return gfx::DT_RIGHT;
    case rtl::taCenter: return gfx::DT_CENTER;
    default: return gfx::DT_LEFT;
  }
}

// The shared bitmap at least Width × Height, its canvas locked, with the font and brush
// of Canvas, filled with the brush; the text goes in transparently.
class TSharedTextCanvas {
 public:
  TSharedTextCanvas(gfx::TCanvas* Canvas, int Width, int Height) {
    if (SharedTextBitmapVd() == nullptr) {
      // Outside the tool unit's life the bitmap is held for this drawing only.
      AcquireSharedTextBitmapVd();
      // Remembered so that the destructor gives back only a hold this object took.
      FAcquired = true;
    }
    FBitmap = SharedTextBitmapVd();
    // The bitmap only grows here, so cells of different sizes do not resize it each time: at 200 ×
    // 20, a request for 50 × 30 makes it 200 × 30.
    if (FBitmap->Width() < Width || FBitmap->Height() < Height)
      FBitmap->SetSize(std::max(FBitmap->Width(), Width), std::max(FBitmap->Height(), Height));
    FCanvas = FBitmap->Canvas();
    FCanvas->Lock();
    FCanvas->SetFont(Canvas->Font());
    FCanvas->SetBrush(Canvas->Brush());
    // The caller's brush may be clear or patterned; a solid one makes the fill cover what an
    // earlier cell left in the bitmap.
    FCanvas->Brush()->SetStyle(gfx::bsSolid);
    FCanvas->FillRect(TRect{0, 0, Width, Height});
    gfx::SetBkMode(FCanvas->Handle(), gfx::TRANSPARENT);
  }
  ~TSharedTextCanvas() {
    // Unlocking comes first, since the release may free the bitmap and its canvas with it.
    FCanvas->Unlock();
    if (FAcquired) ReleaseSharedTextBitmapVd();
  }
  TSharedTextCanvas(const TSharedTextCanvas&) = delete;
  TSharedTextCanvas& operator=(const TSharedTextCanvas&) = delete;
  gfx::TCanvas* Canvas() const { return FCanvas; }
  // Copies the first Rect-sized part onto Rect of the target.
  void CopyTo(gfx::TCanvas* Target, const TRect& Rect) const {
    Target->CopyRect(Rect, FCanvas, TRect{0, 0, Rect.Width(), Rect.Height()});
  }

 private:
  gfx::TBitmap* FBitmap = nullptr;
  gfx::TCanvas* FCanvas = nullptr;
  bool FAcquired = false;
};

// Makes the brush clear for the length of a call and gives back its style and colour.
class TClearBrushScope {
 public:
  explicit TClearBrushScope(gfx::TCanvas* Canvas)
      : FCanvas(Canvas), FStyle(Canvas->Brush()->Style()), FColor(Canvas->Brush()->Color()) {
    Canvas->Brush()->SetStyle(gfx::bsClear);
  }
  ~TClearBrushScope() {
    // The style goes back last, so it holds even if setting the colour touches it.
    FCanvas->Brush()->SetColor(FColor);
    FCanvas->Brush()->SetStyle(FStyle);
  }
  TClearBrushScope(const TClearBrushScope&) = delete;
  TClearBrushScope& operator=(const TClearBrushScope&) = delete;

 private:
  gfx::TCanvas* FCanvas;
  gfx::TBrushStyle FStyle;
  gfx::TColor FColor;
};

// Turns DX and DY into rectangle edges and margins and leaves the drawing to DrawTextEx. DX moves
// the left edge of left-aligned text, pulls in the right edge for centred text and joins the right
// margin for right-aligned text: RightMargin 2 and DX 3 give a margin of 5. MultiLine wins over
// SingleLine.
void DrawCellTextExtended(gfx::TCanvas* Canvas, const TRect& Rect, int DX, int DY, const String& Text,
                          rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine, bool EndEllipsis,
                          int LeftMargin, int RightMargin, bool RightToLeftReading, bool SingleLine) {
  unsigned flags = gfx::DT_NOPREFIX | gfx::DT_EXPANDTABS | AlignmentFlags(Alignment);
  if (MultiLine) flags |= gfx::DT_WORDBREAK;
  else if (SingleLine) flags |= gfx::DT_SINGLELINE;
  if (EndEllipsis) flags |= gfx::DT_END_ELLIPSIS;
  if (RightToLeftReading) flags |= gfx::DT_RTLREADING;
  gfx::DRAWTEXTPARAMS params;
  params.iLeftMargin = LeftMargin;
  params.iRightMargin = RightMargin + (Alignment == rtl::taRightJustify ? DX : 0);
  TRect r = Rect;
  if (Alignment == rtl::taLeftJustify) r.Left += DX;
  else if (Alignment == rtl::taCenter) r.Right -= DX;
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  gfx::HDC dc = Canvas->Handle();
  if (Layout == ui::tlTop) {
    r.Top = Rect.Top + DY;
  } else {
    // DT_CALCRECT rewrites the rectangle it is given, so the height is measured on a copy and r
    // keeps the cell's width.
    TRect calc = r;
    gfx::DrawTextEx(dc, Text.data(), static_cast<int>(Text.size()), calc, flags | gfx::DT_CALCRECT, &params);
    const int h = calc.Height();
    // In a cell from 10 to 50, text 16 high starts at 22 when centred, and at 32 when at the
    // bottom with DY 2; DY has no part in centring.
    r.Top = Layout == ui::tlCenter ? (Rect.Top + Rect.Bottom - h) / 2 : Rect.Bottom - h - DY;
  }
  // Text taller than its cell would spill above it.
  const bool clip = r.Top < Rect.Top && !dc->HasWorldTransform();
  gfx::HRGN saved = clip ? IntersectCanvasClipRectVd(Canvas, Rect) : nullptr;
  gfx::DrawTextEx(dc, Text.data(), static_cast<int>(Text.size()), r, flags, &params);
  // The flag decides, not the handle: a saved nullptr means there was no clip before, and that
  // state must be restored too.
  if (clip) RestoreCanvasClipRgnVd(Canvas, saved);
}

// One line as a run of the text. When wrapping, the CR or LF that ended it is not counted in
// Length, while a trailing space counts in both Length and Width.
struct TTextLineVd {
  int Start = 0;  // 0-based
  int Length = 0;
  int Width = 0;
};

std::vector<int> CharWidths(gfx::TCanvas* Canvas, const String& Text) {
  const int n = static_cast<int>(Text.size());
  std::vector<int> extents(n);
  gfx::TSize size;
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  // The call fills in running totals, so a character's width is the difference from its
  // predecessor: extents 7, 12, 20 give widths 7, 5, 8. Empty text skips the call and gives an
  // empty vector.
  if (n > 0) gfx::GetTextExtentExPoint(Canvas->Handle(), Text.data(), n, 0, nullptr, extents.data(), size);
  std::vector<int> widths(n);
  for (int i = 0; i < n; ++i) widths[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
  return widths;
}

// Lines as a cell shows the text: at CR, LF or CR LF when wrapping, and where a line
// grows past MaxWidth after a space.
std::vector<TTextLineVd> BreakTextLines(const String& Text, const std::vector<int>& Widths, int MaxWidth,
                                        bool WordWrap) {
  std::vector<TTextLineVd> lines;
  const int n = static_cast<int>(Text.size());
  int i = 0;
  // Each round yields one line, while the inner scan remembers the place after the last space.
  // With characters 5 wide, MaxWidth 22 and wrapping, "ab cd ef" goes over at d (25) and falls
  // back to "ab " with width 15; scanning again from c gives "cd " and then "ef".
  while (i < n) {
    const int start = i;
    int width = 0;
    int afterSpace = -1;
    int widthAtSpace = 0;
    for (int j = start;; ++j) {
      if (j == n) {
        lines.push_back({start, n - start, width});
        i = n;
        break;
      }
      const rtl::Char c = Text[j];
      if (WordWrap && (c == u'\r' || c == u'\n')) {
        lines.push_back({start, j - start, width});
        // CR LF is consumed as one break, so it leaves no empty line in between; two separate
        // breaks do.
        i = c == u'\r' && j + 1 < n && Text[j + 1] == u'\n' ? j + 2 : j + 1;
        break;
      }
      width += Widths[j];
      if (c == u' ') {
        afterSpace = j + 1;
        widthAtSpace = width;
      }
      // Until the line has a space there is nowhere to break, so a word wider than MaxWidth runs
      // on to the next space.
      if (width > MaxWidth && afterSpace > start) {
        if (WordWrap) {
          lines.push_back({start, afterSpace - start, widthAtSpace});
          i = afterSpace;
        } else {
          lines.push_back({start, j + 1 - start, width});
          i = j + 1;
        }
        break;
      }
    }
  }
  return lines;
}

int LineHeight(gfx::TCanvas* Canvas) {
  gfx::TTextMetric metric;
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  gfx::GetTextMetrics(Canvas->Handle(), metric);
  return metric.tmHeight;
}

}  // namespace

void WriteAlignedTextVd(gfx::TCanvas* Canvas, const TRect& Rect, int DX, int DY, const String& Text,
                        rtl::TAlignment Alignment) {
  if (PureBrushColour(Canvas)) {
    const int w = Canvas->TextWidth(Text);
    int x = Rect.Left + DX;
    // DX counts only for left alignment; right-aligned text keeps 3 pixels from the edge.
    if (Alignment == rtl::taRightJustify) x = Rect.Right - w - 3;
    else if (Alignment == rtl::taCenter) x = Rect.Left + Rect.Width() / 2 - w / 2;
    Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
    // ETO_OPAQUE fills all of Rect and ETO_CLIPPED cuts the text to it, so a single call paints
    // the whole cell.
    gfx::ExtTextOut(Canvas->Handle(), x, Rect.Top + DY, gfx::ETO_CLIPPED | gfx::ETO_OPAQUE, &Rect, Text);
    return;
  }
  TSharedTextCanvas shared(Canvas, Rect.Width(), Rect.Height());
  TRect r{DX, DY, Rect.Width(), Rect.Height()};
  shared.Canvas()->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  gfx::DrawText(shared.Canvas()->Handle(), Text, r,
                gfx::DT_NOPREFIX | gfx::DT_EXPANDTABS | gfx::DT_WORDBREAK | AlignmentFlags(Alignment));
  shared.CopyTo(Canvas, Rect);
}

void WriteCellTextVd(gfx::TCanvas* Canvas, const TRect& Rect, bool FillRect, int DX, int DY, const String& Text,
                     rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine, bool EndEllipsis,
                     int LeftMargin, int RightMargin, bool RightToLeftReading, bool SingleLine) {
  // This path paints the whole of Rect whatever FillRect says, because the shared canvas is filled
  // before the text goes in.
  if (!PureBrushColour(Canvas)) {
    TSharedTextCanvas shared(Canvas, Rect.Width(), Rect.Height());
    DrawCellTextExtended(shared.Canvas(), TRect{0, 0, Rect.Width(), Rect.Height()}, DX, DY, Text, Alignment, Layout,
                         MultiLine, EndEllipsis, LeftMargin, RightMargin, RightToLeftReading, SingleLine);
    shared.CopyTo(Canvas, Rect);
    return;
  }
  const bool simple = !MultiLine && LeftMargin == 0 && RightMargin == 0 && !EndEllipsis && Text.size() <= 32768 &&
                      SingleLine;
  if (simple) {
    std::optional<TClearBrushScope> clear;
    // With a clear brush TextRect leaves the background as it is.
    if (!FillRect) clear.emplace(Canvas);
    const gfx::TFontStyles style = Canvas->Font()->Style();
    const int w = style.Contains(gfx::fsBold) || style.Contains(gfx::fsItalic) ? TextWidthByDrawTextVd(Canvas, Text)
                                                                               : Canvas->TextWidth(Text);
    int x = Rect.Left + DX;
    if (Alignment == rtl::taRightJustify) x = Rect.Right - w - 1 - DX;
    else if (Alignment == rtl::taCenter) x = Rect.Left + Rect.Width() / 2 - w / 2;
    const int h = Canvas->TextHeight(Text);
    int y = Rect.Top;
    // DY is added again in the TextRect call, which is why it is taken off here. With a cell from
    // 0 to 20, text 12 high and DY 2, centring gives y 2 and draws at 4; the bottom layout gives y
    // 4 and draws at 6, leaving 2 below. Text too tall for the cell stays at the top.
    if (Layout != ui::tlTop && h < Rect.Height() - DY)
      y = Layout == ui::tlCenter ? (Rect.Top + Rect.Bottom - h) / 2 - DY : Rect.Bottom - h - 2 * DY;
    Canvas->TextRect(Rect, x, y + DY, Text);
    return;
  }
  std::optional<TClearBrushScope> clear;
  if (FillRect) Canvas->FillRect(Rect);
  else clear.emplace(Canvas);
  DrawCellTextExtended(Canvas, Rect, DX, DY, Text, Alignment, Layout, MultiLine, EndEllipsis, LeftMargin, RightMargin,
                       RightToLeftReading, SingleLine);
}

void WriteRotatedCellTextVd(gfx::TCanvas* Canvas, const TRect& Rect, bool FillRect, int DX, int DY,
                            const String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                            bool EndEllipsis) {
  gfx::HDC dc = Canvas->Handle();
  const int saved = gfx::SaveDC(dc);
  rtl::ScopeExit restore([dc, saved] { gfx::RestoreDC(dc, saved); });
  // A quarter turn: (u, v) lands on (v, -u), so text advancing along u reads upwards.
  gfx::XFORM rotation;
  rotation.eM11 = 0;
  rotation.eM12 = -1;
  rotation.eM21 = 1;
  rotation.eM22 = 0;
  if (!dc->HasWorldTransform()) {
    gfx::SetGraphicsMode(dc, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dc, &rotation);
  } else {
    // MWT_LEFTMULTIPLY applies the rotation before the transform already set, so the turned cell
    // still lands where that transform places it.
    gfx::ModifyWorldTransform(dc, &rotation, gfx::MWT_LEFTMULTIPLY);
  }
  // The cell is handed over in turned coordinates: Rect (10, 20, 40, 100) becomes (-100, 10, -20,
  // 40), whose corner (-100, 10) maps to (10, 100), the bottom left. SingleLine is false, so the
  // text is drawn by DrawTextEx.
  WriteCellTextVd(Canvas, TRect{-Rect.Bottom, Rect.Left, -Rect.Top, Rect.Right}, FillRect, DX, DY, Text, Alignment,
                  Layout, MultiLine, EndEllipsis, 0, 0, false, false);
}

String EllipsisTextVd(const String& Text, gfx::TCanvas* Canvas, int MaxWidth) {
  if (Canvas->TextWidth(Text) <= MaxWidth) return Text;
  const int length = static_cast<int>(Text.size());
  // Each round measures a shorter head. The first one drops two characters, so "abcdef" is tried
  // as "abcd...", and the last one is the bare "...". A long text in a narrow cell therefore costs
  // many measurements.
  for (int i = 1; i <= length; ++i) {
    const String candidate = Text.substr(0, std::max(length - i - 1, 0)) + u"...";
    if (Canvas->TextWidth(candidate) <= MaxWidth) return candidate;
  }
  return u"...";
}

int TextWidthByDrawTextVd(gfx::TCanvas* Canvas, const String& Text) {
  TRect r{0, 0, 0, 0};
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  // DT_CALCRECT only measures. Line breaks in the text still count, so the result is the width of
  // the widest line, and DT_NOPREFIX keeps ampersands as ordinary characters.
  gfx::DrawText(Canvas->Handle(), Text, r, gfx::DT_CALCRECT | gfx::DT_NOPREFIX);
  return r.Width();
}

void GetWrappedTextExtentVd(gfx::TCanvas* Canvas, int MaxWidth, const String& Text, gfx::TSize& Size, bool WordWrap) {
  const int lineHeight = LineHeight(Canvas);
  if (!WordWrap) {
    Size = {Canvas->TextWidth(Text), lineHeight};
    return;
  }
  const auto lines = BreakTextLines(Text, CharWidths(Canvas, Text), MaxWidth, true);
  int widest = 0;
  for (const TTextLineVd& line : lines) widest = std::max(widest, line.Width);
  // Empty text has no lines, so wrapping gives 0 × 0, where the unwrapped branch still answers one
  // line height.
  Size = {widest, static_cast<int>(lines.size()) * lineHeight};
}

int HighlightTextMatchesVd(gfx::TCanvas* Canvas, const TRect& Rect, int DX, int DY, bool VerticalCenter,
                           const String& Text, const String& SearchText, bool WholeWords, bool FirstOnly,
                           bool IgnoreCase, gfx::TColor HighlightColor, rtl::TAlignment Alignment, bool WordWrap) {
  std::vector<rtl::Integer> positions;
  // With FirstOnly a text matches only when it starts with the search text: a find further
  // in is no match.
  if (!FindSubstringPositionsVd(Text, SearchText, positions, IgnoreCase, WholeWords, FirstOnly)) return 0;
  const bool rightToLeft = TextStartsRightToLeftVd(Text, false);
  const std::vector<int> widths = CharWidths(Canvas, Text);
  const auto lines = BreakTextLines(Text, widths, Rect.Width() - DX, WordWrap);
  const int lineHeight = LineHeight(Canvas);
  // Two lines of 15 in a cell 40 high start at 20 - 15 = 5; DY is used only without centring.
  const int top = VerticalCenter ? Rect.Height() / 2 - static_cast<int>(lines.size()) * lineHeight / 2 : DY;
  const gfx::TColor brushColour = Canvas->Brush()->Color();
  const gfx::TBrushStyle brushStyle = Canvas->Brush()->Style();
  const gfx::TColor fontColour = Canvas->Font()->Color();
  rtl::ScopeExit restore([&] {
    Canvas->Brush()->SetColor(brushColour);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Font()->SetColor(fontColour);
  });
  Canvas->Brush()->SetColor(HighlightColor);
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Font()->SetColor(gfx::clWindowText);
  const int matchLength = static_cast<int>(SearchText.size());
  int outside = 0;
  for (const rtl::Integer pos : positions) {
    // The first line that ends past pos holds the match; the last line serves when none does.
    // Since wrapped lines leave out their CR and LF, a match starting on such a break goes to the
    // line after it.
    std::size_t lineIndex = lines.size() - 1;
    for (std::size_t l = 0; l < lines.size(); ++l)
      if (pos < lines[l].Start + lines[l].Length) {
        lineIndex = l;
        break;
      }
    const TTextLineVd& line = lines[lineIndex];
    int offset = 0;
    for (int k = line.Start; k < pos; ++k) offset += widths[k];
    int width = 0;
    for (int k = pos; k < pos + matchLength && k < static_cast<int>(widths.size()); ++k) width += widths[k];
    int lineLeft = DX;
    if (Alignment == rtl::taRightJustify) lineLeft = Rect.Width() - line.Width - DX - 1;
    else if (Alignment == rtl::taCenter) lineLeft = (Rect.Width() - line.Width) / 2;
    if (rightToLeft) offset = line.Width - offset - width;
    const int x = Rect.Left + lineLeft + offset;
    const int y = Rect.Top + top + static_cast<int>(lineIndex) * lineHeight;
    // The piece is taken from Text, not SearchText, so it keeps its own letter case; the solid
    // brush paints the highlight behind it.
    Canvas->TextOut(x, y, Text.substr(pos, matchLength));
    // Only the start counts, so a match merely cut off by the right edge is not reported.
    if (x >= Rect.Right || y >= Rect.Bottom) ++outside;
  }
  return outside;
}

}  // namespace vd
