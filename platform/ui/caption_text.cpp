// Captions of the standard controls: measuring before a window exists, drawing with the
// canvas's font, the disabled look, and accelerators.

#include <cwctype>

#include "platform/gfx/text.h"
#include "platform/ui/std_internal.h"
#include "platform/win/paint.h"

namespace ui::detail {

TMeasureCanvas::TMeasureCanvas(gfx::TFont* Font) {
  // The device context is the screen's, so text can be measured before the control has a window.
  // It is held until the destructor, and a null Font leaves the canvas with its own font.
  FDC = win::GetDC(0);
  FCanvas = rtl::Create<gfx::TCanvas>();
  FCanvas->SetHandle(FDC);
  if (Font != nullptr) FCanvas->SetFont(Font);
}

TMeasureCanvas::~TMeasureCanvas() {
  // The canvas lets go of the handle before it is freed, and the handle goes back last, so the
  // canvas never holds a released one.
  FCanvas->SetHandle(nullptr);
  rtl::Free(FCanvas);
  if (FDC != nullptr) win::ReleaseDC(0, FDC);
}

int CanvasDrawText(gfx::TCanvas* Canvas, const String& Text, TRect& Rect, unsigned Format) {
  // DrawText works on the raw handle, so the canvas must first have its font and brush ready
  // there.
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  return gfx::DrawText(Canvas->Handle(), Text, Rect, Format);
}

void DrawDisabledText(gfx::TCanvas* Canvas, const String& Text, TRect Rect, unsigned Format) {
  const TColor Saved = Canvas->Font()->Color();
  const gfx::TBrushStyle SavedStyle = Canvas->Brush()->Style();
  Canvas->Brush()->SetStyle(gfx::bsClear);
  // The highlight copy goes down first, one pixel right and below; the shadow copy then covers it
  // at the original place, leaving a light edge.
  gfx::OffsetRect(Rect, 1, 1);
  Canvas->Font()->SetColor(gfx::clBtnHighlight);
  CanvasDrawText(Canvas, Text, Rect, Format);
  gfx::OffsetRect(Rect, -1, -1);
  Canvas->Font()->SetColor(gfx::clBtnShadow);
  CanvasDrawText(Canvas, Text, Rect, Format);
  Canvas->Font()->SetColor(Saved);
  Canvas->Brush()->SetStyle(SavedStyle);
}

namespace {

char16_t FoldCase(char16_t C) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(C))); }

}  // namespace

bool IsAccel(win::WPARAM Key, const String& Caption) {
  // Writing I + 1 keeps an empty caption from wrapping size() - 1 round, and leaves a trailing '&'
  // without an accelerator.
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != u'&') continue;
    // "&&" is a plain ampersand: skip both.
    if (Caption[I + 1] == u'&') {
      ++I;
      continue;
    }
    // The first single '&' decides: "A && &B" skips the pair and answers only to B, in either
    // case.
    return FoldCase(Caption[I + 1]) == FoldCase(static_cast<char16_t>(Key));
  }
  return false;
}

}  // namespace ui::detail
