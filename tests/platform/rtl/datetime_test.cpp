/*
 * Checks the arithmetic behind TDateTime, a floating-point count of days from 1899-12-30 whose
 * fraction is the time of day. Values are built from calendar fields, changed or converted, and
 * decoded again, so that whole field sets are compared and not raw doubles. Many cases lie just
 * before the epoch, where the fraction counts away from zero and plain addition goes wrong. The
 * later tests convert to and from Unix seconds, Java milliseconds and the Windows FILETIME and
 * SYSTEMTIME forms.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

using namespace rtl;

// The members stand in the order of the EncodeDateTime arguments, so the brace lists in the tests
// read from year down to millisecond.
struct Fields {
  Word Year, Month, Day, Hour, Min, Sec, MSec;
};

Fields Decode(TDateTime value) {
  Fields f{};
  DecodeDateTime(value, f.Year, f.Month, f.Day, f.Hour, f.Min, f.Sec, f.MSec);
  return f;
}

// EXPECT_EQ needs this operator to compare two field sets. It and the stream operator share the
// namespace of Fields so that argument-dependent lookup finds them from inside GoogleTest.
bool operator==(const Fields& a, const Fields& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Min == b.Min &&
         a.Sec == b.Sec && a.MSec == b.MSec;
}

std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << f.Year << '-' << f.Month << '-' << f.Day << ' ' << f.Hour << ':' << f.Min << ':' << f.Sec << '.'
            << f.MSec;
}

TDateTime Make(const Fields& f) { return EncodeDateTime(f.Year, f.Month, f.Day, f.Hour, f.Min, f.Sec, f.MSec); }

// Each row goes through Make and then Decode and must come back unchanged. A day that ends at
// 23:59:59.999 before the epoch has a value close to -2, although the next millisecond is 0.
TEST(DateTimeEncode, RoundTripsWithMillisecondsOnBothSidesOfTheEpoch) {
  const Fields cases[] = {
      {1899, 12, 30, 0, 0, 0, 0},     {1899, 12, 29, 6, 0, 0, 0}, {1899, 12, 29, 23, 59, 59, 999},
      {2024, 2, 29, 23, 59, 59, 999}, {100, 1, 1, 0, 0, 0, 1},    {9999, 12, 31, 23, 59, 59, 999},
      {1601, 1, 1, 12, 34, 56, 789},  {1800, 6, 15, 18, 0, 0, 1}, {2021, 3, 4, 5, 6, 7, 891},
      {1, 1, 1, 0, 0, 0, 0},          {1970, 1, 1, 0, 0, 0, 0},   {2000, 12, 31, 12, 0, 0, 500},
  };
  for (const Fields& f : cases) EXPECT_EQ(Decode(Make(f)), f) << f;
}

// The whole part gives the day and the size of the fraction gives the time. So -1.25 is day -1 at
// 06:00, and -0.5 has day 0 and reads as noon on 1899-12-30, just as 0.5 does.
TEST(DateTimeEncode, NegativeValuesCountTheTimeAwayFromZero) {
  EXPECT_EQ(Decode(-1.25), (Fields{1899, 12, 29, 6, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_EQ(Decode(-0.5), (Fields{1899, 12, 30, 12, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(1970, 1, 1), UnixDateDelta);
}

TEST(DateTimeEncode, LastMillisecondOfADayStaysOnThatDay) {
  const TDateTime day = EncodeDate(2023, 6, 30);
  // The argument is noon, so the time it carries must be dropped before the last millisecond of
  // the day is worked out.
  const TDateTime end = EndOfTheDay(day + 0.5);
  EXPECT_EQ(Decode(end), (Fields{2023, 6, 30, 23, 59, 59, 999}));
  EXPECT_TRUE(SameDate(end, day));
  EXPECT_DOUBLE_EQ(StartOfTheDay(end), day);
  EXPECT_EQ(Decode(EndOfTheDay(-1.25)), (Fields{1899, 12, 29, 23, 59, 59, 999}));
  // One millisecond after the end of the day must be the next midnight, with no gap or rounding
  // left over.
  EXPECT_EQ(MilliSecondsBetween(IncMilliSecond(end), EncodeDate(2023, 7, 1)), 0);
}

TEST(DateTimeEncode, InvalidFieldsFailOrRaise) {
  TDateTime v = 42;
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, v));
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, v));
  // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one.
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, v));
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1, v));
  EXPECT_FALSE(TryEncodeDate(2023, 4, 31, v));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, v));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, v));
  try {
    EncodeDate(2023, 2, 30);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid argument to date encode");
  }
  EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
}

TEST(DateTimeCalendar, MonthLengthsAndLeapYears) {
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2100, 2), 28);
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 12, 5)), 31);
}

TEST(DateTimeCalendar, WeekdaysAndIsoWeeksAtYearBoundaries) {
  // DayOfWeek counts from Sunday as 1, IsoDay from Monday as 1. An ISO week belongs to the year
  // that holds its Thursday, so Sunday 2021-01-03 is still in week 53 of 2020, and Monday
  // 2024-12-30 is already in week 1 of 2025.
  struct Case {
    Word Y, M, D;
    Integer DayOfWeek;
    Word IsoDay, Week, WeekYear;
  } cases[] = {
      {2020, 12, 31, 5, 4, 53, 2020}, {2021, 1, 3, 1, 7, 53, 2020},   {2021, 1, 4, 2, 1, 1, 2021},
      {2019, 12, 30, 2, 1, 1, 2020},  {2024, 12, 30, 2, 1, 1, 2025},  {2027, 1, 1, 6, 5, 53, 2026},
      {1899, 12, 30, 7, 6, 52, 1899}, {1899, 12, 29, 6, 5, 52, 1899},
  };
  for (const Case& c : cases) {
    // The evening time makes 1899-12-29 about -1.77. Rounding or flooring that would give day -2,
    // so the row passes only if the day is cut toward zero.
    const TDateTime v = EncodeDateTime(c.Y, c.M, c.D, 18, 30, 0, 0);
    Word year = 0;
    EXPECT_EQ(DayOfWeek(v), c.DayOfWeek) << c.Y << '-' << c.M << '-' << c.D;
    EXPECT_EQ(DayOfTheWeek(v), c.IsoDay) << c.Y << '-' << c.M << '-' << c.D;
    // This call also fills year, which the next check reads, so the two must stay in this order.
    EXPECT_EQ(WeekOfTheYear(v, year), c.Week) << c.Y << '-' << c.M << '-' << c.D;
    EXPECT_EQ(year, c.WeekYear) << c.Y << '-' << c.M << '-' << c.D;
  }
  Word y = 0, m = 0, d = 0, dow = 0;
  EXPECT_TRUE(DecodeDateFully(EncodeDate(2024, 3, 5), y, m, d, dow));
  EXPECT_EQ(dow, 3);  // Tuesday
  // Sunday is the last day of its week, so the start lies six days back, in the previous year, and
  // the time is dropped. A Monday is its own start.
  EXPECT_DOUBLE_EQ(StartOfTheWeek(EncodeDateTime(2021, 1, 3, 15, 0, 0, 0)), EncodeDate(2020, 12, 28));
  EXPECT_DOUBLE_EQ(StartOfTheWeek(EncodeDate(2021, 1, 4)), EncodeDate(2021, 1, 4));
}

// The day is cut to the length of the target month: 31 August plus 22 months lands in June 2026
// and becomes the 30th. The last row crosses the epoch from -1.25 to 60.25; adding the 61 days to
// the raw value would give 59.75, which is 18:00 on 27 February.
TEST(DateTimeArithmetic, IncMonthClampsTheDayAndKeepsTheTime) {
  struct Case {
    Fields From;
    Integer Months;
    Fields To;
  } cases[] = {
      {{2023, 1, 31, 10, 0, 0, 0}, 1, {2023, 2, 28, 10, 0, 0, 0}},
      {{2024, 1, 31, 10, 0, 0, 0}, 1, {2024, 2, 29, 10, 0, 0, 0}},
      {{2024, 3, 31, 0, 0, 0, 0}, -1, {2024, 2, 29, 0, 0, 0, 0}},
      {{2023, 12, 15, 23, 59, 59, 999}, 1, {2024, 1, 15, 23, 59, 59, 999}},
      {{2024, 1, 15, 0, 0, 0, 0}, -13, {2022, 12, 15, 0, 0, 0, 0}},
      {{2024, 8, 31, 0, 0, 0, 0}, 22, {2026, 6, 30, 0, 0, 0, 0}},
      {{1899, 12, 29, 6, 0, 0, 0}, 2, {1900, 2, 28, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(IncMonth(Make(c.From), c.Months)), c.To) << c.From;
}

// For the first case -1.25 + 2 is 0.75, or 18:00 on 1899-12-30, while two days later at 06:00 is
// 1.25.
TEST(DateTimeArithmetic, IncrementsCrossTheEpochOnTheTimeLine) {
  // Adding to the raw value would be wrong below zero, where the time counts backwards.
  EXPECT_EQ(Decode(IncDay(-1.25, 2)), (Fields{1899, 12, 31, 6, 0, 0, 0}));
  EXPECT_EQ(Decode(IncHour(EncodeDateTime(1899, 12, 29, 23, 0, 0, 0), 2)), (Fields{1899, 12, 30, 1, 0, 0, 0}));
  EXPECT_EQ(Decode(IncMinute(EncodeDateTime(1899, 12, 30, 0, 10, 0, 0), -20)), (Fields{1899, 12, 29, 23, 50, 0, 0}));
  EXPECT_EQ(Decode(IncSecond(EncodeDateTime(2023, 12, 31, 23, 59, 59, 0))), (Fields{2024, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(IncMilliSecond(EncodeDateTime(1899, 12, 29, 23, 59, 59, 999))), (Fields{1899, 12, 30, 0, 0, 0, 0}));
}

TEST(DateTimeArithmetic, SpansAndComparisonsWorkInWholeMilliseconds) {
  // The two moments are 2 ms apart, yet their raw values are nearly -2 and just above 0, so
  // subtracting the doubles would report almost two days.
  const TDateTime before = EncodeDateTime(1899, 12, 29, 23, 59, 59, 999);
  const TDateTime after = EncodeDateTime(1899, 12, 30, 0, 0, 0, 1);
  EXPECT_EQ(MilliSecondsBetween(before, after), 2);
  EXPECT_EQ(MilliSecondsBetween(after, before), 2);
  // Unfinished units are dropped: 60.999 seconds count as 60, and one millisecond short of two
  // days counts as 1 day.
  EXPECT_EQ(SecondsBetween(EncodeDateTime(2024, 1, 1, 0, 0, 0, 0), EncodeDateTime(2024, 1, 1, 0, 1, 0, 999)), 60);
  EXPECT_EQ(DaysBetween(EncodeDateTime(2024, 1, 1, 12, 0, 0, 0), EncodeDateTime(2024, 1, 3, 11, 59, 59, 999)), 1);
  EXPECT_EQ(DaysBetween(EncodeDate(1899, 12, 1), EncodeDate(1900, 1, 1)), 31);
  EXPECT_EQ(CompareDateTime(before, after), LessThanValue);
  EXPECT_EQ(CompareDateTime(after, before), GreaterThanValue);
  // 1e-10 of a day is less than a hundredth of a millisecond, so the two values compare as equal.
  EXPECT_EQ(CompareDateTime(0.5, 0.5 + 1e-10), EqualsValue);
  EXPECT_FALSE(SameDate(before, after));
}

TEST(DateTimeParts, DateOfTimeOfAndFieldReaders) {
  const TDateTime v = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  EXPECT_DOUBLE_EQ(DateOf(v), EncodeDate(2024, 3, 5));
  // A bare time has day 0, which decodes as 1899-12-30.
  EXPECT_EQ(Decode(TimeOf(v)), (Fields{1899, 12, 30, 14, 7, 9, 45}));
  EXPECT_DOUBLE_EQ(DateOf(-1.25), -1.0);
  // TimeOf gives the size of the fraction without its sign, so below zero DateOf plus TimeOf does
  // not restore the value: -1.0 + 0.25 is -0.75, not -1.25.
  EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
  EXPECT_EQ(YearOf(v), 2024);
  EXPECT_EQ(MonthOf(v), 3);
  EXPECT_EQ(DayOf(v), 5);
  EXPECT_EQ(HourOf(v), 14);
  EXPECT_EQ(MinuteOf(v), 7);
  EXPECT_EQ(SecondOf(v), 9);
  EXPECT_EQ(MilliSecondOf(v), 45);
}

TEST(DateTimeEpochs, UnixAndJavaTimes) {
  EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569.0);
  EXPECT_EQ(DateTimeToUnix(25569.0), 0);
  EXPECT_DOUBLE_EQ(UnixToDateTime(86400 + 43200), 25570.5);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2021, 3, 4, 5, 6, 7, 891)), 1614834367);
  // Half a second before the Unix epoch becomes -1, not 0: the fraction is rounded down, not
  // toward zero.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1969, 12, 31, 23, 59, 59, 500)), -1);

  const TDateTime v = EncodeDateTime(2021, 3, 4, 5, 6, 7, 891);
  EXPECT_EQ(DateTimeToJavaMs(v), 1614834367891);
  EXPECT_EQ(Decode(JavaMsToDateTime(1614834367891)), Decode(v));
  EXPECT_DOUBLE_EQ(JavaMsToDateTime(0), 25569.0);
  EXPECT_EQ(Decode(JavaMsToDateTime(-1)), (Fields{1969, 12, 31, 23, 59, 59, 999}));
  // -1.25 is 06:00 on 1899-12-29, which is 25569.75 days before 1970, and 25569.75 times 86400000
  // gives the number here.
  EXPECT_EQ(DateTimeToJavaMs(-1.25), -2209226400000);
  EXPECT_DOUBLE_EQ(JavaMsToDateTime(-2209226400000), -1.25);
}

TEST(DateTimeSystemTime, FileTimeRoundTripFillsTheWeekday) {
  // The third member is the weekday, set to 0 although the date is a Thursday. The conversion back
  // must work it out from the date, counting from Sunday as 0.
  TSystemTime st{2021, 3, 0, 4, 5, 6, 7, 891};
  TFileTime ft{};
  ASSERT_TRUE(SystemTimeToFileTime(st, ft));
  // A FILETIME counts steps of 100 ns from 1601-01-01. The high half is widened before the shift,
  // because shifting a 32-bit value by 32 is undefined.
  EXPECT_EQ((static_cast<UInt64>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 132593079678910000ULL);
  TSystemTime back{};
  ASSERT_TRUE(FileTimeToSystemTime(ft, back));
  EXPECT_EQ(back.wYear, 2021);
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 4);
  EXPECT_EQ(back.wDayOfWeek, 4);  // Thursday
  EXPECT_EQ(back.wHour, 5);
  EXPECT_EQ(back.wMinute, 6);
  EXPECT_EQ(back.wSecond, 7);
  EXPECT_EQ(back.wMilliseconds, 891);

  TFileTime origin{0, 0};
  ASSERT_TRUE(FileTimeToSystemTime(origin, back));
  EXPECT_EQ(back.wYear, 1601);
  EXPECT_EQ(back.wDayOfWeek, 1);  // Monday
}

TEST(DateTimeSystemTime, InvalidFieldsFail) {
  // Each row breaks one field and leaves the others valid. The first is the day before the
  // FILETIME origin, and second 60 is refused, so leap seconds cannot be expressed.
  const TSystemTime bad[] = {
      {1600, 12, 0, 31, 0, 0, 0, 0}, {2021, 13, 0, 1, 0, 0, 0, 0}, {2021, 0, 0, 1, 0, 0, 0, 0},
      {2021, 2, 0, 29, 0, 0, 0, 0},  {2021, 1, 0, 0, 0, 0, 0, 0},  {2021, 1, 0, 1, 24, 0, 0, 0},
      {2021, 1, 0, 1, 0, 60, 0, 0},  {2021, 1, 0, 1, 0, 0, 60, 0}, {2021, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const TSystemTime& st : bad) {
    TFileTime ft{1, 2};
    EXPECT_FALSE(SystemTimeToFileTime(st, ft)) << st.wYear << '-' << st.wMonth << '-' << st.wDay;
  }
  TSystemTime st{};
  // The high half puts the total at 2 to the power 63, the first value with the top bit set, which
  // must be refused.
  EXPECT_FALSE(FileTimeToSystemTime(TFileTime{0, 0x80000000u}, st));
}

TEST(DateTimeSystemTime, ConvertsToAndFromDateTime) {
  TSystemTime st{};
  DateTimeToSystemTime(EncodeDateTime(2024, 3, 5, 14, 7, 9, 45), st);
  EXPECT_EQ(st.wDayOfWeek, 2);  // Tuesday
  EXPECT_EQ(st.wMilliseconds, 45);
  EXPECT_EQ(Decode(SystemTimeToDateTime(st)), (Fields{2024, 3, 5, 14, 7, 9, 45}));
  // Turns the valid date into 30 February. This conversion has no success flag to return, so it
  // must raise.
  st.wMonth = 2;
  st.wDay = 30;
  EXPECT_THROW(SystemTimeToDateTime(st), EConvertError);
}

}  // namespace
