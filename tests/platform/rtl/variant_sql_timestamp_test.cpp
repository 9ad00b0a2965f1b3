// The time stamp kinds: casts both ways with the platform's error split, ISO text,
// comparison (by instant between offsets) and value semantics of copies.

#include "platform/rtl/variant_sql_timestamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::CheckCasts;
using varianttest::Curr;
using varianttest::RaisedBy;

// Fields go through VarSQLTimeStampCreate, which raises EConvertError for an impossible date or
// time, so a mistyped test value does not pass unnoticed.
Variant Stamp(Word y, Word mo, Word d, Word h, Word mi, Word s, Word ms = 0) {
  return VarSQLTimeStampCreate({y, mo, d, h, mi, s, ms});
}

// Hours and minutes of the offset each carry the sign: -03:30 is tzh -3 and tzm -30.
Variant StampAt(Word y, Word mo, Word d, Word h, Word mi, Word s, Word ms, SmallInt tzh, SmallInt tzm) {
  return VarSQLTimeStampOffsetCreate({y, mo, d, h, mi, s, ms, tzh, tzm});
}

// 2023-01-02 is day 44928 of the date-time scale.
constexpr double Jan2 = 44928;

TEST(SQLTimeStampVariant, CastsToAndFromDatesTextAndNumbers) {
  const TVarType stamp = VarSQLTimeStamp();
  const TDateTime withMs = EncodeDateTime(2023, 1, 2, 3, 4, 5, 250);
  // As a number, a stamp is its day plus the fraction of the day: 06:00 is 44928.25, raw currency
  // 449282500, and 18:00 is 44928.75, which rounds to 44929. Day 44928 is above Smallint's 32767
  // and overflows. Empty is day zero, 1899-12-30. Text must be ISO with a time part, so a bare
  // date is refused. A Boolean does not convert in either direction.
  CheckCasts({
      {Stamp(2023, 1, 2, 3, 4, 5, 250), varDate, Variant::FromDate(withMs), ""},
      {Stamp(2023, 1, 2, 3, 4, 5, 250), varUString, Variant(u"2023-01-02T03:04:05.250"), ""},
      {Stamp(2023, 1, 2, 3, 4, 5), varString, Variant("2023-01-02T03:04:05"), ""},
      {Stamp(2023, 1, 2, 3, 4, 5), varOleStr, VarAsType(Variant(u"2023-01-02T03:04:05"), varOleStr), ""},
      {Stamp(2023, 1, 2, 18, 0, 0), varInteger, Variant(44929), ""},
      {Stamp(2023, 1, 2, 12, 0, 0), varInt64, Variant(Int64{44928}), ""},  // half to even
      {Stamp(2023, 1, 2, 12, 0, 0), varDouble, Variant(Jan2 + 0.5), ""},
      {Stamp(2023, 1, 2, 6, 0, 0), varCurrency, Variant(Curr(449282500)), ""},
      {Stamp(2023, 1, 2, 0, 0, 0), varSmallint, Variant(), "EVariantOverflowError"},
      {Stamp(2023, 1, 2, 0, 0, 0), varBoolean, Variant(), "EVariantTypeCastError"},
      {Stamp(2023, 1, 2, 0, 0, 0), varNull, Variant(), "EVariantTypeCastError"},

      {Variant::FromDate(withMs), stamp, Stamp(2023, 1, 2, 3, 4, 5, 250), ""},
      {Variant(u"2023-01-02T03:04:05.250"), stamp, Stamp(2023, 1, 2, 3, 4, 5, 250), ""},
      {Variant("2023-01-02T03:04:05"), stamp, Stamp(2023, 1, 2, 3, 4, 5), ""},
      {Variant(44928), stamp, Stamp(2023, 1, 2, 0, 0, 0), ""},
      {Variant(Jan2 + 0.5), stamp, Stamp(2023, 1, 2, 12, 0, 0), ""},
      {Variant(Curr(449282500)), stamp, Stamp(2023, 1, 2, 6, 0, 0), ""},
      {Variant(), stamp, Stamp(1899, 12, 30, 0, 0, 0), ""},
      {Variant(u"2023-01-02"), stamp, Variant(), "EConvertError"},
      {Variant(u"02/01/2023 03:04:05"), stamp, Variant(), "EConvertError"},
      {Variant(u"x"), stamp, Variant(), "EConvertError"},
      {Variant(1e9), stamp, Variant(), "EVariantOverflowError"},
      {Variant(true), stamp, Variant(), "EVariantTypeCastError"},
      {Variant::Null(), stamp, Variant(), "EVariantTypeCastError"},
      {VarArrayOf({1}), stamp, Variant(), "EVariantTypeCastError"},
  });
}

TEST(SQLTimeStampVariant, OffsetKindCastsByItsClockTimeAndWritesItsOffset) {
  const TVarType offset = VarSQLTimeStampOffset();
  // Casts to dates and numbers use the clock time as written. 18:00 at +09:00 is 44928.75 and
  // gives 44929; moved to UTC it would be 09:00 and give 44928. With an offset of -00:30 the hour
  // is 0, so the sign can come only from the minutes. Sources without an offset get offset zero,
  // and a cast to the plain kind drops the offset without shifting the time.
  CheckCasts({
      {StampAt(2023, 1, 2, 3, 4, 5, 0, -5, 0), varUString, Variant(u"2023-01-02T03:04:05-05:00"), ""},
      {StampAt(2023, 1, 2, 3, 4, 5, 0, 3, 30), varUString, Variant(u"2023-01-02T03:04:05+03:30"), ""},
      {StampAt(2023, 1, 2, 3, 4, 5, 0, 0, -30), varUString, Variant(u"2023-01-02T03:04:05-00:30"), ""},
      {StampAt(2023, 1, 2, 12, 0, 0, 0, -5, 0), varDate, Variant::FromDate(Jan2 + 0.5), ""},
      {StampAt(2023, 1, 2, 18, 0, 0, 0, 9, 0), varInteger, Variant(44929), ""},
      {StampAt(2023, 1, 2, 0, 0, 0, 0, 1, 0), varBoolean, Variant(), "EVariantTypeCastError"},

      {Variant(u"2023-07-19T08:05:00.250-03:30"), offset, StampAt(2023, 7, 19, 8, 5, 0, 250, -3, -30), ""},
      {Variant(u"2023-07-19T08:05:00Z"), offset, StampAt(2023, 7, 19, 8, 5, 0, 0, 0, 0), ""},
      {Variant::FromDate(Jan2 + 0.5), offset, StampAt(2023, 1, 2, 12, 0, 0, 0, 0, 0), ""},
      {Stamp(2023, 1, 2, 3, 4, 5), offset, StampAt(2023, 1, 2, 3, 4, 5, 0, 0, 0), ""},
      {StampAt(2023, 1, 2, 3, 4, 5, 0, 2, 0), VarSQLTimeStamp(), Stamp(2023, 1, 2, 3, 4, 5), ""},
      {Variant(u"2023-07-19T08:05:00+3:30"), offset, Variant(), "EConvertError"},
      {Variant(true), offset, Variant(), "EVariantTypeCastError"},
  });
  // Casting keeps every field: the offset too, which comparison alone would not show.
  EXPECT_EQ(VarToSQLTimeStampOffset(Variant(u"2023-01-02T03:04:05+03:30")),
            (TSQLTimeStampOffset{2023, 1, 2, 3, 4, 5, 0, 3, 30}));
}

TEST(SQLTimeStampVariant, IsoTextReadsOnlyWellFormedValidStamps) {
  struct Case {
    const char16_t* Text;
    bool Plain;   // reads as a time stamp
    bool Offset;  // reads as a time stamp with offset
  };
  // An offset or Z makes the text unreadable as a plain stamp, while text without one reads as
  // both. February 29 is accepted in 2024 and refused in 2023. The fraction takes one to three
  // digits, and surrounding spaces or trailing characters are refused.
  const std::vector<Case> cases = {
      {u"2023-01-02T03:04:05", true, true},         {u"2023-01-02T03:04:05.2", true, true},
      {u"2024-02-29T23:59:59.999", true, true},     {u"2023-01-02T03:04:05-05:00", false, true},
      {u"2023-01-02T03:04:05Z", false, true},       {u"2023-02-29T00:00:00", false, false},
      {u"2023-13-01T00:00:00", false, false},       {u"2023-01-02T24:00:00", false, false},
      {u"2023-01-02T03:60:00", false, false},       {u"2023-01-02 03:04:05", false, false},
      {u"2023-01-02T03:04:05.", false, false},      {u"2023-01-02T03:04:05.1234", false, false},
      {u"2023-01-02T03:04", false, false},          {u"23-01-02T03:04:05", false, false},
      {u"2023-01-02T03:04:05+24:00", false, false}, {u"2023-01-02T03:04:05+03:30x", false, false},
      {u" 2023-01-02T03:04:05", false, false},      {u"", false, false},
  };
  for (const Case& c : cases) {
    // The text is converted to UTF-8 because the trace message is made of 8-bit characters.
    SCOPED_TRACE(StringToUtf8(c.Text));
    TSQLTimeStamp plain;
    TSQLTimeStampOffset offset;
    EXPECT_EQ(TryStrToSQLTimeStamp(c.Text, plain), c.Plain);
    EXPECT_EQ(TryStrToSQLTimeStampOffset(c.Text, offset), c.Offset);
  }
  // The digits are a decimal fraction, not a count of milliseconds: .25 is 250.
  EXPECT_EQ(StrToSQLTimeStamp(u"2023-01-02T03:04:05.25").Fractions, 250);
  // Milliseconds are padded to three digits, so 7 is written as .007. A fraction of zero is left
  // out altogether, as the next check shows.
  EXPECT_EQ(SQLTimeStampToStr({2023, 1, 2, 3, 4, 5, 7}), u"2023-01-02T03:04:05.007");
  EXPECT_EQ(SQLTimeStampToStr({1, 1, 1, 0, 0, 0, 0}), u"0001-01-01T00:00:00");
  // Reading text refuses an offset, whereas a cast from an offset variant to the plain kind drops
  // it.
  EXPECT_EQ(RaisedBy([] { (void)StrToSQLTimeStamp(u"2023-01-02T03:04:05Z"); }), "EConvertError");
}

TEST(SQLTimeStampVariant, InvalidFieldsAreRefusedWhereverTheyComeIn) {
  // The values fail on February 29 outside a leap year, year 0, hour 24 and 1000 milliseconds. The
  // last one, with no field given, is refused as well, so a stamp must be filled in before it is
  // used.
  const std::vector<TSQLTimeStamp> invalid = {
      {2023, 2, 29, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0}, {2023, 1, 2, 24, 0, 0, 0}, {2023, 1, 2, 0, 0, 0, 1000}, {}};
  // Making a variant, writing text and converting to a date-time must each check the fields, since
  // a caller can reach any of them with a struct filled by hand.
  for (const TSQLTimeStamp& value : invalid) {
    EXPECT_EQ(RaisedBy([&] { (void)VarSQLTimeStampCreate(value); }), "EConvertError");
    EXPECT_EQ(RaisedBy([&] { (void)SQLTimeStampToStr(value); }), "EConvertError");
    EXPECT_EQ(RaisedBy([&] { (void)SQLTimeStampToDateTime(value); }), "EConvertError");
  }
  // The offset's two fields share one sign, and stay within a day.
  for (const TSQLTimeStampOffset& value : std::vector<TSQLTimeStampOffset>{
           {2023, 1, 2, 0, 0, 0, 0, -3, 30}, {2023, 1, 2, 0, 0, 0, 0, 3, -30}, {2023, 1, 2, 0, 0, 0, 0, 24, 0}})
    EXPECT_EQ(RaisedBy([&] { (void)VarSQLTimeStampOffsetCreate(value); }), "EConvertError");
  // Called directly, the conversion raises EConvertError for a day out of range; the cast of the
  // number 1e9 above reports EVariantOverflowError instead.
  EXPECT_EQ(RaisedBy([] { (void)DateTimeToSQLTimeStamp(1e7); }), "EConvertError");
}

TEST(SQLTimeStampVariant, ComparesWithItsKindDatesNumbersAndText) {
  const Variant morning = Stamp(2023, 1, 2, 9, 0, 0);
  const Variant noon = Stamp(2023, 1, 2, 12, 0, 0);
  EXPECT_TRUE(morning < noon);
  EXPECT_TRUE(noon > morning);
  // One millisecond is enough to put two stamps in order.
  EXPECT_TRUE(Stamp(2023, 1, 2, 9, 0, 0, 1) > morning);
  EXPECT_TRUE(morning == Stamp(2023, 1, 2, 9, 0, 0));
  EXPECT_TRUE(noon == Variant::FromDate(Jan2 + 0.5));
  EXPECT_TRUE(Variant::FromDate(Jan2 + 0.5) > morning);
  EXPECT_TRUE(noon == Variant(Jan2 + 0.5));
  // The whole number 44928 is midnight of that day, so 09:00 comes after it.
  EXPECT_TRUE(morning > Variant(44928));
  EXPECT_TRUE(noon == Variant(u"2023-01-02T12:00:00"));
  // Text on the left is read as a stamp just as on the right, down to the millisecond.
  EXPECT_TRUE(Variant(u"2023-01-02T09:00:00.001") > morning);
  EXPECT_TRUE(Variant::Null() < morning);
  EXPECT_EQ(VarCompareValue(morning, noon), vrLessThan);
  // Text that is no stamp raises, even for ==, instead of counting as unequal.
  EXPECT_EQ(RaisedBy([&] { (void)(morning == Variant(u"noon")); }), "EConvertError");
}

TEST(SQLTimeStampVariant, OffsetStampsCompareByInstantAndOthersByClockTime) {
  // Between two offset stamps the offset is subtracted first: 10:00 at +02:00 is 08:00 UTC, the
  // same instant as eightUtc.
  const Variant tenInParis = StampAt(2023, 1, 2, 10, 0, 0, 0, 2, 0);
  const Variant eightUtc = StampAt(2023, 1, 2, 8, 0, 0, 0, 0, 0);
  const Variant fiveInNewYork = StampAt(2023, 1, 2, 5, 0, 0, 0, -5, 0);
  EXPECT_TRUE(tenInParis == eightUtc);
  EXPECT_TRUE(fiveInNewYork > eightUtc);  // 10:00 UTC
  // 23:30 at -03:30 is 03:00 UTC on the next day, so the comparison must carry over midnight into
  // the date.
  EXPECT_TRUE(StampAt(2023, 1, 2, 23, 30, 0, 0, -3, -30) == StampAt(2023, 1, 3, 3, 0, 0, 0, 0, 0));
  EXPECT_TRUE(tenInParis == Variant(u"2023-01-02T08:00:00Z"));
  // Next to a kind without an offset the clock time as written counts, as its date-time does.
  EXPECT_TRUE(tenInParis == Stamp(2023, 1, 2, 10, 0, 0));
  // By clock time 05:00 comes before 06:00, although the instant is 10:00 UTC. Equality therefore
  // does not carry over between kinds: tenInParis equals both eightUtc and a plain 10:00, which
  // show different clock times.
  EXPECT_TRUE(fiveInNewYork < Variant::FromDate(EncodeDateTime(2023, 1, 2, 6, 0, 0, 0)));
}

TEST(SQLTimeStampVariant, CopiesOwnTheirValueAndClearLeavesEmpty) {
  Variant original = Stamp(2023, 1, 2, 3, 4, 5, 250);
  Variant copy = original;
  // Starts as the offset kind, so the assignment has to replace a value of another kind, not just
  // overwrite its fields.
  Variant assigned = StampAt(2020, 1, 1, 0, 0, 0, 0, 1, 0);
  assigned = copy;
  // Clearing one copy must leave assigned untouched, which the field-by-field check below
  // confirms.
  copy.Clear();
  EXPECT_TRUE(VarIsEmpty(copy));
  EXPECT_TRUE(VarIsSQLTimeStamp(assigned));
  EXPECT_EQ(VarToSQLTimeStamp(assigned), (TSQLTimeStamp{2023, 1, 2, 3, 4, 5, 250}));
  Variant moved = std::move(original);
  EXPECT_EQ(moved.AsString(), u"2023-01-02T03:04:05.250");
  // The array mixes both kinds, and after copying, each element must still have its own kind and
  // value.
  const Variant offsets = VarArrayOf({StampAt(2023, 1, 2, 0, 0, 0, 0, 1, 0), Stamp(2023, 1, 2, 0, 0, 0)});
  const Variant copied = offsets;
  EXPECT_TRUE(VarIsSQLTimeStampOffset(copied[0]));
  EXPECT_EQ(copied[1].AsString(), u"2023-01-02T00:00:00");
  EXPECT_FALSE(VarIsClear(moved));
  // A stamp converts to a number but does not count as numeric, unlike the BCD kind.
  EXPECT_FALSE(VarIsNumeric(moved));
}

}  // namespace
