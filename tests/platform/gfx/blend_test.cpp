#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::SolidBrush;
using test::TPixelImage;

BLENDFUNCTION Constant(rtl::Byte Alpha) {
  BLENDFUNCTION blend;
  blend.SourceConstantAlpha = Alpha;
  return blend;
}

TEST(AlphaBlend, ConstantAlpha128MixesSourceAndDestinationHalfAndHalf) {
  TPixelImage src(2, 1, 0xFFFFFF);
  src.DC.SetPixel(1, 0, RGB(255, 0, 0));
  TPixelImage dst(3, 1, 0x000000);
  dst.DC.SetPixel(1, 0, RGB(0, 0, 255));
  ASSERT_TRUE(AlphaBlend(&dst.DC, 0, 0, 2, 1, &src.DC, 0, 0, 2, 1, Constant(128)));
  EXPECT_EQ(dst.At(0, 0), static_cast<COLORREF>(RGB(128, 128, 128)));  // white over black
  EXPECT_EQ(dst.At(1, 0), static_cast<COLORREF>(RGB(128, 0, 127)));    // red over blue
  EXPECT_EQ(dst.At(2, 0), 0x000000u);                                  // outside the target
  EXPECT_EQ(dst.Surface.PixelARGB(0, 0) >> 24, 255u);                  // still opaque
}

TEST(AlphaBlend, ConstantAlphaEndpointsCopyOrLeaveAlone) {
  TPixelImage src(1, 1, RGB(10, 200, 30));
  TPixelImage dst(2, 1, RGB(50, 60, 70));
  AlphaBlend(&dst.DC, 0, 0, 1, 1, &src.DC, 0, 0, 1, 1, Constant(255));
  AlphaBlend(&dst.DC, 1, 0, 1, 1, &src.DC, 0, 0, 1, 1, Constant(0));
  EXPECT_EQ(dst.At(0, 0), static_cast<COLORREF>(RGB(10, 200, 30)));
  EXPECT_EQ(dst.At(1, 0), static_cast<COLORREF>(RGB(50, 60, 70)));
}

TEST(AlphaBlend, PerPixelAlphaLetsTheDestinationShowThrough) {
  TPixelImage src(2, 1);
  src.Surface.SetPixelARGB(0, 0, 0x80800000);  // red at half coverage, premultiplied
  src.Surface.SetPixelARGB(1, 0, 0x00000000);  // fully transparent
  TPixelImage dst(2, 1, RGB(0, 0, 255));
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(&dst.DC, 0, 0, 2, 1, &src.DC, 0, 0, 2, 1, blend);
  EXPECT_EQ(dst.At(0, 0), static_cast<COLORREF>(RGB(128, 0, 127)));
  EXPECT_EQ(dst.At(1, 0), static_cast<COLORREF>(RGB(0, 0, 255)));
  blend.SourceConstantAlpha = 0;
  AlphaBlend(&dst.DC, 0, 0, 2, 1, &src.DC, 0, 0, 2, 1, blend);
  EXPECT_EQ(dst.At(0, 0), static_cast<COLORREF>(RGB(128, 0, 127)));
}

TEST(AlphaBlend, SourceIsStretchedOntoTheDestination) {
  TPixelImage src(2, 1, 0xFFFFFF);
  src.DC.SetPixel(0, 0, 0x000000);
  TPixelImage dst(4, 2, 0x000000);
  AlphaBlend(&dst.DC, 0, 0, 4, 2, &src.DC, 0, 0, 2, 1, Constant(255));
  EXPECT_EQ(dst.At(0, 0), 0x000000u);
  EXPECT_EQ(dst.At(1, 1), 0x000000u);
  EXPECT_EQ(dst.At(2, 0), 0xFFFFFFu);
  EXPECT_EQ(dst.At(3, 1), 0xFFFFFFu);
}

TEST(AlphaBlend, RespectsTheClip) {
  TPixelImage src(2, 1, 0xFFFFFF);
  TPixelImage dst(2, 1, 0x000000);
  IntersectClipRect(&dst.DC, 1, 0, 2, 1);
  AlphaBlend(&dst.DC, 0, 0, 2, 1, &src.DC, 0, 0, 2, 1, Constant(255));
  EXPECT_EQ(dst.At(0, 0), 0x000000u);
  EXPECT_EQ(dst.At(1, 0), 0xFFFFFFu);
}

TEST(AlphaBlend, RefusesMissingSourceOrEmptyRectangles) {
  TPixelImage dst(1, 1, 0x000000);
  EXPECT_FALSE(AlphaBlend(&dst.DC, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, Constant(255)));
  TPixelImage src(1, 1, 0xFFFFFF);
  AlphaBlend(&dst.DC, 0, 0, 0, 1, &src.DC, 0, 0, 1, 1, Constant(255));
  AlphaBlend(&dst.DC, 0, 0, 1, 1, &src.DC, 0, 0, -1, 1, Constant(255));
  EXPECT_EQ(dst.At(0, 0), 0x000000u);
}

}  // namespace
}  // namespace gfx
