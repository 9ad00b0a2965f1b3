#pragma once
// Measuring text in a column's fonts: on the grid's canvas, or on a screen device context
// borrowed for the measurement while the grid has no window yet.

#include "platform/gfx/font.h"
#include "platform/rtl/types.h"

namespace vd {

class TCustomDBAxisGridVd;

struct TFontMeasureVd {
  rtl::Integer ZeroWidth = 0;
  rtl::Integer Overhang = 0;
  rtl::Integer AveCharWidth = 0;
};

// The width of "0", the overhang and the average character width of Font.
TFontMeasureVd MeasureFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font);
rtl::Integer TextWidthInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text);
rtl::Integer TextHeightInFontVd(TCustomDBAxisGridVd* Grid, gfx::TFont* Font, const rtl::String& Text);

}  // namespace vd
