/*
 * Checks that GUIDs convert to braced text and back, that malformed text is refused, and that new
 * ones are random version 4.
 */
#include "platform/sys/guid.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

using rtl::String;

// Mostly distinct bytes, so a swapped order shows in the text. The first two bytes of the last
// array form the fourth group, FEDC, and the other six the fifth.
const rtl::TGUID Sample{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(GuidTest, TextFormIsBracedUpperCaseHexInRegistryGroups) {
  EXPECT_EQ(sys::GUIDToString(Sample), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(sys::GUIDToString(rtl::TGUID{}), u"{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, TextParsesBackInEitherLetterCase) {
  EXPECT_TRUE(sys::IsEqualGUID(sys::StringToGUID(u"{0123ABCD-4567-89EF-FEDC-BA9876543210}"), Sample));
  EXPECT_TRUE(sys::IsEqualGUID(sys::StringToGUID(u"{0123abcd-4567-89ef-fedc-ba9876543210}"), Sample));
}

TEST(GuidTest, MalformedTextRaisesConvertError) {
  // The last row has a blank for a digit, which a number parser that skips leading blanks would
  // accept.
  const String bad[] = {
      u"",
      u"0123ABCD-4567-89EF-FEDC-BA9876543210",     // no braces
      u"{0123ABCD-4567-89EF-FEDC-BA987654321}",    // a digit short
      u"{0123ABCD-4567-89EF-FEDC-BA98765432100}",  // a digit too many
      u"{0123ABCD-4567-89EF-FEDCBA98-76543210}",   // dash misplaced
      u"{0123ABCD_4567-89EF-FEDC-BA9876543210}",   // not a dash
      u"{0123ABCG-4567-89EF-FEDC-BA9876543210}",   // not hexadecimal
      u"{ 123ABCD-4567-89EF-FEDC-BA9876543210}",
  };
  for (const String& text : bad) {
    try {
      sys::StringToGUID(text);
      ADD_FAILURE() << rtl::StringToUtf8(text);
    } catch (const rtl::EConvertError& e) {
      EXPECT_NE(e.Message().find(text), String::npos);
    }
  }
}

TEST(GuidTest, NewGuidsAreRandomVersionFour) {
  rtl::TGUID a = sys::CreateGUID();
  rtl::TGUID b = sys::CreateGUID();
  EXPECT_FALSE(sys::IsEqualGUID(a, b));
  for (const rtl::TGUID& g : {a, b}) {
    EXPECT_EQ(g.D3 >> 12, 4);
    // The top two bits are 10, the standard variant.
    EXPECT_EQ(g.D4[0] & 0xC0, 0x80);
    String text = sys::GUIDToString(g);
    // Index 15 follows the brace, eight digits, a dash, four digits and a dash.
    EXPECT_EQ(text[15], u'4');
    EXPECT_TRUE(sys::IsEqualGUID(sys::StringToGUID(text), g));
  }
}

}  // namespace
