/*
 * Measures text by handing a small function to WithFontCanvas, which selects the font, runs the
 * function and puts the canvas back. Results are returned by value, since the canvas may exist
 * only during the call.
 */
#include "grids/dbgrid/columns/column_measure.h"

#include "platform/gfx/text.h"

namespace vd {

// Both the text metrics and the width of "0" are read in one canvas session, so they describe the
// same selected font.
TFontMeasureVd MeasureFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font) {
  return WithFontCanvas(Grid, Font, [](gfx::TCanvas* Canvas) {
    gfx::TTextMetric metric;
    gfx::GetTextMetrics(Canvas->Handle(), metric);
    TFontMeasureVd result;
    result.ZeroWidth = Canvas->TextWidth(u"0");
    result.Overhang = metric.tmOverhang;
    result.AveCharWidth = metric.tmAveCharWidth;
    return result;
  });
}

rtl::Integer TextWidthInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text) {
  return WithFontCanvas(Grid, Font, [&Text](gfx::TCanvas* Canvas) { return Canvas->TextWidth(Text); });
}

rtl::Integer TextHeightInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text) {
  return WithFontCanvas(Grid, Font, [&Text](gfx::TCanvas* Canvas) { return Canvas->TextHeight(Text); });
}

}  // namespace vd
