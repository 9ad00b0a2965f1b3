/*
 * Pins colour values, the resolving of system colours and the conversion to and from text. A
 * system colour has 0xFF as its top byte and an index below it, which ColorToRGB looks up in the
 * current colour source; TDistinctSystemColors replaces that source while it lives.
 */
#include "platform/gfx/color.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

TEST(Color, GivenValues) {
  // The cast is needed because system colours are negative as signed numbers.
  EXPECT_EQ(static_cast<rtl::Cardinal>(cl3DDkShadow), 0xFF000015u);
  EXPECT_EQ(clNone, 0x1FFFFFFF);
  EXPECT_EQ(clDefault, 0x20000000);
  EXPECT_EQ(clRed, 255);
  EXPECT_EQ(clMoneyGreen, 0xC0DCC0);
  // Red is the lowest byte, so blue 150 = 0x96 comes first in the hexadecimal.
  EXPECT_EQ(RGB(255, 255, 150), 0x96FFFF);
  EXPECT_EQ(GetRValue(0x00332211u), 0x11);
  EXPECT_EQ(GetGValue(0x00332211u), 0x22);
  EXPECT_EQ(GetBValue(0x00332211u), 0x33);
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(clNone));
}

TEST(Color, ColorToRgbResolvesSystemColoursThroughTheSource) {
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(cl3DDkShadow), 0x404040);
  EXPECT_EQ(ColorToRGB(clTeal), clTeal);
  // Outside the RGB range and not system colours: passed on as they are.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  {
    test::TDistinctSystemColors colors;
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<rtl::Integer>(test::TDistinctSystemColors::Distinct(COLOR_BTNFACE)));
  }
  // The block has ended, so the classic colours answer again.
  EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(clBtnFace)), ClassicSystemColor(COLOR_BTNFACE));
}

TEST(Color, IdentifiersAndTextRoundTrip) {
  struct TCase {
    TColor Color;
    const char16_t* Text;
  };
  const TCase cases[] = {{clBtnFace, u"clBtnFace"}, {clBlack, u"clBlack"},    {clNone, u"clNone"},
                         {clDefault, u"clDefault"}, {0x123456, u"$00123456"}, {SystemColor(99), u"$FF000063"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(ColorToString(c.Color), c.Text);
    EXPECT_EQ(StringToColor(c.Text), c.Color) << rtl::String(c.Text).size();
  }
  EXPECT_EQ(StringToColor(u"CLBTNFACE"), clBtnFace);
  EXPECT_EQ(StringToColor(u"clLtGray"), clSilver);
  EXPECT_EQ(StringToColor(u"255"), clRed);
  // This is 0xFF00000F as a signed number: index 15 under the system marker.
  EXPECT_EQ(StringToColor(u"-16777201"), clBtnFace);
  // The nine-digit hexadecimal does not fit 32 bits.
  for (const char16_t* bad : {u"", u"clNothing", u"$", u"12x", u"$1FFFFFFFF", u"Ж"})
    EXPECT_THROW(StringToColor(bad), rtl::EConvertError) << rtl::String(bad).size();
}

}  // namespace
}  // namespace gfx
