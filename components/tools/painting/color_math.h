#pragma once
// Colour arithmetic on red, green and blue; system colours are resolved through the
// active style first.

#include "platform/gfx/color.h"

namespace vd {

// Each channel moves Factor/255 of the way from Color1 to Color2 (truncated).
gfx::TColor MixColorsVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Integer Factor);
// The same with a fractional factor: 85.33 moves a third of the way, 170.67 two thirds.
gfx::TColor MixColorsVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Double Factor);
// Each channel moves Percent/100 of the way, rounded half to even.
gfx::TColor MixColorsByPercentVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Integer Percent);
// (77 R + 150 G + 29 B) shr 8.
rtl::Integer ColorLuminanceVd(gfx::TColor Color);
gfx::TColor ColorToGrayVd(gfx::TColor Color);
// The darker by luminance; Color1 on a tie.
gfx::TColor DarkerColorVd(gfx::TColor Color1, gfx::TColor Color2);
// Color's hue and saturation at lightness Lightness/256.
gfx::TColor ColorWithLightnessVd(gfx::TColor Color, rtl::Integer Lightness);

}  // namespace vd
