/*
 * Checks conversions between local time, UTC and Java milliseconds for named zones against tables
 * of expected instants. Each test first puts a rules source into a SourceScope, either
 * hand-written zones or tzdata, and only then creates or fetches zones, so that the conversions
 * use that source. Most results are compared through Show, which makes a mismatch readable as
 * text. Further tests cover zones without usable rules, the choice of rules by year, the cache of
 * instances and the local zone, which the last test sets through the TZ variable of the process.
 */
#include "json/timezone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/zone_rules.h"
#include "tests/json/zone_test_support.h"

namespace {

using json::TJsonTimeZone;
using rtl::TDateTime;
using zonetest::DT;
using zonetest::Show;
using zonetest::SourceScope;

// One expected conversion. Which of the two times is local and which is UTC depends on the table
// that holds the row.
struct Conversion {
  // Null in the Moscow tables, where one zone object serves the whole table and this field is not
  // read.
  const char16_t* Zone;
  TDateTime From;
  TDateTime To;
};

// Instants on both sides of each change of offset, to the millisecond.
const std::vector<Conversion> LocalToUtcCases = {
    {u"Europe/Berlin", DT(2023, 1, 15, 12), DT(2023, 1, 15, 11)},
    {u"Europe/Berlin", DT(2023, 7, 15, 12), DT(2023, 7, 15, 10)},
    {u"Europe/Berlin", DT(2023, 3, 26, 1, 59, 59, 999), DT(2023, 3, 26, 0, 59, 59, 999)},
    {u"Europe/Berlin", DT(2023, 3, 26, 3), DT(2023, 3, 26, 1)},
    // The repeated hour is read as daylight time.
    {u"Europe/Berlin", DT(2023, 10, 29, 2, 59, 59, 999), DT(2023, 10, 29, 0, 59, 59, 999)},
    {u"Europe/Berlin", DT(2023, 10, 29, 3), DT(2023, 10, 29, 2)},
    {u"Australia/Sydney", DT(2023, 1, 15, 12), DT(2023, 1, 15, 1)},
    {u"Australia/Sydney", DT(2023, 7, 15, 12), DT(2023, 7, 15, 2)},
    {u"Australia/Sydney", DT(2023, 4, 2, 2, 59, 59, 999), DT(2023, 4, 1, 15, 59, 59, 999)},
    {u"Australia/Sydney", DT(2023, 4, 2, 3), DT(2023, 4, 1, 17)},
    {u"Australia/Sydney", DT(2023, 10, 1, 1, 59, 59, 999), DT(2023, 9, 30, 15, 59, 59, 999)},
    {u"Australia/Sydney", DT(2023, 10, 1, 3), DT(2023, 9, 30, 16)},
    {u"Europe/Moscow", DT(2023, 7, 19), DT(2023, 7, 18, 21)},
    {u"Etc/UTC", DT(2023, 7, 19, 9, 30, 0, 250), DT(2023, 7, 19, 9, 30, 0, 250)},
};

// In this direction an input is never missing or ambiguous, but two inputs can share a local hour.
// In Berlin on 29 October 2023, 00:59:59.999 UTC is 02:59:59.999 and a millisecond later 01:00 UTC
// is 02:00 again.
const std::vector<Conversion> UtcToLocalCases = {
    {u"Europe/Berlin", DT(2023, 3, 26, 0, 59, 59, 999), DT(2023, 3, 26, 1, 59, 59, 999)},
    {u"Europe/Berlin", DT(2023, 3, 26, 1), DT(2023, 3, 26, 3)},
    {u"Europe/Berlin", DT(2023, 10, 29, 0, 59, 59, 999), DT(2023, 10, 29, 2, 59, 59, 999)},
    {u"Europe/Berlin", DT(2023, 10, 29, 1), DT(2023, 10, 29, 2)},
    {u"Europe/Berlin", DT(2023, 12, 31, 23, 30), DT(2024, 1, 1, 0, 30)},
    {u"Australia/Sydney", DT(2023, 4, 1, 15, 59, 59, 999), DT(2023, 4, 2, 2, 59, 59, 999)},
    {u"Australia/Sydney", DT(2023, 4, 1, 16), DT(2023, 4, 2, 2)},
    {u"Australia/Sydney", DT(2023, 9, 30, 15, 59, 59, 999), DT(2023, 10, 1, 1, 59, 59, 999)},
    {u"Australia/Sydney", DT(2023, 9, 30, 16), DT(2023, 10, 1, 3)},
    {u"Australia/Sydney", DT(2023, 12, 31, 13, 30), DT(2024, 1, 1, 0, 30)},
    {u"Europe/Moscow", DT(2023, 7, 18, 21), DT(2023, 7, 19)},
    {u"Etc/UTC", DT(2023, 7, 19, 9, 30, 0, 250), DT(2023, 7, 19, 9, 30, 0, 250)},
};

// Runs both tables against whichever source the caller has installed; SourceName only labels the
// failures.
void ExpectConversions(const std::string& SourceName) {
  for (const Conversion& c : LocalToUtcCases) {
    const TJsonTimeZone zone(c.Zone);
    EXPECT_EQ(Show(zone.LocalToUTC(c.From)), Show(c.To))
        << SourceName << " " << rtl::StringToUtf8(c.Zone) << " local " << Show(c.From);
    // DateTimeToJava has to apply the same offset as LocalToUTC: Berlin's 12:00 on 15 January 2023
    // must give the milliseconds of 11:00 UTC.
    EXPECT_EQ(zone.DateTimeToJava(c.From), rtl::DateTimeToJavaMs(c.To)) << SourceName << " " << Show(c.From);
  }
  for (const Conversion& c : UtcToLocalCases) {
    const TJsonTimeZone zone(c.Zone);
    EXPECT_EQ(Show(zone.UTCToLocal(c.From)), Show(c.To))
        << SourceName << " " << rtl::StringToUtf8(c.Zone) << " UTC " << Show(c.From);
    // The free function takes no zone and reads its argument as UTC, so the only offset in the
    // result is the one JavaToDateTime adds.
    EXPECT_EQ(Show(zone.JavaToDateTime(rtl::DateTimeToJavaMs(c.From))), Show(c.To)) << SourceName;
  }
}

// The tables are the same as for tzdata, so the two sources have to agree on each row.
TEST(JsonTimeZone, ConvertsAcrossDaylightChangesWithHandWrittenRules) {
  SourceScope scope(zonetest::FakeZones());
  ExpectConversions("fake");
}

TEST(JsonTimeZone, ConvertsAcrossDaylightChangesWithTzdata) {
  SourceScope scope(std::make_shared<json::TTzDataZoneRulesSource>());
  ExpectConversions("tzdata");
}

// Moscow moved its offset twice, each time once and for all; the rules of those years
// hold up to the change and across New Year.
TEST(JsonTimeZone, FollowsMoscowHistoryFromTzdata) {
  SourceScope scope(std::make_shared<json::TTzDataZoneRulesSource>());
  const TJsonTimeZone moscow(u"Europe/Moscow");
  // The offset is +3 in January 2010 and 2011, +4 in July 2010, still +4 in January 2013, and +3
  // again by November 2014. Noon on 15 January is therefore 09:00 UTC in 2011 but 08:00 UTC in
  // 2013.
  const Conversion local[] = {
      {nullptr, DT(2010, 1, 15, 12), DT(2010, 1, 15, 9)}, {nullptr, DT(2010, 7, 1, 12), DT(2010, 7, 1, 8)},
      {nullptr, DT(2011, 1, 15, 12), DT(2011, 1, 15, 9)}, {nullptr, DT(2013, 1, 15, 12), DT(2013, 1, 15, 8)},
      {nullptr, DT(2014, 7, 1, 12), DT(2014, 7, 1, 8)},   {nullptr, DT(2014, 11, 1, 12), DT(2014, 11, 1, 9)},
  };
  for (const Conversion& c : local) EXPECT_EQ(Show(moscow.LocalToUTC(c.From)), Show(c.To)) << Show(c.From);
  // At 23:00 UTC on 26 March 2011 the clock jumps from 02:00 to 03:00, and at 22:00 UTC on 25
  // October 2014 it falls from 02:00 to 01:00. The two rows at the end of December land in the
  // next local year and must keep the offset of the old one. The 2030 row asks for a year long
  // after the last change.
  const Conversion utc[] = {
      {nullptr, DT(2011, 3, 26, 22, 59, 59, 999), DT(2011, 3, 27, 1, 59, 59, 999)},
      {nullptr, DT(2011, 3, 26, 23), DT(2011, 3, 27, 3)},
      {nullptr, DT(2011, 12, 31, 21), DT(2012, 1, 1, 1)},
      {nullptr, DT(2014, 10, 25, 21, 59, 59, 999), DT(2014, 10, 26, 1, 59, 59, 999)},
      {nullptr, DT(2014, 10, 25, 22), DT(2014, 10, 26, 1)},
      {nullptr, DT(2014, 12, 31, 22), DT(2015, 1, 1, 1)},
      {nullptr, DT(2030, 6, 1, 9), DT(2030, 6, 1, 12)},
  };
  for (const Conversion& c : utc) EXPECT_EQ(Show(moscow.UTCToLocal(c.From)), Show(c.To)) << Show(c.From);
}

TEST(JsonTimeZone, KeepsMillisecondsThroughEveryConversion) {
  SourceScope scope(zonetest::FakeZones());
  const TJsonTimeZone berlin(u"Europe/Berlin");
  // A TDateTime is a fraction of days, so milliseconds survive only with careful rounding. Values
  // like 499, 500 and 999 expose truncation or a carry into the next second.
  for (rtl::Word ms : {1, 5, 499, 500, 789, 999}) {
    const TDateTime local = DT(2023, 7, 19, 12, 34, 56, ms);
    EXPECT_EQ(rtl::MilliSecondOf(berlin.LocalToUTC(local)), ms);
    EXPECT_EQ(rtl::MilliSecondOf(berlin.UTCToLocal(local)), ms);
    // The round trip is exact because 19 July is far from a change of offset; inside a repeated
    // hour it need not be.
    EXPECT_EQ(Show(berlin.UTCToLocal(berlin.LocalToUTC(local))), Show(local));
    const rtl::Int64 java = berlin.DateTimeToJava(local);
    // The offset is a whole number of hours, so it leaves the remainder by 1000 alone, and a date
    // after 1970 keeps that remainder from being negative.
    EXPECT_EQ(java % 1000, ms);
    EXPECT_EQ(Show(berlin.JavaToDateTime(java)), Show(local));
  }
}

TEST(JsonTimeZone, LeavesValuesUnchangedWithoutUsableRules) {
  auto source = zonetest::FakeZones();
  json::TZoneRules broken = zonetest::Berlin();
  // Month zero in StandardDate is how these rules say that a zone has no changes, so it leaves the
  // daylight half of Berlin's rules without its counterpart.
  broken.TZI.StandardDate.wMonth = 0;
  source->AddZone(u"Broken", broken);
  json::TZoneRules badWeek = zonetest::Berlin();
  // In the form "nth weekday of the month" wDay counts the weeks from 1 to 5, with 5 for the last
  // one, so 6 names no date.
  badWeek.TZI.DaylightDate.wDay = 6;
  source->AddZone(u"BadWeek", badWeek);
  SourceScope scope(source);
  const TDateTime value = DT(2023, 7, 19, 9, 30, 0, 125);
  for (const char16_t* name : {u"Nowhere", u"Broken", u"BadWeek"}) {
    const TJsonTimeZone zone(name);
    // Compared as raw values, not through Show: the input must come back exactly, without even a
    // rounding difference.
    EXPECT_EQ(zone.LocalToUTC(value), value) << rtl::StringToUtf8(name);
    EXPECT_EQ(zone.UTCToLocal(value), value) << rtl::StringToUtf8(name);
    EXPECT_EQ(zone.DateTimeToJava(value), rtl::DateTimeToJavaMs(value));
  }
  // Dates before the tick scale's first year cannot be converted either.
  EXPECT_EQ(TJsonTimeZone(u"Europe/Berlin").LocalToUTC(DT(1500, 6, 1, 12)), DT(1500, 6, 1, 12));
}

TEST(JsonTimeZone, DaylightDisabledLeavesTheBaseBias) {
  auto source = zonetest::FakeZones();
  json::TZoneRules obsolete = zonetest::Berlin();
  // Berlin's base offset is +1, so noon in July becomes 11:00 UTC here, where the daylight rules
  // would give 10:00.
  obsolete.IsObsolete = true;
  source->AddZone(u"Obsolete", obsolete);
  SourceScope scope(source);
  const TJsonTimeZone zone(u"Obsolete");
  EXPECT_TRUE(zone.GetDaylightDisabled());
  EXPECT_FALSE(TJsonTimeZone(u"Europe/Berlin").GetDaylightDisabled());
  EXPECT_EQ(Show(zone.LocalToUTC(DT(2023, 7, 15, 12))), Show(DT(2023, 7, 15, 11)));
}

// The rules of a year are the year's own, or the nearest earlier year's between
// FirstEntry and LastEntry, else the base rules; the lookup ends whatever the rules are.
TEST(JsonTimeZone, PicksTheRulesOfTheYear) {
  auto source = zonetest::FakeZones();
  // A bias is the number of minutes added to local time to get UTC, so -60 stands for UTC+1.
  json::TZoneRules dynamic = zonetest::Fixed(-60);
  dynamic.HasDynamicDST = true;
  dynamic.FirstEntry = 2000;
  dynamic.LastEntry = 2010;
  dynamic.Years[2000] = zonetest::Fixed(-120).TZI;
  dynamic.Years[2005] = zonetest::Sydney().TZI;     // southern rules
  dynamic.Years[1990] = zonetest::Fixed(-999).TZI;  // outside the entries: never used
  source->AddZone(u"Dynamic", dynamic);
  // Claims entries from 2000 to 2010 but has no year at all, so the search backwards must stop and
  // fall back to the base bias of -30.
  json::TZoneRules empty = zonetest::Fixed(-30);
  empty.HasDynamicDST = true;
  empty.FirstEntry = 2000;
  empty.LastEntry = 2010;
  source->AddZone(u"Empty", empty);
  SourceScope scope(source);

  // 1999 and 2011 lie outside the entries and get the base -60. 2004 has no rules of its own and
  // takes those of 2000, while 2009 and 2010 take those of 2005.
  const struct {
    const char16_t* Zone;
    rtl::Word Year;
    rtl::Integer Bias;
  } cases[] = {
      {u"Dynamic", 1999, -60},  {u"Dynamic", 2000, -120}, {u"Dynamic", 2004, -120}, {u"Dynamic", 2005, -600},
      {u"Dynamic", 2009, -600}, {u"Dynamic", 2010, -600}, {u"Dynamic", 2011, -60},  {u"Empty", 2005, -30},
  };
  for (const auto& c : cases) {
    // Declared afresh for each row, so a bias left from the row before cannot pass for a result.
    json::TTimeZoneInformation tzi;
    ASSERT_TRUE(TJsonTimeZone(c.Zone).GetTimeZoneInformation(c.Year, tzi));
    EXPECT_EQ(tzi.Bias, c.Bias) << rtl::StringToUtf8(c.Zone) << " " << c.Year;
  }
  json::TTimeZoneInformation tzi;
  EXPECT_FALSE(TJsonTimeZone(u"Nowhere").GetTimeZoneInformation(2005, tzi));
  // Southern rules of a single year convert like any other.
  EXPECT_EQ(Show(TJsonTimeZone(u"Dynamic").LocalToUTC(DT(2007, 1, 15, 12))), Show(DT(2007, 1, 15, 1)));
}

TEST(JsonTimeZone, CachesOneInstancePerName) {
  SourceScope scope(zonetest::FakeZones());
  TJsonTimeZone* berlin = TJsonTimeZone::GetJsonTimeZoneInstance(u"Europe/Berlin");
  // Comparing pointers shows that it is the same instance, not just an equal zone. The key is
  // case-sensitive, as the lower-case spelling gets another one.
  EXPECT_EQ(TJsonTimeZone::GetJsonTimeZoneInstance(u"Europe/Berlin"), berlin);
  EXPECT_NE(TJsonTimeZone::GetJsonTimeZoneInstance(u"europe/berlin"), berlin);
  EXPECT_EQ(berlin->Name(), u"Europe/Berlin");
}

TEST(JsonTimeZone, EmptyNameFollowsTheCurrentZone) {
  auto source = zonetest::FakeZones();
  SourceScope scope(source);
  // Fetched before the current zone is set: its name has to be looked up at each call, not fixed
  // at creation.
  TJsonTimeZone* local = TJsonTimeZone::GetJsonTimeZoneInstance(u"");
  // The blanks around the name must be trimmed.
  source->SetCurrentZoneName(u" Europe/Moscow ");
  EXPECT_EQ(TJsonTimeZone::GetCurrentTimeZone(), u"Europe/Moscow");
  EXPECT_EQ(local->Name(), u"Europe/Moscow");
  EXPECT_EQ(json::DateTimeToJavaMs(DT(1970, 1, 1, 3)), 0);
  source->SetCurrentZoneName(u"Etc/UTC");
  EXPECT_EQ(local->Name(), u"Etc/UTC");
  // The same local value is the epoch itself in Moscow, at +3, but three hours after it in UTC.
  EXPECT_EQ(json::DateTimeToJavaMs(DT(1970, 1, 1, 3)), 3 * 3600000);
  EXPECT_EQ(Show(json::JavaMsToDateTime(0)), Show(DT(1970, 1, 1)));
  EXPECT_EQ(Show(json::JavaMsToDateTime(0, u"Europe/Moscow")), Show(DT(1970, 1, 1, 3)));
}

// TZ pins the local zone of the tzdata source: a zone name or a POSIX string.
TEST(JsonTimeZone, TzPinsTheLocalZone) {
  SourceScope scope(std::make_shared<json::TTzDataZoneRulesSource>());
  const char* saved = std::getenv("TZ");
  // The text is copied before the first setenv, which may invalidate the pointer that getenv
  // returned.
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  // POSIX offsets count westwards, so MSK-3 is UTC+3 and <-05>5 is UTC-5. A leading colon before a
  // zone name is skipped, and a zero offset prints as Z.
  const struct {
    const char* Tz;
    const char16_t* Expected;
  } cases[] = {
      {":Australia/Sydney", u"2023-01-15T12:00:00+11:00"},
      {"Europe/Berlin", u"2023-01-15T12:00:00+01:00"},
      {"MSK-3", u"2023-01-15T12:00:00+03:00"},
      {"UTC0", u"2023-01-15T12:00:00Z"},
      {"<-05>5", u"2023-01-15T12:00:00-05:00"},
  };
  for (const auto& c : cases) {
    ::setenv("TZ", c.Tz, 1);
    EXPECT_EQ(json::DateTimeToIsoText(DT(2023, 1, 15, 12)), c.Expected) << c.Tz;
  }
  // A variable that was unset must be removed again, since an empty TZ is not the same as none.
  if (previous)
    ::setenv("TZ", previous->c_str(), 1);
  else
    ::unsetenv("TZ");
}

}  // namespace
