// The canvas's text and graphic output: the canvas puts its font, brush and colours into
// the context, then the text layer and the graphic draw there.

#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/text.h"

namespace gfx {

void TCanvas::TextOut(int X, int Y, const rtl::String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  HDC dc = Handle();
  ExtTextOut(dc, X, Y, static_cast<unsigned>(FTextFlags), nullptr, Text);
  // The pen moves to the end of the text, as the classic canvas leaves it.
  dc->MoveTo(X + gfx::TextWidth(dc, Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const rtl::String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  unsigned options = ETO_CLIPPED | static_cast<unsigned>(FTextFlags);
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(Handle(), X, Y, options, &Rect, Text);
  Changed();
}

TSize TCanvas::TextExtent(const rtl::String& Text) {
  RequiredState({csHandleValid, csFontValid});
  return gfx::TextExtent(Handle(), Text);
}

rtl::Integer TCanvas::TextWidth(const rtl::String& Text) { return TextExtent(Text).cx; }

rtl::Integer TCanvas::TextHeight(const rtl::String& Text) { return TextExtent(Text).cy; }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) { Draw(X, Y, Graphic, 255); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic, rtl::Byte Opacity) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()), Opacity);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  Graphic->Draw(this, Rect, 255);
}

}  // namespace gfx
