// A glyph and a caption on a button face, shared by the bit button and the speed
// button: which picture of the glyph the state shows, where picture and caption go, and
// the embossed look of a disabled one-picture glyph.

#include <algorithm>

#include "platform/gfx/text.h"
#include "platform/ui/std_internal.h"

namespace ui::detail {

// Lays out and paints a button's glyph and caption as one group. The drawing routine measures one
// picture of the glyph strip, has the layout place picture and text, then cuts out the picture for
// the current state and draws it before the caption. A state's numeric value is its position in
// the strip, and a state beyond the last picture falls back to picture 0. For a disabled button
// that fallback leads to an embossed silhouette instead of the normal picture.
int GlyphIndex(TButtonState State, int NumGlyphs) {
  const int Index = static_cast<int>(State);
  return Index < NumGlyphs ? Index : 0;
}

void CalcButtonLayout(gfx::TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                      TButtonLayout Layout, int Margin, int Spacing, TSize GlyphSize, unsigned BiDiFlags,
                      TPoint& GlyphPos, TRect& TextBounds) {
  const TPoint ClientSize{Client.Width(), Client.Height()};
  TPoint TextSize{0, 0};
  TextBounds = TRect{};
  if (!Caption.empty()) {
    TextBounds = TRect{0, 0, ClientSize.X, 0};
    // This call only measures: it resizes TextBounds to the text, and the size read from it drives
    // all the placement below.
    CanvasDrawText(Canvas, Caption, TextBounds, gfx::DT_CALCRECT | BiDiFlags);
    TextSize = TPoint{TextBounds.Width(), TextBounds.Height()};
  }
  const bool Horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  GlyphPos = TPoint{0, 0};
  TPoint TextPos{0, 0};
  // Side by side, both are centred across the face; stacked, both along it.
  if (Horizontal) {
    // The added 1 rounds an odd remainder up: a 16-high glyph on a 25-high face gets Y = (25 - 16
    // + 1) / 2 = 5.
    GlyphPos.Y = (ClientSize.Y - GlyphSize.cy + 1) / 2;
    TextPos.Y = (ClientSize.Y - TextSize.Y + 1) / 2;
  } else {
    GlyphPos.X = (ClientSize.X - GlyphSize.cx + 1) / 2;
    TextPos.X = (ClientSize.X - TextSize.X + 1) / 2;
  }
  // Without one of the two there is nothing to space.
  if (TextSize.X == 0 || GlyphSize.cx == 0) Spacing = 0;
  // -1 means automatic for both values. With a face 75 wide, a 16-wide glyph at the left and text
  // 30 wide, both automatic gives (75 - 46) / 3 = 9 for each. A fixed spacing of 4 gives a margin
  // of (75 - 50 + 1) / 2 = 13, which puts the text at 13 + 16 + 4 = 33.
  if (Margin == -1) {
    if (Spacing == -1) {
      const int Total = Horizontal ? GlyphSize.cx + TextSize.X : GlyphSize.cy + TextSize.Y;
      Margin = ((Horizontal ? ClientSize.X : ClientSize.Y) - Total) / 3;
      Spacing = Margin;
    } else {
      const int Total = Horizontal ? GlyphSize.cx + Spacing + TextSize.X : GlyphSize.cy + Spacing + TextSize.Y;
      Margin = ((Horizontal ? ClientSize.X : ClientSize.Y) - Total + 1) / 2;
    }
  } else if (Spacing == -1) {
    // A fixed margin centres the text in what the glyph leaves free: with margin 5 on that same
    // face, Rest is 75 - 21 = 54 and the spacing (54 - 30) / 2 = 12.
    const int Rest = Horizontal ? ClientSize.X - (Margin + GlyphSize.cx) : ClientSize.Y - (Margin + GlyphSize.cy);
    Spacing = (Rest - (Horizontal ? TextSize.X : TextSize.Y)) / 2;
  }
  switch (Layout) {
    case blGlyphLeft:
      GlyphPos.X = Margin;
      TextPos.X = GlyphPos.X + GlyphSize.cx + Spacing;
      break;
    case blGlyphRight:
      GlyphPos.X = ClientSize.X - Margin - GlyphSize.cx;
      TextPos.X = GlyphPos.X - Spacing - TextSize.X;
      break;
    case blGlyphTop:
      GlyphPos.Y = Margin;
      TextPos.Y = GlyphPos.Y + GlyphSize.cy + Spacing;
      break;
    case blGlyphBottom:
      GlyphPos.Y = ClientSize.Y - Margin - GlyphSize.cy;
      TextPos.Y = GlyphPos.Y - Spacing - TextSize.Y;
      break;
  }
  // Until here positions are relative to the face's corner; this moves them to canvas coordinates
  // and adds the shift of a pressed button.
  GlyphPos.X += Client.Left + Offset.X;
  GlyphPos.Y += Client.Top + Offset.Y;
  gfx::OffsetRect(TextBounds, TextPos.X + Client.Left + Offset.X, TextPos.Y + Client.Top + Offset.Y);
}

namespace {

// One picture of the glyph, with the glyph's transparent colour.
rtl::Owned<gfx::TBitmap> GlyphPart(gfx::TBitmap* Glyph, int Index, int Width, gfx::COLORREF Key) {
  rtl::Owned<gfx::TBitmap> Part(rtl::Create<gfx::TBitmap>(Width, Glyph->Height()));
  // The pictures lie side by side, so picture 2 of a strip with 16-wide pictures is copied from
  // columns 32 to 47.
  for (int Y = 0; Y < Glyph->Height(); ++Y)
    for (int X = 0; X < Width; ++X) Part->Image().SetPixel(X, Y, Glyph->Image().Pixel(Index * Width + X, Y));
  Part->SetTransparentColor(static_cast<TColor>(Key));
  Part->SetTransparent(true);
  return Part;
}

// The picture's shape in one colour, the rest transparent.
rtl::Owned<gfx::TBitmap> Silhouette(gfx::TBitmap* Part, gfx::COLORREF Key, gfx::COLORREF Ink) {
  // A key that differs from the ink.
  const gfx::COLORREF Clear = Ink == 0xFF00FF ? 0x00FF00 : 0xFF00FF;
  rtl::Owned<gfx::TBitmap> Result(rtl::Create<gfx::TBitmap>(Part->Width(), Part->Height()));
  // The mask drops the top byte of the pixel, so only the colour is compared with Key, which the
  // caller has masked the same way.
  for (int Y = 0; Y < Part->Height(); ++Y)
    for (int X = 0; X < Part->Width(); ++X)
      Result->Image().SetPixel(X, Y, (Part->Image().Pixel(X, Y) & 0xFFFFFF) == Key ? Clear : Ink);
  Result->SetTransparentColor(static_cast<TColor>(Clear));
  Result->SetTransparent(true);
  return Result;
}

}  // namespace

void DrawButtonGlyphAndText(gfx::TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                            gfx::TBitmap* Glyph, int NumGlyphs, TButtonLayout Layout, int Margin, int Spacing,
                            TButtonState State, unsigned BiDiFlags) {
  // Keeps the divisions below from dividing by zero.
  NumGlyphs = std::clamp(NumGlyphs, 1, 4);
  // A strip narrower than its picture count, such as 3 pixels for 4 pictures, counts as no glyph,
  // and the caption is laid out alone.
  const bool HasGlyph = Glyph != nullptr && !Glyph->Empty() && Glyph->Width() / NumGlyphs > 0;
  const TSize GlyphSize = HasGlyph ? TSize{Glyph->Width() / NumGlyphs, Glyph->Height()} : TSize{0, 0};
  TPoint GlyphPos{};
  TRect TextBounds{};
  CalcButtonLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, GlyphSize, BiDiFlags, GlyphPos,
                   TextBounds);
  if (HasGlyph) {
    const gfx::COLORREF Key = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Glyph->TransparentColor())) & 0xFFFFFF;
    const int Index = GlyphIndex(State, NumGlyphs);
    rtl::Owned<gfx::TBitmap> Part = GlyphPart(Glyph, Index, GlyphSize.cx, Key);
    if (State == bsDisabled && Index == 0) {
      // No picture of its own for the disabled state: the shape embossed.
      const gfx::COLORREF Light = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnHighlight)) & 0xFFFFFF;
      const gfx::COLORREF Dark = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnShadow)) & 0xFFFFFF;
      // The light copy goes first, one pixel down and right; the dark one then covers it except
      // along the lower right edges.
      Canvas->Draw(GlyphPos.X + 1, GlyphPos.Y + 1, Silhouette(Part.get(), Key, Light).get());
      Canvas->Draw(GlyphPos.X, GlyphPos.Y, Silhouette(Part.get(), Key, Dark).get());
    } else {
      Canvas->Draw(GlyphPos.X, GlyphPos.Y, Part.get());
    }
  }
  if (Caption.empty()) return;
  // A clear brush keeps the text from painting a background over the face.
  Canvas->Brush()->SetStyle(gfx::bsClear);
  const unsigned Flags = gfx::DT_CENTER | gfx::DT_VCENTER | BiDiFlags;
  if (State == bsDisabled)
    DrawDisabledText(Canvas, Caption, TextBounds, Flags);
  else
    CanvasDrawText(Canvas, Caption, TextBounds, Flags);
}

}  // namespace ui::detail
