#pragma once
// TDateTime arithmetic: calendar encode and decode with milliseconds, weekdays and ISO
// weeks, month arithmetic, the current time through the clock, and the Unix, Java and
// FILETIME epochs.
//
// A TDateTime counts days since 1899-12-30; the fraction is the time of day. Dates before
// that day are negative, and their time fraction counts away from zero: -1.25 is
// 1899-12-29 06:00. Every routine here rounds a value to the millisecond before it looks
// at its fields, so encode and decode round-trip exactly and the last millisecond of a day
// stays on that day.

#include "platform/rtl/types.h"

namespace rtl {

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerHour = 60;
constexpr Integer SecsPerMin = 60;
constexpr Integer MSecsPerSec = 1000;
constexpr Integer MinsPerDay = HoursPerDay * MinsPerHour;
constexpr Integer SecsPerDay = MinsPerDay * SecsPerMin;
constexpr Integer MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 1899-12-30 to 1970-01-01.
constexpr Integer UnixDateDelta = 25569;
// Days from 0001-01-01 to 1899-12-30.
constexpr Integer DateDelta = 693594;
// 0100-01-01 and 9999-12-31 23:59:59.999, the range the calendar routines accept.
constexpr TDateTime MinDateTime = -657434.0;
constexpr TDateTime MaxDateTime = 2958465.99999999;

// Calendar encode and decode.
TDateTime EncodeDate(Word Year, Word Month, Word Day);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond);
bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond,
                       TDateTime& Value);
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
// DOW is 1 for Sunday ... 7; the result tells whether Year is a leap year.
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
void DecodeDateTime(TDateTime Value, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Minute, Word& Second,
                    Word& MilliSecond);

// Calendar facts.
bool IsLeapYear(Word Year);
Word DaysInAMonth(Word Year, Word Month);
Word DaysInMonth(TDateTime Value);

// Arithmetic. IncMonth keeps the time and clamps the day to the target month's length.
TDateTime IncMonth(TDateTime Value, Integer NumberOfMonths = 1);
TDateTime IncDay(TDateTime Value, Int64 NumberOfDays = 1);
TDateTime IncHour(TDateTime Value, Int64 NumberOfHours = 1);
TDateTime IncMinute(TDateTime Value, Int64 NumberOfMinutes = 1);
TDateTime IncSecond(TDateTime Value, Int64 NumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime Value, Int64 NumberOfMilliSeconds = 1);

// Weekdays and weeks.
Integer DayOfWeek(TDateTime Value);               // 1 = Sunday ... 7 = Saturday
Word DayOfTheWeek(TDateTime Value);               // ISO: 1 = Monday ... 7 = Sunday
Word WeekOfTheYear(TDateTime Value);              // ISO 8601 week number
Word WeekOfTheYear(TDateTime Value, Word& Year);  // and the ISO year the week belongs to
TDateTime StartOfTheWeek(TDateTime Value);        // the Monday of the ISO week, at midnight

// Parts of a value.
TDateTime StartOfTheDay(TDateTime Value);
TDateTime EndOfTheDay(TDateTime Value);  // the day's last millisecond
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);
Word YearOf(TDateTime Value);
Word MonthOf(TDateTime Value);
Word DayOf(TDateTime Value);
Word HourOf(TDateTime Value);
Word MinuteOf(TDateTime Value);
Word SecondOf(TDateTime Value);
Word MilliSecondOf(TDateTime Value);

// Spans are whole units, never negative.
Int64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen);
Int64 SecondsBetween(TDateTime ANow, TDateTime AThen);
Integer DaysBetween(TDateTime ANow, TDateTime AThen);

// Values that fall on the same millisecond are equal.
enum TValueRelationship { LessThanValue = -1, EqualsValue = 0, GreaterThanValue = 1 };
TValueRelationship CompareDateTime(TDateTime A, TDateTime B);
bool SameDate(TDateTime A, TDateTime B);

// The current local time, read from the process clock (CurrentClock()).
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime Today();

// Epochs. Both take the date-time as UTC; zone conversion is the caller's.
TDateTime UnixToDateTime(Int64 USec);
Int64 DateTimeToUnix(TDateTime Value);
TDateTime JavaMsToDateTime(Int64 JavaMs);
Int64 DateTimeToJavaMs(TDateTime Value);

// The classic system-time records.
struct TSystemTime {
  Word wYear;
  Word wMonth;
  Word wDayOfWeek;  // 0 = Sunday
  Word wDay;
  Word wHour;
  Word wMinute;
  Word wSecond;
  Word wMilliseconds;
};

// 100-nanosecond ticks since 1601-01-01 00:00.
struct TFileTime {
  Cardinal dwLowDateTime;
  Cardinal dwHighDateTime;
};

// Fails on a field out of range (wDayOfWeek is not looked at).
bool SystemTimeToFileTime(const TSystemTime& SystemTime, TFileTime& FileTime);
// Fills wDayOfWeek; fails for tick counts with the top bit set.
bool FileTimeToSystemTime(const TFileTime& FileTime, TSystemTime& SystemTime);
// Raises EConvertError on a field out of range.
TDateTime SystemTimeToDateTime(const TSystemTime& SystemTime);
void DateTimeToSystemTime(TDateTime Value, TSystemTime& SystemTime);

}  // namespace rtl
