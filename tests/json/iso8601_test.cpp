/*
 * Drives the conversion between ISO 8601 text and date values in both directions, mostly through
 * tables of a text and the value it must give. Expected instants are milliseconds since 1970 in
 * UTC, built by J from calendar parts. The tests that name a zone hold a SourceScope for as long
 * as they run, because the offsets they expect belong to the rules source it is given. Parsing
 * into parts needs no scope, as it looks at the text alone. The round trips at the end join
 * reading and writing, first over the fake zones and then over tzdata.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "json/timezone.h"
#include "json/zone_rules.h"
#include "tests/json/zone_test_support.h"

namespace {

using json::TJsonTimeZone;
using rtl::Int64;
using zonetest::DT;
using zonetest::Show;
using zonetest::SourceScope;

// Takes the parts as UTC, so an expectation has its offset already worked out: 09:30 at +03:00 is
// written as J(2023, 7, 19, 6, 30). Parts left out are zero, which makes a bare date midnight.
Int64 J(rtl::Word Year, rtl::Word Month, rtl::Word Day, rtl::Word Hour = 0, rtl::Word Minute = 0, rtl::Word Second = 0,
        rtl::Word MSec = 0) {
  return rtl::DateTimeToJavaMs(DT(Year, Month, Day, Hour, Minute, Second, MSec));
}

struct ReadCase {
  const char16_t* Text;
  std::optional<Int64> Java;  // nullopt: the text is refused
};

// Read in a UTC zone, so the designators alone move the instant.
TEST(Iso8601, ReadsCalendarOrdinalAndWeekDatesWithOffsets) {
  SourceScope scope(zonetest::FakeZones());
  // Day 32 of 2023 is 1 February. Week 1 can start in the old year, so 2009-W01-1 is 29 December
  // 2008, and only some years have a week 53: 2020 does, 2021 does not. A time without a date
  // counts from zero, so 09:30 is 9.5 * 3600000 = 34200000, and T-30 leaves out the hour and gives
  // 30 * 60000 = 1800000.
  const ReadCase cases[] = {
      {u"2023-07-19T09:30:00Z", J(2023, 7, 19, 9, 30)},
      {u"2023-07-19t09:30:00z", J(2023, 7, 19, 9, 30)},
      {u"2023-07-19 09:30", J(2023, 7, 19, 9, 30)},
      {u"2023-07-19T09:30:00+03:00", J(2023, 7, 19, 6, 30)},
      {u"2023-07-19T09:30:00+0300", J(2023, 7, 19, 6, 30)},
      {u"2023-07-19T09:30:00+03", J(2023, 7, 19, 6, 30)},
      {u"2023-07-19T09:30:00-05", J(2023, 7, 19, 14, 30)},
      {u"2023-07-19T09:30:00+05:45", J(2023, 7, 19, 3, 45)},
      {u"20230719T093000+0545", J(2023, 7, 19, 3, 45)},
      {u"20230719T093000", J(2023, 7, 19, 9, 30)},
      {u"20230719", J(2023, 7, 19)},
      {u"2023-07-19", J(2023, 7, 19)},
      {u"2023-07", J(2023, 7, 1)},
      {u"2023", J(2023, 1, 1)},
      {u"2020-02-29", J(2020, 2, 29)},
      {u"2023-032", J(2023, 2, 1)},
      {u"2023032", J(2023, 2, 1)},
      {u"2024-366", J(2024, 12, 31)},
      {u"2023-200T09:00Z", J(2023, 7, 19, 9)},
      {u"2023-W01-1", J(2023, 1, 2)},
      {u"2023W011", J(2023, 1, 2)},
      {u"2009-W01-1", J(2008, 12, 29)},
      {u"2023-W52-7T10:00Z", J(2023, 12, 31, 10)},
      {u"2020-W53-7", J(2021, 1, 3)},
      {u"2015-W53-5", J(2016, 1, 1)},
      {u"T09:30", 34200000},
      {u"T0930", 34200000},
      {u"09:30", 34200000},
      {u"T-30", 1800000},
      // Errors: impossible days, months and weeks.
      {u"2020-02-30", std::nullopt},
      {u"2019-02-29", std::nullopt},
      {u"2023-07-00", std::nullopt},
      {u"2023-00-10", std::nullopt},
      {u"2023-13-01", std::nullopt},
      {u"2023-13", std::nullopt},
      {u"2023-000", std::nullopt},
      {u"2023-366", std::nullopt},
      {u"2021-W53-1", std::nullopt},
      {u"2023-W00-1", std::nullopt},
      {u"2023-W01-0", std::nullopt},
      {u"2023-W01-8", std::nullopt},
      {u"2023-W01", std::nullopt},
      // Errors: basic and extended format mixed, or broken syntax.
      {u"2023-07-19T093000", std::nullopt},
      {u"20230719T09:30:00", std::nullopt},
      {u"2023-W011", std::nullopt},
      {u"2023W01-1", std::nullopt},
      {u"2023-0719", std::nullopt},
      {u"202307-19", std::nullopt},
      {u"", std::nullopt},
      {u" 2023-07-19", std::nullopt},
      {u"2023-07-19T", std::nullopt},
      {u"2023-07-19x", std::nullopt},
      {u"2023-07-19T09:30:00Zx", std::nullopt},
      // Errors: times and offsets out of range; a zone designator without a date.
      {u"2023-07-19T24:00:00", std::nullopt},
      {u"2023-07-19T09:60", std::nullopt},
      {u"2023-07-19T09:30:60", std::nullopt},
      {u"2023-07-19T09:30:00+03:", std::nullopt},
      {u"2023-07-19T09:30:00+3", std::nullopt},
      {u"2023-07-19T09:30:00+03:60", std::nullopt},
      {u"2023-07-19T09:30:00+03:00x", std::nullopt},
      {u"T09:30Z", std::nullopt},
      {u"09:30+01:00", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    // None of the accepted texts gives -1, so the value also shows below whether a refused text
    // wrote to the output.
    Int64 java = -1;
    const bool ok = json::IsoTextToJavaMs(c.Text, java, u"Etc/UTC");
    EXPECT_EQ(ok, c.Java.has_value()) << rtl::StringToUtf8(c.Text);
    // Both conditions are needed: when the result differs from the table, the check above has
    // already reported it, and an empty optional must not be dereferenced here.
    if (ok && c.Java) {
      EXPECT_EQ(java, *c.Java) << rtl::StringToUtf8(c.Text);
    }
    // A refusal has to leave the caller's variable as it was.
    if (!ok) {
      EXPECT_EQ(java, -1) << "output written for " << rtl::StringToUtf8(c.Text);
    }
  }
}

// A fraction is a decimal fraction of the last field: ".5" of a second is 500 ms; digits
// past the millisecond are dropped.
TEST(Iso8601, ReadsFractionsAsDecimalFractions) {
  SourceScope scope(zonetest::FakeZones());
  // The fraction belongs to whichever field comes last: 09:30.25 is a quarter of a minute, 15
  // seconds, and 09.5 is half an hour. Dropping digits means no rounding up, so .99999999999 stays
  // at 999 ms and does not reach the next second. A comma separates as well as a point.
  const struct {
    const char16_t* Text;
    Int64 Java;
  } cases[] = {
      {u"2023-07-19T09:30:00.5Z", J(2023, 7, 19, 9, 30, 0, 500)},
      {u"2023-07-19T09:30:00.05Z", J(2023, 7, 19, 9, 30, 0, 50)},
      {u"2023-07-19T09:30:00.005Z", J(2023, 7, 19, 9, 30, 0, 5)},
      {u"2023-07-19T09:30:00,250Z", J(2023, 7, 19, 9, 30, 0, 250)},
      {u"2023-07-19T09:30:00.1239Z", J(2023, 7, 19, 9, 30, 0, 123)},
      {u"2023-07-19T09:30:00.99999999999+01:00", J(2023, 7, 19, 8, 30, 0, 999)},
      {u"20230719T093000.5", J(2023, 7, 19, 9, 30, 0, 500)},
      {u"2023-07-19T09:30.25Z", J(2023, 7, 19, 9, 30, 15)},
      {u"2023-07-19T09.5Z", J(2023, 7, 19, 9, 30)},
      {u"T09:30:15.5", 34215500},
  };
  for (const auto& c : cases) {
    Int64 java = 0;
    // Stops at the first refused text, since java would then hold no result to compare.
    ASSERT_TRUE(json::IsoTextToJavaMs(c.Text, java, u"Etc/UTC")) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(java, c.Java) << rtl::StringToUtf8(c.Text);
  }
  Int64 java = 0;
  // A separator with no digit after it is refused, not read as zero.
  EXPECT_FALSE(json::IsoTextToJavaMs(u"2023-07-19T09:30:00.Z", java, u"Etc/UTC"));
}

// Shows how the three date forms fill different outputs. A calendar date sets the month and leaves
// day of year and week at zero, an ordinal date sets only the day of year, and a week date sets
// the week and a day of year. That day counts from 1 January as 1 and may go below it: 29 December
// 2008 is -2 for 2009.
TEST(Iso8601, ParseGivesTheDateParts) {
  const struct {
    const char16_t* Text;
    rtl::Word Month;
    rtl::Integer DayOfYear;
    rtl::Word Week;
    // Minutes to add to the written time to reach UTC, so the sign is the reverse of the text's:
    // +03:00 gives -180 and -05:30 gives 330.
    rtl::Integer Bias;
    bool HaveTz;
    bool HaveDate;
  } cases[] = {
      {u"2023-07-19T09:30:00+03:00", 7, 0, 0, -180, true, true},
      {u"2023-07-19T09:30:00-05:30", 7, 0, 0, 330, true, true},
      {u"2023-07-19T09:30:00Z", 7, 0, 0, 0, true, true},
      {u"2023-032", 0, 32, 0, 0, false, true},
      {u"2023-W01-1", 0, 2, 1, 0, false, true},
      {u"2009-W01-1", 0, -2, 1, 0, false, true},
      {u"T09:30", 0, 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    rtl::TSystemTime st{};
    // No row expects 99, so a zero in the table has to be written by the parser and cannot be left
    // over from here.
    rtl::Integer dayofyear = 99, bias = 99;
    rtl::Word week = 99;
    bool havetz = false, havedate = false;
    ASSERT_TRUE(TJsonTimeZone::ParseISO8601Date(c.Text, st, dayofyear, week, bias, havetz, havedate))
        << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(st.wMonth, c.Month) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(dayofyear, c.DayOfYear) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(week, c.Week) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(bias, c.Bias) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(havetz, c.HaveTz) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(havedate, c.HaveDate) << rtl::StringToUtf8(c.Text);
  }
}

TEST(Iso8601, WritesTheZoneOffsetOfTheInstant) {
  SourceScope scope(zonetest::FakeZones());
  // The offset follows the date as well as the zone: Berlin has +01:00 in January and +02:00 in
  // July, Sydney the other way round with +11:00 and +10:00. UTC is written as Z, and the zone
  // Nowhere gives text with no designator at all. This form has no milliseconds, and 999 of them
  // do not round the second up.
  const struct {
    const char16_t* Zone;
    rtl::TDateTime Value;
    const char16_t* Expected;
  } cases[] = {
      {u"Europe/Moscow", DT(2023, 7, 19), u"2023-07-19T00:00:00+03:00"},
      {u"Etc/UTC", DT(2023, 7, 19), u"2023-07-19T00:00:00Z"},
      {u"Nowhere", DT(2023, 7, 19), u"2023-07-19T00:00:00"},
      {u"Europe/Berlin", DT(2023, 1, 15, 8, 5, 9), u"2023-01-15T08:05:09+01:00"},
      {u"Europe/Berlin", DT(2023, 7, 15, 8, 5, 9, 999), u"2023-07-15T08:05:09+02:00"},
      {u"Australia/Sydney", DT(2023, 1, 15, 8), u"2023-01-15T08:00:00+11:00"},
      {u"Australia/Sydney", DT(2023, 7, 15, 8), u"2023-07-15T08:00:00+10:00"},
      {u"America/Bogota", DT(2023, 7, 15, 8), u"2023-07-15T08:00:00-05:00"},
      {u"Asia/Kathmandu", DT(2023, 7, 15, 8), u"2023-07-15T08:00:00+05:45"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(json::DateTimeToIsoText(c.Value, c.Zone), c.Expected) << rtl::StringToUtf8(c.Zone);
}

// The padding matters because a fraction is read as a decimal: 5 ms written as .5 would come back
// as 500 ms. Zero is still written out, as .000.
TEST(Iso8601, WritesMillisecondsWithThreeDigits) {
  SourceScope scope(zonetest::FakeZones());
  const TJsonTimeZone moscow(u"Europe/Moscow");
  EXPECT_EQ(moscow.DateTimeToISO8601(DT(2023, 7, 19, 12, 0, 0, 5)), u"2023-07-19T12:00:00.005+03:00");
  EXPECT_EQ(moscow.DateTimeToISO8601(DT(2023, 7, 19, 12, 0, 0, 0)), u"2023-07-19T12:00:00.000+03:00");
  EXPECT_EQ(moscow.DateTimeToISO8601(DT(2023, 7, 19, 12, 0, 0, 50)), u"2023-07-19T12:00:00.050+03:00");
  EXPECT_EQ(moscow.DateTimeToISO8601Simple(DT(2023, 7, 19, 12, 0, 0, 999)), u"2023-07-19T12:00:00+03:00");
  // Five milliseconds after the start of 1970 in UTC is already 03:00 on a Moscow clock.
  EXPECT_EQ(moscow.JavaToISO8601(5), u"1970-01-01T03:00:00.005+03:00");
  rtl::TDateTime back = 0;
  ASSERT_TRUE(moscow.ISO8601ToDateTime(u"2023-07-19T12:00:00.005+03:00", back));
  EXPECT_EQ(rtl::MilliSecondOf(back), 5);
}

// Text without a designator is local time; with one it is converted to local time.
TEST(Iso8601, ReadsIntoLocalTime) {
  SourceScope scope(zonetest::FakeZones());
  // Worked through for Berlin: 09:00+03:00 is 06:00 UTC, and the summer offset of two hours makes
  // it 08:00 local. In Sydney 09:00Z in January becomes 20:00.
  const struct {
    const char16_t* Zone;
    const char16_t* Text;
    rtl::TDateTime Local;
  } cases[] = {
      {u"Europe/Moscow", u"2023-07-19T09:00:00+03:00", DT(2023, 7, 19, 9)},
      {u"Europe/Moscow", u"2023-07-19T06:00:00Z", DT(2023, 7, 19, 9)},
      {u"Europe/Moscow", u"2023-07-19T09:00:00", DT(2023, 7, 19, 9)},
      {u"Europe/Berlin", u"2023-07-19T09:00:00", DT(2023, 7, 19, 9)},
      {u"Europe/Berlin", u"2023-07-19T09:00:00+03:00", DT(2023, 7, 19, 8)},
      {u"Europe/Berlin", u"2023-01-19T09:00:00Z", DT(2023, 1, 19, 10)},
      {u"Australia/Sydney", u"2023-01-19T09:00:00Z", DT(2023, 1, 19, 20)},
  };
  for (const auto& c : cases) {
    rtl::TDateTime value = 0;
    ASSERT_TRUE(json::IsoTextToDateTime(c.Text, value, c.Zone)) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(Show(value), Show(c.Local)) << rtl::StringToUtf8(c.Zone) << " " << rtl::StringToUtf8(c.Text);
  }
  // Ordinal and week dates name local days as calendar dates do.
  Int64 java = 0;
  // Week 29 starts 28 weeks after 2 January, and its third day is day 200 of the year, 19 July.
  // Both texts therefore give 09:00 in Berlin's summer time, which is 07:00 UTC.
  ASSERT_TRUE(json::IsoTextToJavaMs(u"2023-W29-3T09:00", java, u"Europe/Berlin"));
  EXPECT_EQ(java, J(2023, 7, 19, 7));
  ASSERT_TRUE(json::IsoTextToJavaMs(u"2023-200T09:00", java, u"Europe/Berlin"));
  EXPECT_EQ(java, J(2023, 7, 19, 7));
  // No date, no zone correction.
  ASSERT_TRUE(json::IsoTextToJavaMs(u"T09:30", java, u"Europe/Berlin"));
  EXPECT_EQ(java, 34200000);
  // The same rule as for instants: a refused text leaves the output alone.
  rtl::TDateTime untouched = 42;
  EXPECT_FALSE(json::IsoTextToDateTime(u"2019-02-29", untouched, u"Europe/Berlin"));
  EXPECT_EQ(untouched, 42);
}

// Sends each value through text twice, once as local time and once as an instant, in each zone.
// SourceName only labels the failures. A failing ASSERT leaves this function but not the test that
// called it.
void ExpectRoundTrips(const std::string& SourceName) {
  const char16_t* zones[] = {u"Europe/Berlin", u"Australia/Sydney", u"Europe/Moscow", u"Etc/UTC"};
  // The last millisecond of a day and a leap day are here because a rounding slip would move the
  // date.
  const rtl::TDateTime values[] = {
      DT(2023, 1, 15, 8, 0, 0, 1),   DT(2023, 7, 19, 23, 59, 59, 999),
      DT(2024, 2, 29, 12, 0, 0, 5),  DT(2023, 10, 29, 2, 30, 0, 500),  // Berlin's repeated hour: the offset tells which
      DT(2023, 4, 2, 2, 30, 0, 250),                                   // Sydney's repeated hour
  };
  for (const char16_t* name : zones) {
    const TJsonTimeZone zone(name);
    for (const rtl::TDateTime value : values) {
      const rtl::String text = zone.DateTimeToISO8601(value);
      rtl::TDateTime back = 0;
      ASSERT_TRUE(zone.ISO8601ToDateTime(text, back)) << rtl::StringToUtf8(text);
      EXPECT_EQ(Show(back), Show(value)) << SourceName << " " << rtl::StringToUtf8(text);
      // A local time in a repeated hour stands for two instants. Whichever one is chosen here, the
      // offset in the text must lead back to the same one.
      const Int64 java = zone.DateTimeToJava(value);
      Int64 again = 0;
      ASSERT_TRUE(zone.ISO8601ToJava(zone.JavaToISO8601(java), again));
      EXPECT_EQ(again, java) << SourceName << " " << rtl::StringToUtf8(zone.JavaToISO8601(java));
    }
  }
}

TEST(Iso8601, RoundTripsWithMilliseconds) {
  {
    // The inner block ends this scope before the next one starts, so the two sources are never
    // held at once.
    SourceScope scope(zonetest::FakeZones());
    ExpectRoundTrips("fake");
  }
  SourceScope scope(std::make_shared<json::TTzDataZoneRulesSource>());
  ExpectRoundTrips("tzdata");
}

}  // namespace
