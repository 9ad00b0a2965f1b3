// The BCD kind: casts with the platform's error split, locale-free text, comparison and
// copies; and the codes the rtl unit gives the data layer's kinds.

#include "platform/rtl/variant_fmt_bcd.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant_sql_timestamp.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::CheckCasts;
using varianttest::Curr;
using varianttest::RaisedBy;

// The raw number counts ten-thousandths, so Bcd(125000) is 12.5 and Bcd(1) is 0.0001.
Variant Bcd(Int64 raw) { return VarFMTBcdCreate(Curr(raw)); }

TEST(FMTBcdVariant, CastsToAndFromTextNumbersAndDates) {
  // The code is asked for at run time because the kind has to be registered first; while it is
  // not, VarFMTBcd raises.
  const TVarType bcd = VarFMTBcd();
  // The smallest step is 0.0001, so 1.23456 is stored as raw 12346. Bcd(3000000) is 300, above
  // ShortInt's 127. True arrives as -1, raw -10000. Text may have spaces around it and an
  // exponent, but a comma is refused both as decimal sign and as thousands separator. u"1e30" can
  // be read but not held, so it raises the overflow error, where u"x" raises EConvertError.
  CheckCasts({
      {Bcd(125000), varUString, Variant(u"12.5"), ""},
      {Bcd(-1), varString, Variant("-0.0001"), ""},
      {Bcd(125000), varDouble, Variant(12.5), ""},
      {Bcd(125000), varCurrency, Variant(Curr(125000)), ""},
      {Bcd(125000), varInteger, Variant(12), ""},  // half to even
      {Bcd(135000), varInt64, Variant(Int64{14}), ""},
      {Bcd(449285000), varDate, Variant::FromDate(44928.5), ""},
      {Bcd(0), varBoolean, Variant(false), ""},
      {Bcd(3000000), varShortInt, Variant(), "EVariantOverflowError"},
      {Bcd(10000), varNull, Variant(), "EVariantTypeCastError"},

      {Variant(u"12.5"), bcd, Bcd(125000), ""},
      {Variant(" -0.00005 "), bcd, Bcd(0), ""},  // half to even at the fourth decimal
      {Variant(u"1.5E3"), bcd, Bcd(15000000), ""},
      {Variant(42), bcd, Bcd(420000), ""},
      {Variant(1.23456), bcd, Bcd(12346), ""},
      {Variant(Curr(7)), bcd, Bcd(7), ""},
      {Variant::FromDate(44928.5), bcd, Bcd(449285000), ""},
      {Variant(true), bcd, Bcd(-10000), ""},
      {Variant(), bcd, Bcd(0), ""},
      {VarSQLTimeStampCreate({2023, 1, 2, 12, 0, 0, 0}), bcd, Bcd(449285000), ""},
      {Bcd(449285000), VarSQLTimeStamp(), VarSQLTimeStampCreate({2023, 1, 2, 12, 0, 0, 0}), ""},
      {Variant(u"12,5"), bcd, Variant(), "EConvertError"},
      {Variant(u"1,000"), bcd, Variant(), "EConvertError"},
      {Variant(u"x"), bcd, Variant(), "EConvertError"},
      {Variant(u""), bcd, Variant(), "EConvertError"},
      {Variant(u"1e30"), bcd, Variant(), "EVariantOverflowError"},
      {Variant(1e30), bcd, Variant(), "EVariantOverflowError"},
      {Variant::Null(), bcd, Variant(), "EVariantTypeCastError"},
      {VarArrayOf({1}), bcd, Variant(), "EVariantTypeCastError"},
  });
  EXPECT_EQ(VarToBcd(Variant(u"0.1")), Curr(1000));
  EXPECT_EQ(RaisedBy([] { (void)StrToBcd(u"x"); }), "EConvertError");
}

TEST(FMTBcdVariant, TextKeepsThePointWhateverTheDecimalSeparator) {
  // Restoring the settings matters to other tests, which expect the point in ordinary number text.
  TFormatSettingsSaver saver;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  EXPECT_EQ(Variant(Curr(125000)).AsString(), u"12,5") << "the currency kind follows the locale";
  EXPECT_EQ(Bcd(125000).AsString(), u"12.5");
  EXPECT_EQ(VarToStr(Bcd(-12345678)), u"-1234.5678");
  // Raw 10000000 is 1000: no thousands separator is written, and no empty decimals follow.
  EXPECT_EQ(BcdToStr(Curr(10000000)), u"1000");
  EXPECT_EQ(VarToBcd(Variant(u"12.5")), Curr(125000));
  EXPECT_EQ(RaisedBy([] { (void)VarToBcd(Variant(u"12,5")); }), "EConvertError");
  // Text in a comparison is read by the BCD rule too, with the point, although the settings now
  // name the comma.
  EXPECT_TRUE(Bcd(125000) == Variant(u"12.5"));
}

TEST(FMTBcdVariant, IsNumericAndComparesWithNumbers) {
  const Variant half = Bcd(5000);
  EXPECT_TRUE(VarIsNumeric(half));
  EXPECT_TRUE(VarIsFMTBcd(half));
  // A currency variant with the same raw value is still another kind; the check goes by kind, not
  // by value.
  EXPECT_FALSE(VarIsFMTBcd(Variant(Curr(5000))));
  EXPECT_TRUE(half < Bcd(5001));
  EXPECT_TRUE(half == Bcd(5000));
  EXPECT_TRUE(half == Variant(0.5));
  EXPECT_TRUE(half < Variant(0.50001));  // not rounded to the BCD's four decimals first
  EXPECT_TRUE(half > Variant(0));
  EXPECT_TRUE(half == Variant(Curr(5000)));
  EXPECT_TRUE(Variant(1) > half);
  // Empty counts as zero beside a BCD, and 0.5 is above it.
  EXPECT_TRUE(half > Variant());
  EXPECT_TRUE(Variant::Null() < half);
  EXPECT_TRUE(Bcd(449285000) == VarSQLTimeStampCreate({2023, 1, 2, 12, 0, 0, 0}));
  EXPECT_EQ(RaisedBy([&] { (void)(half < Variant(u"x")); }), "EConvertError");
}

TEST(FMTBcdVariant, CopiesOwnTheirValueAndClearLeavesEmpty) {
  Variant copy = Bcd(5000);
  Variant assigned = Bcd(1);
  // The target already holds another BCD, so the assignment has to replace a value. Overwriting
  // copy afterwards shows that assigned does not share its storage.
  assigned = copy;
  copy = Bcd(7);
  EXPECT_EQ(VarToBcd(assigned), Curr(5000));
  copy.Clear();
  EXPECT_TRUE(VarIsEmpty(copy));
  const Variant list = VarArrayOf({Bcd(1), Bcd(2)});
  Variant grown = list;
  // Resizing the copy must carry its BCD elements along and leave list, the array it was copied
  // from, as it was.
  VarArrayRedim(grown, 3);
  EXPECT_TRUE(VarIsFMTBcd(grown[1]));
  EXPECT_EQ(VarToBcd(list[1]), Curr(2));
}

TEST(DataVariantKinds, CodesAreDistinctNamedAndKeptWhenTheKindsRegisterAgain) {
  const TVarType stamp = VarSQLTimeStamp();
  const TVarType offset = VarSQLTimeStampOffset();
  const TVarType bcd = VarFMTBcd();
  // A set drops duplicates, so a size of 3 proves that the codes differ.
  EXPECT_EQ((std::set<TVarType>{stamp, offset, bcd}).size(), 3u);
  for (TVarType code : {stamp, offset, bcd}) {
    EXPECT_GE(code, CFirstUserType);
    EXPECT_NE(FindCustomVariantType(code), nullptr);
  }
  EXPECT_EQ(VarTypeAsText(stamp), u"SQLTimeStamp");
  EXPECT_EQ(VarTypeAsText(offset), u"SQLTimeStampOffset");
  EXPECT_EQ(VarTypeAsText(bcd), u"FMTBcd");

  // Made before the kinds are withdrawn and read after they return. A variant finds its kind by
  // code, so it stays readable only if the same code comes back.
  const Variant kept = Bcd(5000);
  // Registration is shared by the whole program. Both kinds must be registered again before the
  // test ends, or later tests that ask for their codes would raise.
  UnregisterFMTBcdVariantType();
  UnregisterSQLTimeStampVariantTypes();
  EXPECT_EQ(RaisedBy([] { (void)VarFMTBcd(); }), "EVariantBadVarTypeError");
  EXPECT_EQ(RaisedBy([] { (void)VarSQLTimeStampCreate({2023, 1, 2, 0, 0, 0, 0}); }), "EVariantBadVarTypeError");
  {
    // A kind registered in between must not take over a withdrawn code.
    TCustomVariantType between;
    // Registration happens while between is still alive, so the old codes are asked for with a
    // foreign kind in place.
    RegisterSQLTimeStampVariantTypes();
    RegisterFMTBcdVariantType();
    EXPECT_NE(between.VarType(), stamp);
    EXPECT_NE(between.VarType(), offset);
    EXPECT_NE(between.VarType(), bcd);
  }
  EXPECT_EQ(VarSQLTimeStamp(), stamp);
  EXPECT_EQ(VarSQLTimeStampOffset(), offset);
  EXPECT_EQ(VarFMTBcd(), bcd);
  EXPECT_EQ(kept.AsString(), u"0.5");
}

}  // namespace
