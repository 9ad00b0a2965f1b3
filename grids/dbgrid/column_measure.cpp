/*
 * Measures text and font metrics for a grid, even before it has a window. The public functions
 * differ only in what they ask of the canvas; WithFontCanvas picks the canvas, selects the font
 * and undoes its changes on every way out.
 */
#include "grids/dbgrid/column_measure.h"

#include "grids/axis/axis_grid.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// Runs Measure on a canvas with Font selected; the grid's canvas gets its own font back and
// a borrowed screen context is released, whatever Measure does.
template <class F>
auto WithFontCanvas(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, F&& Measure) {
  if (Grid != nullptr && Grid->HandleAllocated()) {
    gfx::TCanvas* canvas = Grid->Canvas();
    // A copy rather than a pointer, because the canvas font is assigned in place below and would
    // take the saved values with it.
    rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
    saved->Assign(canvas->Font());
    rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
    canvas->Font()->Assign(Font);
    // Brings the assigned font into the device context, as GetTextMetrics reads whatever font is
    // selected there.
    canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    return Measure(canvas);
  }
  gfx::HDC dc = win::GetDC(0);
  rtl::Owned<gfx::TCanvas> canvas(rtl::Create<gfx::TCanvas>());
  // Declared after the canvas, so it runs before the canvas is destroyed. The handle is detached
  // first, so that the canvas never holds a context already given back.
  rtl::ScopeExit release([&canvas, dc] {
    canvas->SetHandle(nullptr);
    win::ReleaseDC(0, dc);
  });
  canvas->SetHandle(dc);
  canvas->Font()->Assign(Font);
  canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  return Measure(canvas.get());
}

}  // namespace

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
