#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The blend as it was first written, channel by channel with a division: the fast forms
// must give the same bytes.
rtl::Cardinal ReferenceMix(rtl::Cardinal S, rtl::Cardinal D, unsigned SourceWeight, unsigned DestWeight) {
  rtl::Cardinal r = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const unsigned s = (S >> shift) & 0xFF, d = (D >> shift) & 0xFF;
    r |= std::min(255u, (s * SourceWeight + d * DestWeight + 127) / 255) << shift;
  }
  return r;
}

void Fill(TSurface& Surface, const std::vector<rtl::Cardinal>& Pixels) {
  for (int y = 0; y < Surface.Height(); ++y)
    std::memcpy(Surface.ScanLine(y), Pixels.data() + static_cast<std::size_t>(y) * Surface.Width(),
                static_cast<std::size_t>(Surface.Width()) * sizeof(rtl::Cardinal));
  Surface.MarkDirty();
}

// Counts the pixels of the target that differ from the expected ones, and reports the first.
int Mismatches(const TSurface& Target, const std::vector<rtl::Cardinal>& Expected, unsigned Constant) {
  int wrong = 0;
  for (int y = 0; y < Target.Height(); ++y) {
    const auto* row = reinterpret_cast<const rtl::Cardinal*>(Target.ScanLine(y));
    for (int x = 0; x < Target.Width(); ++x) {
      const rtl::Cardinal want = Expected[static_cast<std::size_t>(y) * Target.Width() + x];
      if (row[x] != want && wrong++ == 0)
        ADD_FAILURE() << std::hex << "constant " << Constant << " at " << std::dec << x << "," << y << ": " << std::hex
                      << row[x] << " instead of " << want;
    }
  }
  return wrong;
}

// Every source and destination byte under every constant alpha: the 65,536 pairs of a
// constant come four to a pixel, over an odd width so that runs end off any vector's edge.
TEST(AlphaBlend, ConstantAlphaMatchesTheDividedMixForEveryByte) {
  constexpr int kWidth = 129, kHeight = 128;
  TSurface source(kWidth, kHeight), target(kWidth, kHeight);
  std::vector<rtl::Cardinal> from(kWidth * kHeight), to(kWidth * kHeight), expected(kWidth * kHeight);
  for (std::size_t i = 0; i < from.size(); ++i)
    for (unsigned channel = 0; channel < 4; ++channel) {
      const unsigned pair = (4 * i + channel) & 0xFFFF;
      from[i] |= (pair >> 8) << (8 * channel);
      to[i] |= (pair & 0xFF) << (8 * channel);
    }
  Fill(source, from);
  TDeviceContext source_dc(&source), target_dc(&target);
  for (unsigned constant = 0; constant < 256; ++constant) {
    Fill(target, to);
    for (std::size_t i = 0; i < from.size(); ++i) expected[i] = ReferenceMix(from[i], to[i], constant, 255 - constant);
    AlphaBlend(&target_dc, 0, 0, kWidth, kHeight, &source_dc, 0, 0, kWidth, kHeight, Constant(constant));
    ASSERT_EQ(Mismatches(target, expected, constant), 0);
  }
}

// Every source alpha against every destination byte, under every constant alpha near the
// ends and every third one between, with colours at the alpha (the largest sums), below it,
// and above it (a source that is not premultiplied, whose sums need the clamp).
TEST(AlphaBlend, PerPixelAlphaMatchesTheDividedMixForEveryAlpha) {
  constexpr int kSide = 256;
  TSurface source(kSide, kSide), target(kSide, kSide);
  std::vector<rtl::Cardinal> from(kSide * kSide), to(kSide * kSide), expected(kSide * kSide);
  for (unsigned alpha = 0; alpha < 256; ++alpha)
    for (unsigned d = 0; d < 256; ++d) {
      const unsigned below = alpha * d / 255, any = (alpha * 7 + d * 13) & 0xFF;
      from[alpha * kSide + d] = alpha << 24 | any << 16 | below << 8 | alpha;
      to[alpha * kSide + d] = d << 24 | (d ^ alpha) << 16 | (255 - d) << 8 | d;
    }
  Fill(source, from);
  TDeviceContext source_dc(&source), target_dc(&target);
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  for (unsigned constant = 0; constant < 256; constant += constant < 4 || constant >= 250 ? 1 : 3) {
    Fill(target, to);
    for (std::size_t i = 0; i < from.size(); ++i)
      expected[i] = ReferenceMix(from[i], to[i], constant, 255 - ((from[i] >> 24) * constant + 127) / 255);
    blend.SourceConstantAlpha = static_cast<rtl::Byte>(constant);
    AlphaBlend(&target_dc, 0, 0, kSide, kSide, &source_dc, 0, 0, kSide, kSide, blend);
    ASSERT_EQ(Mismatches(target, expected, constant), 0);
  }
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
