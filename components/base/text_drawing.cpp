/*
 * Measures and draws text through device contexts. Font heights and metrics come from the caller's
 * canvas when it has a handle, otherwise from a screen canvas made on demand and held in two
 * globals until it is freed. Before a canvas handle is used, RequiredState brings the canvas's
 * font into it, since the system calls see only what is selected in the device context. Drawing by
 * a parameter record turns the record into format flags and works out the vertical position
 * itself.
 */
#include "components/base/text_drawing.h"

#include "platform/gfx/dc.h"

namespace vd {

namespace {

// The canvas and its device context are made and dropped together, so a null canvas also means
// that no context is held.
gfx::TCanvas* g_screenCanvas = nullptr;
gfx::HDC g_screenDC = nullptr;

// The canvas to measure Canvas's font on: itself when it has a handle.
gfx::TCanvas* MeasuringCanvas(gfx::TCanvas* Canvas, gfx::TFont* Font) {
  if (Canvas != nullptr && Canvas->HandleAllocated()) return Canvas;
  gfx::TCanvas* shared = ScreenDCCanvasVd();
  // The font stays on the shared canvas after the call; without a Font the canvas measures with
  // the one it already has.
  if (Font != nullptr) shared->SetFont(Font);
  return shared;
}

unsigned DrawFlags(const TTextDrawParamsVd& Params) {
  // An ampersand is drawn as it stands instead of underlining the next character, and tabs are
  // expanded.
  unsigned flags = gfx::DT_NOPREFIX | gfx::DT_EXPANDTABS;
  switch (Params.Alignment) {
    case taLeftJustify:
      flags |= gfx::DT_LEFT;
      break;
    case taRightJustify:
      flags |= gfx::DT_RIGHT;
      break;
    case taCenter:
      flags |= gfx::DT_CENTER;
      break;
  }
  // With twmNoWrapVd neither flag is set, so the text breaks only at its own line breaks.
  if (Params.WrapMode == twmWordBreakVd) flags |= gfx::DT_WORDBREAK;
  if (Params.WrapMode == twmSingleLineVd) flags |= gfx::DT_SINGLELINE;
  if (Params.EndEllipsis) flags |= gfx::DT_END_ELLIPSIS;
  if (Params.RightToLeftReading) flags |= gfx::DT_RTLREADING;
  return flags;
}

}  // namespace

gfx::TCanvas* ScreenDCCanvasVd() {
  if (g_screenCanvas == nullptr) {
    g_screenDC = gfx::GetDC(nullptr);
    g_screenCanvas = rtl::Create<gfx::TCanvas>();
    g_screenCanvas->SetHandle(g_screenDC);
  }
  return g_screenCanvas;
}

void FreeScreenDCCanvasVd() {
  if (g_screenCanvas == nullptr) return;
  // The canvas must let go of the handle before the context is released, or it would be left
  // holding one that is no longer valid.
  g_screenCanvas->SetHandle(nullptr);
  gfx::ReleaseDC(nullptr, g_screenDC);
  g_screenDC = nullptr;
  rtl::FreeAndNil(g_screenCanvas);
}

int GetFontTextHeightVd(gfx::TCanvas* Canvas, gfx::TFont* Font, bool AddExternalLeading) {
  gfx::TTextMetric metrics;
  if (Canvas != nullptr && Canvas->HandleAllocated()) {
    // The caller's canvas keeps its own font: the one measured is selected only meanwhile.
    Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    gfx::HDC dc = Canvas->Handle();
    // Without a Font previous stays null, which also skips the restore below, and the canvas's own
    // font is measured.
    const gfx::HFONT previous = Font != nullptr ? gfx::SelectObject(dc, Font->Handle()) : nullptr;
    gfx::GetTextMetrics(dc, metrics);
    if (previous != nullptr) gfx::SelectObject(dc, previous);
  } else {
    gfx::TCanvas* shared = MeasuringCanvas(nullptr, Font);
    shared->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    gfx::GetTextMetrics(shared->Handle(), metrics);
  }
  return metrics.tmHeight + (AddExternalLeading ? metrics.tmExternalLeading : 0);
}

bool GetTextMetricsVd(gfx::TCanvas* Canvas, gfx::TTextMetric& Metrics) {
  // The font argument matters only when the shared canvas steps in; a canvas with a handle is
  // returned as it is.
  gfx::TCanvas* canvas = MeasuringCanvas(Canvas, Canvas != nullptr ? Canvas->Font() : nullptr);
  canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  return gfx::GetTextMetrics(canvas->Handle(), Metrics);
}

TTextExtentsVd GetTextExtentsVd(gfx::TCanvas* Canvas, const rtl::String& Text) {
  constexpr int kMaxExtent = 10000;
  TTextExtentsVd result;
  // The call below writes an int per character straight into this buffer, so it needs its full
  // length beforehand.
  result.Extents.resize(Text.size());
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  int fit = 0;
  gfx::GetTextExtentExPoint(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), kMaxExtent, &fit,
                            result.Extents.data(), result.Size);
  return result;
}

void DrawTextWithParamsVd(gfx::TCanvas* Canvas, const rtl::String& Text, const gfx::TRect& Rect,
                          const TTextDrawParamsVd& Params) {
  const unsigned flags = DrawFlags(Params);
  // This has to come before RequiredState, which brings the brush into the handle. The brush is
  // still clear when the method returns.
  if (!Params.Opaque) Canvas->Brush()->SetStyle(gfx::bsClear);
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  gfx::TRect drawRect = Rect;
  // The system's own vertical alignment flags work only for single-line text, so the height is
  // measured first and the top edge moved. With Top 10, Bottom 50 and a text 16 high, centring
  // starts at (50 + 10 - 16) / 2 = 22 and bottom layout at 34.
  if (Params.Layout != tlTopVd) {
    // DT_CALCRECT draws nothing and overwrites the rectangle with the measured one, hence the
    // copy.
    gfx::TRect measured = Rect;
    gfx::DrawTextEx(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), measured, flags | gfx::DT_CALCRECT,
                    nullptr);
    const int textHeight = measured.Height();
    if (Params.Layout == tlCenterVd)
      drawRect.Top = (Rect.Bottom + Rect.Top - textHeight) / 2;
    else
      drawRect.Top = Rect.Bottom - textHeight;
  }
  // The text goes straight to the handle, so the canvas's change notifications are raised by hand
  // around it.
  Canvas->Changing();
  gfx::DrawTextEx(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), drawRect, flags, nullptr);
  Canvas->Changed();
}

void DrawTextLeftTopVd(gfx::TCanvas* Canvas, const rtl::String& Text, const gfx::TRect& Rect) {
  TTextDrawParamsVd params;
  // Opaque follows the brush, so the call leaves the brush style as it found it.
  params.Opaque = Canvas->Brush()->Style() != gfx::bsClear;
  DrawTextWithParamsVd(Canvas, Text, Rect, params);
}

int GetFontHeightPixelsVd(gfx::TFont* Font) { return -Font->Height(); }

// The canvas plays no part, so null will do for it.
int GetFontSizeVd(gfx::TCanvas*, gfx::TFont* Font) { return Font->Size(); }

// Rect is passed by reference because DT_CALCRECT in Format writes the measured rectangle back to
// the caller.
int DrawTextVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format) {
  return gfx::DrawText(DC, Text, Rect, Format);
}

int DrawTextExVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format,
                 gfx::DRAWTEXTPARAMS* Params) {
  return gfx::DrawTextEx(DC, Text.c_str(), static_cast<int>(Text.size()), Rect, Format, Params);
}

int DrawTextExSimpleVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format) {
  return DrawTextExVd(DC, Text, Rect, Format, nullptr);
}

bool ExtTextOutVd(gfx::HDC DC, int X, int Y, unsigned Options, const gfx::TRect* Rect, const rtl::String& Text,
                  const int* Dx) {
  return gfx::ExtTextOut(DC, X, Y, Options, Rect, Text, Dx);
}

}  // namespace vd
