/*
 * Checks how time-zone rules are read from POSIX TZ strings, from the system's tzdata files and
 * from TZif images built in memory, and how the current zone's name is found. Expected values are
 * put together with Week, Fixed and Rules, then compared field by field in ExpectRules. Offsets
 * are minutes to add to local time to get UTC, so zones east of Greenwich are negative. The
 * fixture tests work on a clock they advance themselves and on the process-wide TZ variable.
 * Several tests need the tz database under /usr/share/zoneinfo.
 */
#include "json/zone_rules.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

namespace {

using json::TTimeZoneInformation;
using rtl::TSystemTime;

// The hour goes back through SmallInt because rules may hold negative hours in the unsigned field:
// 65535 prints as -1. Milliseconds are left out, so they are not compared.
std::string Describe(const TSystemTime& d) {
  return std::to_string(d.wYear) + "/" + std::to_string(d.wMonth) + " day " + std::to_string(d.wDay) + " dow " +
         std::to_string(d.wDayOfWeek) + " " + std::to_string(static_cast<rtl::SmallInt>(d.wHour)) + ":" +
         std::to_string(d.wMinute) + ":" + std::to_string(d.wSecond);
}

// Year 0 marks the week form, where wDay carries the week of the month and 5 means the last. A
// negative Hour wraps into the Word, and Describe undoes that.
TSystemTime Week(rtl::Word Month, rtl::Word WeekOfMonth, rtl::Word DayOfWeek, int Hour, rtl::Word Minute = 0) {
  return TSystemTime{0,      Month, DayOfWeek, WeekOfMonth, static_cast<rtl::Word>(static_cast<rtl::SmallInt>(Hour)),
                     Minute, 0,     0};
}

// A year other than 0 marks a fixed date, with wDay as the day of the month. The weekday stays 0
// and must be 0 in the actual value too, since Describe prints it.
TSystemTime Fixed(rtl::Word Year, rtl::Word Month, rtl::Word Day, int Hour, rtl::Word Minute = 0) {
  return TSystemTime{Year, Month, 0, Day, static_cast<rtl::Word>(static_cast<rtl::SmallInt>(Hour)), Minute, 0, 0};
}

// Uses EXPECT so that one run shows every field that differs. Dates are compared as text, which
// makes a failure readable.
void ExpectRules(const TTimeZoneInformation& Actual, const TTimeZoneInformation& Expected, const std::string& What) {
  EXPECT_EQ(Actual.Bias, Expected.Bias) << What;
  EXPECT_EQ(Actual.StandardBias, Expected.StandardBias) << What;
  EXPECT_EQ(Actual.DaylightBias, Expected.DaylightBias) << What;
  EXPECT_EQ(Describe(Actual.DaylightDate), Describe(Expected.DaylightDate)) << What;
  EXPECT_EQ(Describe(Actual.StandardDate), Describe(Expected.StandardDate)) << What;
}

// DaylightBias is relative to Bias: -60 with a Bias of -60 puts daylight time at UTC+2. Left-out
// dates stay zero, which stands for a zone without daylight time.
TTimeZoneInformation Rules(rtl::Integer Bias, rtl::Integer DaylightBias = 0, TSystemTime Daylight = {},
                           TSystemTime Standard = {}) {
  TTimeZoneInformation tzi;
  tzi.Bias = Bias;
  tzi.DaylightBias = DaylightBias;
  tzi.DaylightDate = Daylight;
  tzi.StandardDate = Standard;
  return tzi;
}

TEST(ZoneRules, ReadsPosixFooters) {
  // Worked values: 5:45 east gives -(5*60+45) = -345; -10:30 and -11 give -630 and -660, so a
  // DaylightBias of -30; a change at -1:30 is stored as hour -2, minute 30. EST5EDT without dates
  // gets the same rules as the full US string above it. J60 is March 1, as January and February
  // have 59 days without the leap day, and such dates carry year 1.
  const struct {
    const char* Text;
    TTimeZoneInformation Expected;
  } cases[] = {
      {"MSK-3", Rules(-180)},
      {"UTC0", Rules(0)},
      {"<+0545>-5:45", Rules(-345)},
      {"EST5", Rules(300)},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Rules(-60, -60, Week(3, 5, 0, 2), Week(10, 5, 0, 3))},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Rules(-600, -60, Week(10, 1, 0, 2), Week(4, 1, 0, 3))},
      {"EST5EDT,M3.2.0,M11.1.0", Rules(300, -60, Week(3, 2, 0, 2), Week(11, 1, 0, 2))},
      {"EST5EDT", Rules(300, -60, Week(3, 2, 0, 2), Week(11, 1, 0, 2))},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", Rules(-630, -30, Week(10, 1, 0, 2), Week(4, 1, 0, 2))},
      // Hours outside the day.
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Rules(120, -60, Week(3, 5, 0, -1), Week(10, 5, 0, 0))},
      {"IST-2IDT,M3.4.4/26,M10.5.0", Rules(-120, -60, Week(3, 4, 4, 26), Week(10, 5, 0, 2))},
      {"<-03>3<-02>,M3.2.0/-1:30,M11.1.0", Rules(180, -60, Week(3, 2, 0, -2, 30), Week(11, 1, 0, 2))},
      // Fixed days: "Jn" skips February 29, "n" counts from 0.
      {"XXX3YYY,J60/1,J305", Rules(180, -60, Fixed(1, 3, 1, 1), Fixed(1, 11, 1, 2))},
      {"EST5EDT4,0/0,J365/25", Rules(300, -60, Fixed(1, 1, 1, 0), Fixed(1, 12, 31, 25))},
  };
  for (const auto& c : cases) {
    TTimeZoneInformation tzi;
    ASSERT_TRUE(json::PosixTimeZoneToRules(c.Text, tzi)) << c.Text;
    ExpectRules(tzi, c.Expected, c.Text);
  }
  // Each string breaks one point of the grammar, such as a missing offset, a two-part rule with
  // one part, month 13, week 6, weekday 7, day J0 (Jn starts at 1), trailing text or an unclosed
  // bracket.
  for (const char* bad :
       {"", "XYZ", "X-3", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
        "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J10", "CET-1CEST,M3.5.0,M10.5.0/3x", "<+03-3", "Europe/Berlin"}) {
    TTimeZoneInformation tzi;
    EXPECT_FALSE(json::PosixTimeZoneToRules(bad, tzi)) << bad;
  }
}

// The source is a temporary; the shared pointer keeps the rules alive after it is gone.
std::shared_ptr<const json::TZoneRules> Zone(const char16_t* Name) {
  return json::TTzDataZoneRulesSource().ZoneRules(Name);
}

// Base rules come from the footer; each year of the transition table gets its own rules
// as fixed dates of that year.
TEST(ZoneRules, ReadsTzdataFiles) {
  const auto berlin = Zone(u"Europe/Berlin");
  ASSERT_TRUE(berlin);
  ExpectRules(berlin->TZI, Rules(-60, -60, Week(3, 5, 0, 2), Week(10, 5, 0, 3)), "Berlin base");
  ASSERT_TRUE(berlin->HasDynamicDST);
  EXPECT_FALSE(berlin->IsObsolete);
  // Bounds instead of exact years, because how far a table reaches depends on how the installed
  // tzdata was built.
  EXPECT_LE(berlin->FirstEntry, 1893);
  EXPECT_GE(berlin->LastEntry, 1996);
  ASSERT_TRUE(berlin->Years.count(1996));
  ExpectRules(berlin->Years.at(1996), Rules(-60, -60, Fixed(1996, 3, 31, 2), Fixed(1996, 10, 27, 3)), "Berlin 1996");

  const auto sydney = Zone(u"Australia/Sydney");
  ASSERT_TRUE(sydney);
  ExpectRules(sydney->TZI, Rules(-600, -60, Week(10, 1, 0, 2), Week(4, 1, 0, 3)), "Sydney base");
  // A table may end before 2023 and leave later years to the footer; at() would then throw.
  // Daylight time starts later in the year than it ends here, as it spans New Year.
  if (sydney->LastEntry >= 2023)
    ExpectRules(sydney->Years.at(2023), Rules(-600, -60, Fixed(2023, 10, 1, 2), Fixed(2023, 4, 2, 3)), "Sydney 2023");

  const auto moscow = Zone(u"Europe/Moscow");
  ASSERT_TRUE(moscow);
  ExpectRules(moscow->TZI, Rules(-180), "Moscow base");
  EXPECT_EQ(moscow->LastEntry, 2014);
  // No change falls in 2012, so the year is a plain offset of UTC+4, without dates, although the
  // base is UTC+3.
  ExpectRules(moscow->Years.at(2012), Rules(-240), "Moscow 2012");
  // One change for good: the earlier offset is the "daylight" one until it.
  ExpectRules(moscow->Years.at(2014), Rules(-180, -60, Fixed(2015, 12, 31, 0), Fixed(2014, 10, 26, 2)), "Moscow 2014");

  const auto utc = Zone(u"Etc/UTC");
  ASSERT_TRUE(utc);
  ExpectRules(utc->TZI, Rules(0), "UTC");
  EXPECT_FALSE(utc->HasDynamicDST);
}

TEST(ZoneRules, ReadsPosixNamesAndRefusesPathsOutsideTheZoneFolder) {
  json::TTzDataZoneRulesSource source;
  const auto msk = source.ZoneRules(u"MSK-3");
  ASSERT_TRUE(msk);
  EXPECT_EQ(msk->TZI.Bias, -180);
  EXPECT_FALSE(msk->HasDynamicDST);
  EXPECT_FALSE(source.ZoneRules(u"No/Such_Zone"));
  EXPECT_FALSE(source.ZoneRules(u""));
  EXPECT_FALSE(source.ZoneRules(u"../../../etc/passwd"));
  // Starts with a real folder name, so the dots are not at the front of the name.
  EXPECT_FALSE(source.ZoneRules(u"Europe/../../../etc/hostname"));
  // A full path is read as TZ would name it.
  const auto full = source.ZoneRules(u"/usr/share/zoneinfo/Europe/Moscow");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->TZI.Bias, -180);
}

// A TZif file image: one standard and one daylight type, the given change times.
std::string TZif(char Version, const std::vector<std::pair<rtl::Int64, int>>& Changes, const std::string& Footer) {
  // TZif numbers are big-endian, so the highest byte goes first.
  auto be32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  auto block = [&](std::string& out, int timeSize) {
    out += "TZif";
    out += Version;
    out += std::string(15, '\0');
    // The header's six counts in file order: UT/local marks, standard/wall marks, leap seconds,
    // transitions, types, and abbreviation bytes. They must match what is written below, or the
    // reader would look in the wrong place.
    for (std::uint32_t count : {0u, 0u, 0u, static_cast<std::uint32_t>(Changes.size()), 2u, 10u}) be32(out, count);
    for (const auto& [at, type] : Changes) {
      // An 8-byte time is its high half followed by the low half; the 4-byte block writes the low
      // half only.
      if (timeSize == 8) be32(out, static_cast<std::uint32_t>(static_cast<rtl::UInt64>(at) >> 32));
      be32(out, static_cast<std::uint32_t>(at));
    }
    for (const auto& change : Changes) out += static_cast<char>(change.second);
    // Two type records of six bytes: the offset in seconds, a daylight flag and the index of the
    // abbreviation. Index 4 is where CEST begins, after CET and its zero byte.
    be32(out, 3600);
    out += '\0';
    out += '\0';
    be32(out, 7200);
    out += '\1';
    out += '\4';
    out += std::string("CET\0CEST\0\0", 10);
  };
  std::string out;
  block(out, 4);
  // Version one files end after the 4-byte block. Later ones repeat the data with 8-byte times and
  // add the footer between two newlines.
  if (Version == '\0') return out;
  block(out, 8);
  return out + "\n" + Footer + "\n";
}

// A table that stops in the middle of a year (as "slim" files do) is completed by the
// footer rules for the rest of that year.
TEST(ZoneRules, CompletesTheLastTableYearFromTheFooter) {
  const rtl::Int64 march29 = 1585443600;  // 2020-03-29 01:00 UTC
  // The one change, 01:00 UTC, is 02:00 in standard time, hence the hour 2. The end of daylight
  // time is not in the table: the footer's M10.5.0/3 gives October 25, the last Sunday.
  const auto rules = json::TZifToRules(TZif('2', {{march29, 1}}, "CET-1CEST,M3.5.0,M10.5.0/3"));
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->FirstEntry, 2020);
  EXPECT_EQ(rules->LastEntry, 2020);
  ExpectRules(rules->Years.at(2020), Rules(-60, -60, Fixed(2020, 3, 29, 2), Fixed(2020, 10, 25, 3)), "2020");
}

TEST(ZoneRules, ReadsVersionOneFilesAndRefusesDamagedOnes) {
  const rtl::Int64 march29 = 1585443600;
  const auto v1 = json::TZifToRules(TZif('\0', {{march29, 1}}, ""));
  ASSERT_TRUE(v1);
  EXPECT_EQ(v1->TZI.Bias, -120);  // no footer: the last offset stands
  EXPECT_EQ(v1->LastEntry, 2020);

  const std::string footer = "CET-1CEST,M3.5.0,M10.5.0/3";
  const std::string good = TZif('2', {{march29, 1}}, footer);
  EXPECT_FALSE(json::TZifToRules(""));
  // At 51 bytes this is longer than the 44-byte header, so it is not merely too short; it lacks
  // the TZif mark.
  EXPECT_FALSE(json::TZifToRules("not a zone file at all, not even close to one......"));
  // Cutting 40 bytes takes the footer with its newlines (28), the abbreviations (10) and the last
  // two bytes of the type records, so the second block is shorter than its counts say.
  EXPECT_FALSE(json::TZifToRules(good.substr(0, good.size() - 40)));
  std::string badType = good;
  // The type index of the only transition: before the two types (12 bytes) and the
  // abbreviations (10 bytes) that end the second block.
  badType[badType.size() - (footer.size() + 2) - 10 - 12 - 1] = 7;
  // Only types 0 and 1 exist, so index 7 lies past the type table.
  EXPECT_FALSE(json::TZifToRules(badType));
}

// Gives each test an unset TZ, its own localtime and timezone files and a clock that the test
// moves.
class CurrentZoneName : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied, since the pointer from getenv may not survive the unsetenv below. The optional keeps
    // an empty TZ apart from an unset one, so TearDown can restore either.
    if (tz != nullptr) FSavedTz = tz;
    ::unsetenv("TZ");
  }
  void TearDown() override {
    if (FSavedTz)
      ::setenv("TZ", FSavedTz->c_str(), 1);
    else
      ::unsetenv("TZ");
  }
  json::TTzDataZoneRulesSource Source() const {
    return json::TTzDataZoneRulesSource("/usr/share/zoneinfo", FDir.Native("localtime"), FDir.Native("timezone"));
  }
  // Past the source's next look at the files.
  void Later() { FClock.Advance(json::TTzDataZoneRulesSource::RecheckMs); }
  // A new link with a modification time of its own, so the cache sees the change.
  void Link(const std::string& Target, long Seconds) const {
    ::unlink(FDir.Native("localtime").c_str());
    // A failed ASSERT here leaves only Link; the calling test goes on.
    ASSERT_EQ(::symlink(Target.c_str(), FDir.Native("localtime").c_str()), 0);
    const timespec times[2] = {{Seconds, 0}, {Seconds, 0}};
    // Without AT_SYMLINK_NOFOLLOW the times would be set on the zone file the link points to, not
    // on the link.
    ASSERT_EQ(::utimensat(AT_FDCWD, FDir.Native("localtime").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  TempDir FDir;
  std::optional<std::string> FSavedTz;
  rtl::VirtualClock FClock;
  // Declared after FClock so that it is built after the clock it refers to and destroyed before
  // it.
  rtl::ScopedClock FClockScope{FClock};
};

TEST_F(CurrentZoneName, ComesFromTzThenTheZoneFileThenTheLink) {
  json::TTzDataZoneRulesSource source = Source();
  EXPECT_EQ(source.CurrentZoneName(), u"");
  Link("../usr/share/zoneinfo/Australia/Sydney", 1000);
  Later();
  EXPECT_EQ(source.CurrentZoneName(), u"Australia/Sydney");
  // The timezone file wins over the link, and the space and newline at its end are dropped.
  FDir.Write("timezone", "Europe/Moscow \n");
  Later();
  EXPECT_EQ(source.CurrentZoneName(), u"Europe/Moscow");
  const struct {
    const char* Tz;
    const char16_t* Name;
  } cases[] = {
      {"Europe/Berlin", u"Europe/Berlin"},
      {":Europe/Berlin", u"Europe/Berlin"},
      {"/usr/share/zoneinfo/Asia/Tokyo", u"Asia/Tokyo"},
      {":/usr/share/zoneinfo/Etc/UTC", u"Etc/UTC"},
      {"MSK-3", u"MSK-3"},
      {"", u"Europe/Moscow"},
  };
  // No Later() here: a changed TZ counts at once, unlike the files. An empty TZ falls back to the
  // timezone file.
  for (const auto& c : cases) {
    ::setenv("TZ", c.Tz, 1);
    EXPECT_EQ(source.CurrentZoneName(), c.Name) << c.Tz;
  }
}

// The link is looked at once a minute at most: a change shows at the next look.
TEST_F(CurrentZoneName, IsReadAgainWhenTheLinkChanges) {
  json::TTzDataZoneRulesSource source = Source();
  Link("/usr/share/zoneinfo/Europe/Berlin", 1000);
  EXPECT_EQ(source.CurrentZoneName(), u"Europe/Berlin");
  Link("/usr/share/zoneinfo/Australia/Sydney", 2000);
  // Stops one millisecond short of the recheck, so the old name must still come back; the next
  // millisecond reaches it exactly.
  FClock.Advance(json::TTzDataZoneRulesSource::RecheckMs - 1);
  EXPECT_EQ(source.CurrentZoneName(), u"Europe/Berlin");
  FClock.Advance(1);
  EXPECT_EQ(source.CurrentZoneName(), u"Australia/Sydney");
}

// A zone is read once; until the next look its rules come from memory even with the file
// gone, and a file replaced by another zone's is read again at that look. A zone that is
// no file (a POSIX name) is kept the same way.
TEST_F(CurrentZoneName, ZoneFilesAreReadOnceAndAgainOnlyWhenReplaced) {
  const std::string zone = FDir.Native("Zone");
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Berlin", zone);
  json::TTzDataZoneRulesSource source("/usr/share/zoneinfo", FDir.Native("localtime"), FDir.Native("timezone"));
  const rtl::String name = rtl::Utf8ToString(zone);
  const auto berlin = source.ZoneRules(name);
  ASSERT_TRUE(berlin);
  EXPECT_EQ(berlin->TZI.Bias, -60);
  ASSERT_EQ(::unlink(zone.c_str()), 0);
  // Compares pointers, not contents: the same object shows that the rules were not read anew.
  EXPECT_EQ(source.ZoneRules(name), berlin);
  std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Tokyo", zone);
  EXPECT_EQ(source.ZoneRules(name), berlin);
  Later();
  const auto tokyo = source.ZoneRules(name);
  ASSERT_TRUE(tokyo);
  EXPECT_EQ(tokyo->TZI.Bias, -540);
  Later();
  // A look that finds the file unchanged keeps the object already held.
  EXPECT_EQ(source.ZoneRules(name), tokyo);

  const auto msk = source.ZoneRules(u"MSK-3");
  EXPECT_EQ(source.ZoneRules(u"MSK-3"), msk);
}

// An unfilled fake gives an empty name and null rules. The current name and the zones are set
// separately, so a test needs both calls.
TEST(ZoneRules, FakeSourceServesWhatItWasGiven) {
  json::TFakeZoneRulesSource fake;
  EXPECT_EQ(fake.CurrentZoneName(), u"");
  EXPECT_FALSE(fake.ZoneRules(u"Europe/Berlin"));
  json::TZoneRules rules;
  rules.TZI.Bias = -60;
  fake.AddZone(u"Europe/Berlin", rules);
  fake.SetCurrentZoneName(u"Europe/Berlin");
  EXPECT_EQ(fake.CurrentZoneName(), u"Europe/Berlin");
  ASSERT_TRUE(fake.ZoneRules(u"Europe/Berlin"));
  EXPECT_EQ(fake.ZoneRules(u"Europe/Berlin")->TZI.Bias, -60);
}

}  // namespace
