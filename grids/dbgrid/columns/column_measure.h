#pragma once
// Measuring text in a column's fonts: on the grid's canvas, or on a screen device context
// borrowed for the measurement while the grid has no window yet.

#include "grids/axis/axis_grid.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/types.h"
#include "platform/win/paint.h"

namespace vd {

struct TFontMeasureVd {
  rtl::Integer ZeroWidth = 0;
  rtl::Integer Overhang = 0;
  rtl::Integer AveCharWidth = 0;
};

// The width of "0", the overhang and the average character width of Font.
TFontMeasureVd MeasureFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font);
rtl::Integer TextWidthInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text);
rtl::Integer TextHeightInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text);

// Runs Measure on a canvas with Font selected; the grid's canvas gets its own font back and
// a borrowed screen context is released, whatever Measure does.
template <class F>
auto WithFontCanvas(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, F&& Measure) {
  if (Grid != nullptr && Grid->HandleAllocated()) {
    gfx::TCanvas* canvas = Grid->Canvas();
    rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
    saved->Assign(canvas->Font());
    rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
    canvas->Font()->Assign(Font);
    canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    return Measure(canvas);
  }
  gfx::HDC dc = win::GetDC(0);
  rtl::Owned<gfx::TCanvas> canvas(rtl::Create<gfx::TCanvas>());
  rtl::ScopeExit release([&canvas, dc] {
    canvas->SetHandle(nullptr);
    win::ReleaseDC(0, dc);
  });
  canvas->SetHandle(dc);
  canvas->Font()->Assign(Font);
  canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  return Measure(canvas.get());
}

}  // namespace vd
