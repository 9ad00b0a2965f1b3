/*
 * Splits colours into red, green and blue integers and computes on those. ColorChannels resolves
 * system colours on the way in, so a newly made colour is plain RGB and no longer follows the
 * system colour it came from. Grey conversion and the choice of the darker colour rest on the same
 * weighted luminance.
 */
#include "components/tools/painting/color_math.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

using TChannelsVd = std::array<int, 3>;

TChannelsVd ColorChannels(gfx::TColor Color) {
  const auto rgb = static_cast<rtl::Cardinal>(gfx::ColorToRGB(Color));
  return {gfx::GetRValue(rgb), gfx::GetGValue(rgb), gfx::GetBValue(rgb)};
}

int ClampChannel(rtl::Int64 V) { return static_cast<int>(std::clamp<rtl::Int64>(V, 0, 255)); }

gfx::TColor ChannelsColor(const TChannelsVd& C) { return gfx::RGB(C[0], C[1], C[2]); }

}  // namespace

gfx::TColor MixColorsVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Integer Factor) {
  return MixColorsVd(Color1, Color2, static_cast<rtl::Double>(Factor));
}

gfx::TColor MixColorsVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Double Factor) {
  // NaN would pass through the clamp below and has no valid conversion to int.
  if (!std::isfinite(Factor)) throw rtl::EInvalidOp(u"Invalid colour mixing factor");
  const TChannelsVd a = ColorChannels(Color1);
  const TChannelsVd b = ColorChannels(Color2);
  TChannelsVd r;
  // Clamped before it becomes an integer: a factor far out of range only pushes the
  // channel to its end.
  for (int i = 0; i < 3; ++i)
    r[i] = static_cast<int>(std::clamp(a[i] + std::trunc((b[i] - a[i]) / 255.0 * Factor), 0.0, 255.0));
  return ChannelsColor(r);
}

gfx::TColor MixColorsByPercentVd(gfx::TColor Color1, gfx::TColor Color2, rtl::Integer Percent) {
  const TChannelsVd a = ColorChannels(Color1);
  const TChannelsVd b = ColorChannels(Color2);
  TChannelsVd r;
  // From 10 to 20 at 25 percent gives 12.5, which rounds to the even 12. A percentage outside 0 to
  // 100 overshoots and is clamped.
  for (int i = 0; i < 3; ++i)
    r[i] = ClampChannel(rtl::Round(a[i] + static_cast<rtl::Extended>(Percent) * (b[i] - a[i]) / 100));
  return ChannelsColor(r);
}

rtl::Integer ColorLuminanceVd(gfx::TColor Color) {
  const TChannelsVd c = ColorChannels(Color);
  // The weights add up to 256, so white stays at 255 after the shift.
  return (77 * c[0] + 150 * c[1] + 29 * c[2]) >> 8;
}

gfx::TColor ColorToGrayVd(gfx::TColor Color) {
  const int l = ColorLuminanceVd(Color);
  return gfx::RGB(l, l, l);
}

gfx::TColor DarkerColorVd(gfx::TColor Color1, gfx::TColor Color2) {
  return ColorLuminanceVd(Color2) < ColorLuminanceVd(Color1) ? Color2 : Color1;
}

gfx::TColor ColorWithLightnessVd(gfx::TColor Color, rtl::Integer Lightness) {
  const TChannelsVd c = ColorChannels(Color);
  const double r = c[0] / 255.0, g = c[1] / 255.0, b = c[2] / 255.0;
  const double maxC = std::max({r, g, b});
  const double minC = std::min({r, g, b});
  const double l0 = (maxC + minC) / 2;
  const double delta = maxC - minC;
  double hue = 0;
  double sat = 0;
  // Greys have no hue, and skipping them avoids a division by zero.
  if (delta > 0) {
    sat = l0 > 0.5 ? delta / (2 - maxC - minC) : delta / (maxC + minC);
    if (maxC == r) hue = (g - b) / delta + (g < b ? 6 : 0);
    else if (maxC == g) hue = (b - r) / delta + 2;
    else hue = (r - g) / delta + 4;
    hue /= 6;
  }
  const double l = std::clamp(Lightness / 256.0, 0.0, 1.0);
  if (sat == 0) {
    const int v = ClampChannel(rtl::Round(l * 255));
    return gfx::RGB(v, v, v);
  }
  // q and p are the highest and lowest channel values of the new colour. Pure red at Lightness 128
  // has l 0.5 and sat 1, so q is 1 and p is 0, which gives red 255 and the others 0.
  const double q = l < 0.5 ? l * (1 + sat) : l + sat - l * sat;
  const double p = 2 * l - q;
  auto channel = [&](double t) {
    // Hue is a fraction of a full turn, so a third added or taken off wraps round.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    double v = p;
    if (t < 1.0 / 6) v = p + (q - p) * 6 * t;
    else if (t < 0.5) v = q;
    else if (t < 2.0 / 3) v = p + (q - p) * (2.0 / 3 - t) * 6;
    return ClampChannel(rtl::Round(v * 255));
  };
  return gfx::RGB(channel(hue + 1.0 / 3), channel(hue), channel(hue - 1.0 / 3));
}

}  // namespace vd
