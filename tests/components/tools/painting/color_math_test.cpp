#include "components/tools/painting/color_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/exceptions.h"

namespace {

using gfx::RGB;

TEST(ColorMath, LuminanceGreyAndDarkerColour) {
  EXPECT_EQ(vd::ColorLuminanceVd(gfx::clWhite), 255);
  EXPECT_EQ(vd::ColorLuminanceVd(gfx::clBlack), 0);
  EXPECT_EQ(vd::ColorToGrayVd(gfx::clRed), RGB(76, 76, 76));
  // Red and grey 76 have the same luminance: the first colour wins the tie.
  EXPECT_EQ(vd::DarkerColorVd(gfx::clRed, RGB(76, 76, 76)), gfx::clRed);
  EXPECT_EQ(vd::DarkerColorVd(RGB(76, 76, 76), gfx::clRed), RGB(76, 76, 76));
  EXPECT_EQ(vd::DarkerColorVd(gfx::clWhite, gfx::clNavy), gfx::clNavy);
}

TEST(ColorMath, MixingAtItsEndsAndInBetween) {
  struct {
    gfx::TColor C1, C2;
    int Factor;
    gfx::TColor Expected;
  } const cases[] = {
      {gfx::clBlack, gfx::clWhite, 0, gfx::clBlack},
      {gfx::clBlack, gfx::clWhite, 255, gfx::clWhite},
      // Truncation toward zero on the way down: 255 - 128 = 127.
      {gfx::clWhite, gfx::clBlack, 128, RGB(127, 127, 127)},
      {RGB(10, 20, 30), RGB(20, 40, 60), 128, RGB(15, 30, 45)},
      // Factors beyond the range are clamped per channel.
      {RGB(100, 100, 100), gfx::clWhite, 1000, gfx::clWhite},
  };
  for (const auto& c : cases) EXPECT_EQ(vd::MixColorsVd(c.C1, c.C2, c.Factor), c.Expected) << c.Factor;
}

TEST(ColorMath, MixingByAFractionOfTheWay) {
  struct {
    gfx::TColor C1, C2;
    double Factor;
    gfx::TColor Expected;
  } const cases[] = {
      // A third and two thirds of the way.
      {gfx::clBlack, gfx::clWhite, 85.33, RGB(85, 85, 85)},
      {gfx::clBlack, gfx::clWhite, 170.67, RGB(170, 170, 170)},
      // Each channel on its own, truncated toward zero both ways: 30 - 20.08, 255 - 170.67.
      {RGB(0, 30, 255), RGB(255, 0, 0), 170.67, RGB(170, 10, 85)},
      // The fraction counts: 200/255 × 127.5 is exactly 100, × 127.4 just under.
      {gfx::clBlack, RGB(200, 200, 200), 127.5, RGB(100, 100, 100)},
      {gfx::clBlack, RGB(200, 200, 200), 127.4, RGB(99, 99, 99)},
      // Factors beyond the range are clamped per channel, however far.
      {RGB(100, 100, 100), gfx::clWhite, 1000.5, gfx::clWhite},
      {RGB(100, 100, 100), gfx::clWhite, -1e300, gfx::clBlack},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vd::MixColorsVd(c.C1, c.C2, c.Factor), c.Expected) << c.Factor;
  }
  // The integer factor keeps its own overload and the same rule.
  EXPECT_EQ(vd::MixColorsVd(gfx::clBlack, gfx::clWhite, 85), RGB(85, 85, 85));
  EXPECT_THROW(vd::MixColorsVd(gfx::clBlack, gfx::clWhite, std::nan("")), rtl::EInvalidOp);
  EXPECT_THROW(vd::MixColorsVd(gfx::clBlack, gfx::clWhite, HUGE_VAL), rtl::EInvalidOp);
}

TEST(ColorMath, MixingByPercentRoundsHalvesToEvenAndResolvesSystemColours) {
  EXPECT_EQ(vd::MixColorsByPercentVd(RGB(1, 2, 3), RGB(201, 202, 203), 0), RGB(1, 2, 3));
  EXPECT_EQ(vd::MixColorsByPercentVd(RGB(1, 2, 3), RGB(201, 202, 203), 100), RGB(201, 202, 203));
  // 0 + 50% of 1 = 0.5 → 0; 0 + 50% of 3 = 1.5 → 2; 0 + 50% of 5 = 2.5 → 2.
  EXPECT_EQ(vd::MixColorsByPercentVd(gfx::clBlack, RGB(1, 3, 5), 50), RGB(0, 2, 2));
  const gfx::TColor face = static_cast<gfx::TColor>(gfx::ColorToRGB(gfx::clBtnFace));
  EXPECT_EQ(vd::MixColorsByPercentVd(gfx::clBtnFace, gfx::clBlack, 0), face);
}

TEST(ColorMath, LightnessKeepsHueAndSaturation) {
  EXPECT_EQ(vd::ColorWithLightnessVd(gfx::clRed, 128), gfx::clRed);
  EXPECT_EQ(vd::ColorWithLightnessVd(gfx::clRed, 64), RGB(128, 0, 0));
  EXPECT_EQ(vd::ColorWithLightnessVd(gfx::clRed, 192), RGB(255, 128, 128));
  EXPECT_EQ(vd::ColorWithLightnessVd(RGB(10, 10, 10), 128), RGB(128, 128, 128));
  EXPECT_EQ(vd::ColorWithLightnessVd(gfx::clBlue, 0), gfx::clBlack);
  EXPECT_EQ(vd::ColorWithLightnessVd(gfx::clBlue, 256), gfx::clWhite);
}

}  // namespace
