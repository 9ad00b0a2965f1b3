#pragma once
// Measuring and drawing text: the shared screen canvas for callers without a canvas of
// their own, font and text measurements, and text drawn in a rectangle by a parameter
// record.

#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text.h"
#include "platform/rtl/alignment.h"

namespace vd {

using rtl::TAlignment;
using rtl::taCenter;
using rtl::taLeftJustify;
using rtl::taRightJustify;

enum TTextLayoutVd { tlTopVd, tlCenterVd, tlBottomVd };
enum TTextWrapModeVd { twmNoWrapVd, twmWordBreakVd, twmSingleLineVd };

struct TTextDrawParamsVd {
  TAlignment Alignment = taLeftJustify;
  TTextLayoutVd Layout = tlTopVd;
  TTextWrapModeVd WrapMode = twmNoWrapVd;
  // False makes the canvas brush clear before drawing.
  bool Opaque = false;
  bool RightToLeftReading = false;
  bool EndEllipsis = false;
};

// A canvas on the whole screen's device context, made on first use and kept until the
// library's platform unit ends; only for measuring.
gfx::TCanvas* ScreenDCCanvasVd();
// Gives the screen's device context back and frees the canvas (the unit's finalization).
void FreeScreenDCCanvasVd();

// The font's text height (tmHeight, plus tmExternalLeading when asked), measured on
// Canvas when it has a handle, else on the shared canvas.
int GetFontTextHeightVd(gfx::TCanvas* Canvas, gfx::TFont* Font, bool AddExternalLeading);
// The canvas's text metrics; a canvas without a handle is measured on the shared canvas
// with its font.
bool GetTextMetricsVd(gfx::TCanvas* Canvas, gfx::TTextMetric& Metrics);

struct TTextExtentsVd {
  gfx::TSize Size{};
  // The extent from the start of the text to the end of each character.
  std::vector<int> Extents;
};
TTextExtentsVd GetTextExtentsVd(gfx::TCanvas* Canvas, const rtl::String& Text);

void DrawTextWithParamsVd(gfx::TCanvas* Canvas, const rtl::String& Text, const gfx::TRect& Rect,
                          const TTextDrawParamsVd& Params);
// Left, top, no wrapping, left to right; opaque unless the brush is already clear.
void DrawTextLeftTopVd(gfx::TCanvas* Canvas, const rtl::String& Text, const gfx::TRect& Rect);

// The font's height with its sign reversed, and its size in points.
int GetFontHeightPixelsVd(gfx::TFont* Font);
int GetFontSizeVd(gfx::TCanvas* Canvas, gfx::TFont* Font);

int DrawTextVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format);
int DrawTextExVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format,
                 gfx::DRAWTEXTPARAMS* Params);
int DrawTextExSimpleVd(gfx::HDC DC, const rtl::String& Text, gfx::TRect& Rect, unsigned Format);
bool ExtTextOutVd(gfx::HDC DC, int X, int Y, unsigned Options, const gfx::TRect* Rect, const rtl::String& Text,
                  const int* Dx = nullptr);

}  // namespace vd
