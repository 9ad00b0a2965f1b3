/*
 * Converts between date-times held as day counts with a fraction and their calendar, week, epoch
 * and system-record forms. Reading a value goes through Split, which rounds it to whole
 * milliseconds and separates days from time of day; the field getters and decoders build on that.
 * Arithmetic, comparison and spans first move the value onto a straight millisecond line with
 * ToLinear, and FromLinear turns a result back into a day count. Encoding checks the fields, then
 * joins date and time with Combine, which knows the sign rule for dates before 1899-12-30. Apart
 * from the clock behind Now, no state is shared.
 */
#include "platform/rtl/datetime.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/civil_days.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace rtl {
namespace {

// Beyond this many days from 1899-12-30 a value cannot be a calendar date; checking it
// first keeps the float-to-integer conversions below defined for any input.
constexpr double MaxAbsDays = 4.0e6;
// The 64-bit copy makes products with it 64-bit too: 25569 days is about 2.2e12 milliseconds, far
// beyond 32 bits.
constexpr Int64 MSecsPerDay64 = MSecsPerDay;
// Days from 1601-01-01 to 1970-01-01, and FILETIME ticks per millisecond.
constexpr Int64 FileTimeUnixDays = 134774;
constexpr Int64 TicksPerMSec = 10000;

using civil::CivilFromDays;
using civil::DaysFromCivil;
using civil::FloorDiv;

// Splits a value, rounded to the millisecond, into whole days since 1899-12-30 and the
// milliseconds of the day. The time counts away from zero on negative dates.
bool Split(TDateTime value, Int64& days, Int64& msOfDay) {
  // Written as a negated "less than" so that NaN, for which each comparison is false, is refused
  // as well. On false the outputs are left untouched, so callers set them to 0 beforehand.
  if (!(std::fabs(value) < MaxAbsDays)) return false;
  double t = value * MSecsPerDay;
  // The cast below truncates toward zero, so half a millisecond is first added away from zero to
  // round to the nearest.
  t = t < 0 ? t - 0.5 : t + 0.5;
  const Int64 ms = static_cast<Int64>(t);
  // Division and remainder both truncate toward zero, which fits the sign rule: -1.25 is
  // -108000000 ms, giving day -1 and, after llabs, 21600000 ms, or 06:00.
  days = ms / MSecsPerDay64;
  msOfDay = std::llabs(ms % MSecsPerDay64);
  return true;
}

// Milliseconds on a straight time line with 0 at 1899-12-30 00:00, so that arithmetic
// and spans work across the negative dates.
Int64 ToLinear(TDateTime value) {
  // The time of day is added forward even on negative days: -1.25 becomes -86400000 + 21600000 =
  // -64800000. A value that Split refuses gives 0, the same as 1899-12-30 00:00.
  Int64 days = 0, tod = 0;
  if (!Split(value, days, tod)) return 0;
  return days * MSecsPerDay64 + tod;
}

TDateTime FromLinear(Int64 ms) {
  // Floor division keeps the time of day non-negative before 1899-12-30: -64800000 gives day -1
  // and a remainder of 21600000 ms, written back as -1 - 0.25 = -1.25. Truncation would give day 0
  // here.
  const Int64 days = FloorDiv(ms, MSecsPerDay64);
  const double fraction = static_cast<double>(ms - days * MSecsPerDay64) / MSecsPerDay;
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// Expects a whole-day date and a non-negative time fraction; on a negative date the time is
// subtracted, so -1 and 0.25 make -1.25.
TDateTime Combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

bool ValidTime(Word Hour, Word Min, Word Sec, Word MSec) {
  return Hour < HoursPerDay && Min < MinsPerHour && Sec < SecsPerMin && MSec < MSecsPerSec;
}

// The date fields of a whole-day count since 1899-12-30; false outside years 1..9999.
bool DaysToDate(Int64 days, Word& Year, Word& Month, Word& Day) {
  Int64 y = 0;
  unsigned m = 0, d = 0;
  // The civil routines count days from 1970-01-01, hence the shift by UnixDateDelta here and the
  // opposite shift after DaysFromCivil.
  CivilFromDays(days - UnixDateDelta, y, m, d);
  if (y < 1 || y > 9999) {
    // Year 0 cannot be a real result, so callers such as IncMonth can use it to recognise a value
    // with no date.
    Year = Month = Day = 0;
    return false;
  }
  Year = static_cast<Word>(y);
  Month = static_cast<Word>(m);
  Day = static_cast<Word>(d);
  return true;
}

// Split's result is ignored on purpose of the zero start: a value out of range counts as day 0.
Int64 DayNumber(TDateTime value) {
  Int64 days = 0, tod = 0;
  Split(value, days, tod);
  return days;
}

}  // namespace

bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

Word DaysInAMonth(Word Year, Word Month) {
  static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month 0 is what MonthOf gives for a value with no date, so DaysInMonth then returns 0.
  if (Month < 1 || Month > 12) return 0;
  return Month == 2 && IsLeapYear(Year) ? 29 : kDays[Month - 1];
}

Word DaysInMonth(TDateTime Value) { return DaysInAMonth(YearOf(Value), MonthOf(Value)); }

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  // Month is checked before DaysInAMonth is used as the limit for Day. Date is written only on
  // success.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
  Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + UnixDateDelta);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime result = 0;
  if (!TryEncodeDate(Year, Month, Day, result)) throw EConvertError(u"Invalid argument to date encode");
  return result;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (!ValidTime(Hour, Min, Sec, MSec)) return false;
  // Counting in whole milliseconds leaves a single division as the only rounding: 06:00 is
  // 21600000 / 86400000 = 0.25.
  const Int64 ms = ((static_cast<Int64>(Hour) * MinsPerHour + Min) * SecsPerMin + Sec) * MSecsPerSec + MSec;
  Time = static_cast<double>(ms) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime result = 0;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, result)) throw EConvertError(u"Invalid argument to time encode");
  return result;
}

bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond,
                       TDateTime& Value) {
  TDateTime date = 0, time = 0;
  // Both parts go into locals, so Value stays unchanged when either the date or the time is
  // refused.
  if (!TryEncodeDate(Year, Month, Day, date) || !TryEncodeTime(Hour, Minute, Second, MilliSecond, time)) return false;
  Value = Combine(date, time);
  return true;
}

TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond) {
  TDateTime result = 0;
  if (!TryEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MilliSecond, result))
    throw EConvertError(u"Invalid argument to date encode");
  return result;
}

// False means either a common year or a value out of range; DOW 0 marks the latter. In the weekday
// formula, adding 7 lifts a negative remainder and adding 6 places day 0 on Saturday: day 0 gives
// 13 % 7 + 1 = 7, day -1 gives 12 % 7 + 1 = 6, a Friday.
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW) {
  Int64 days = 0, tod = 0;
  if (!Split(Date, days, tod) || !DaysToDate(days, Year, Month, Day)) {
    Year = Month = Day = DOW = 0;
    return false;
  }
  // 1899-12-30 was a Saturday.
  DOW = static_cast<Word>((days % 7 + 7 + 6) % 7 + 1);
  return IsLeapYear(Year);
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Word dow = 0;
  DecodeDateFully(Date, Year, Month, Day, dow);
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  Int64 days = 0, tod = 0;
  // Whole days are dropped, and a value out of range leaves tod at 0.
  Split(Time, days, tod);
  civil::TimeOfDayFromMs(tod, Hour, Min, Sec, MSec);
}

void DecodeDateTime(TDateTime Value, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Minute, Word& Second,
                    Word& MilliSecond) {
  DecodeDate(Value, Year, Month, Day);
  DecodeTime(Value, Hour, Minute, Second, MilliSecond);
}

TDateTime IncMonth(TDateTime Value, Integer NumberOfMonths) {
  Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDateTime(Value, y, m, d, h, n, s, ms);
  if (y == 0) return Value;
  // Months are counted from zero on one line so that years carry by themselves: January 2024 minus
  // one month is 24288 - 1 = 24287, which splits into year 2023 and month 24287 - 24276 + 1 = 12.
  const Int64 total = static_cast<Int64>(y) * 12 + (m - 1) + NumberOfMonths;
  const Int64 newYear = FloorDiv(total, 12);
  if (newYear < 1 || newYear > 9999) throw EConvertError(u"Invalid argument to date encode");
  const Word year = static_cast<Word>(newYear);
  const Word month = static_cast<Word>(total - newYear * 12 + 1);
  const Word days = DaysInAMonth(year, month);
  // The clamp is not undone by later steps: 31 January 2023 plus one month is 28 February, and one
  // more month gives 28 March.
  return EncodeDateTime(year, month, d > days ? days : d, h, n, s, ms);
}

TDateTime IncMilliSecond(TDateTime Value, Int64 NumberOfMilliSeconds) {
  // Adding a fraction directly would go wrong on negative dates: -1.25 plus 18 hours would be
  // -0.5, read as noon on 1899-12-30, while the linear sum is 0, its midnight.
  return FromLinear(ToLinear(Value) + NumberOfMilliSeconds);
}
TDateTime IncDay(TDateTime Value, Int64 NumberOfDays) { return IncMilliSecond(Value, NumberOfDays * MSecsPerDay64); }
TDateTime IncHour(TDateTime Value, Int64 NumberOfHours) {
  // The Int64 count stands first, so the whole product is worked out in 64 bits.
  return IncMilliSecond(Value, NumberOfHours * MinsPerHour * SecsPerMin * MSecsPerSec);
}
TDateTime IncMinute(TDateTime Value, Int64 NumberOfMinutes) {
  return IncMilliSecond(Value, NumberOfMinutes * SecsPerMin * MSecsPerSec);
}
TDateTime IncSecond(TDateTime Value, Int64 NumberOfSeconds) {
  return IncMilliSecond(Value, NumberOfSeconds * MSecsPerSec);
}

Integer DayOfWeek(TDateTime Value) {
  const Int64 days = DayNumber(Value);
  return static_cast<Integer>((days % 7 + 7 + 6) % 7 + 1);
}

Word DayOfTheWeek(TDateTime Value) {
  const Integer dow = DayOfWeek(Value);
  return static_cast<Word>(dow == 1 ? 7 : dow - 1);
}

Word WeekOfTheYear(TDateTime Value, Word& Year) {
  // The ISO week belongs to the year of its Thursday.
  const Int64 days = DayNumber(Value);
  // Steps back to Monday, then on to Thursday. For Friday 2021-01-01 that is 2020-12-31, 365 days
  // after 1 January 2020, so the result is 365 / 7 + 1 = week 53 of 2020.
  const Int64 thursday = days - (DayOfTheWeek(Value) - 1) + 3;
  Word m = 0, d = 0;
  // Near the ends of the calendar the Thursday can fall outside years 1 to 9999; week and Year are
  // then both 0.
  if (!DaysToDate(thursday, Year, m, d)) return 0;
  const Int64 jan1 = DaysFromCivil(Year, 1, 1) + UnixDateDelta;
  return static_cast<Word>((thursday - jan1) / 7 + 1);
}

Word WeekOfTheYear(TDateTime Value) {
  Word year = 0;
  return WeekOfTheYear(Value, year);
}

TDateTime StartOfTheWeek(TDateTime Value) { return IncDay(DateOf(Value), -(DayOfTheWeek(Value) - 1)); }

TDateTime DateOf(TDateTime Value) { return static_cast<double>(DayNumber(Value)); }

TDateTime TimeOf(TDateTime Value) {
  Int64 days = 0, tod = 0;
  Split(Value, days, tod);
  // The fraction is non-negative even for negative dates: -1.25 gives 0.25.
  return static_cast<double>(tod) / MSecsPerDay;
}

TDateTime StartOfTheDay(TDateTime Value) { return DateOf(Value); }

TDateTime EndOfTheDay(TDateTime Value) {
  // Combine is needed because the end of a negative day lies further from zero than its start.
  return Combine(DateOf(Value), static_cast<double>(MSecsPerDay64 - 1) / MSecsPerDay);
}

Word YearOf(TDateTime Value) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Value, y, m, d);
  return y;
}

Word MonthOf(TDateTime Value) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Value, y, m, d);
  return m;
}

Word DayOf(TDateTime Value) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Value, y, m, d);
  return d;
}

Word HourOf(TDateTime Value) {
  Word h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(Value, h, n, s, ms);
  return h;
}

Word MinuteOf(TDateTime Value) {
  Word h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(Value, h, n, s, ms);
  return n;
}

Word SecondOf(TDateTime Value) {
  Word h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(Value, h, n, s, ms);
  return s;
}

Word MilliSecondOf(TDateTime Value) {
  Word h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(Value, h, n, s, ms);
  return ms;
}

Int64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen) { return std::llabs(ToLinear(ANow) - ToLinear(AThen)); }
Int64 SecondsBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / MSecsPerSec; }
Integer DaysBetween(TDateTime ANow, TDateTime AThen) {
  // Counts full 24-hour spans, not changes of date: 23:00 to 01:00 the next day is 0 days.
  return static_cast<Integer>(MilliSecondsBetween(ANow, AThen) / MSecsPerDay64);
}

TValueRelationship CompareDateTime(TDateTime A, TDateTime B) {
  // Raw values would order times backwards within a negative day: -1.75 is 18:00 and -1.25 is
  // 06:00 of the same date.
  const Int64 a = ToLinear(A), b = ToLinear(B);
  return a < b ? LessThanValue : (a > b ? GreaterThanValue : EqualsValue);
}

bool SameDate(TDateTime A, TDateTime B) { return DayNumber(A) == DayNumber(B); }

TDateTime Now() { return CurrentClock().Now(); }
// Date and Time each read the clock anew, so a pair of calls can straddle midnight; take one Now
// and split it when the parts must agree.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
TDateTime Today() { return Date(); }

TDateTime JavaMsToDateTime(Int64 JavaMs) { return FromLinear(JavaMs + UnixDateDelta * MSecsPerDay64); }
Int64 DateTimeToJavaMs(TDateTime Value) { return ToLinear(Value) - UnixDateDelta * MSecsPerDay64; }

TDateTime UnixToDateTime(Int64 USec) { return JavaMsToDateTime(USec * MSecsPerSec); }
// Floors rather than truncates, so half a second before 1970 is second -1, not 0.
Int64 DateTimeToUnix(TDateTime Value) { return FloorDiv(DateTimeToJavaMs(Value), MSecsPerSec); }

bool SystemTimeToFileTime(const TSystemTime& SystemTime, TFileTime& FileTime) {
  const TSystemTime& st = SystemTime;
  // Starting at 1601 keeps the day count non-negative, and stopping at 30827 keeps the tick count
  // below 2^63, the limit the reverse conversion accepts.
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInAMonth(st.wYear, st.wMonth) || !ValidTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds))
    return false;
  const Int64 days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + FileTimeUnixDays;
  const Int64 ms = days * MSecsPerDay64 +
                   ((static_cast<Int64>(st.wHour) * MinsPerHour + st.wMinute) * SecsPerMin + st.wSecond) * MSecsPerSec +
                   st.wMilliseconds;
  const UInt64 ticks = static_cast<UInt64>(ms) * TicksPerMSec;
  FileTime.dwLowDateTime = static_cast<Cardinal>(ticks);
  FileTime.dwHighDateTime = static_cast<Cardinal>(ticks >> 32);
  return true;
}

bool FileTimeToSystemTime(const TFileTime& FileTime, TSystemTime& SystemTime) {
  const UInt64 ticks = (static_cast<UInt64>(FileTime.dwHighDateTime) << 32) | FileTime.dwLowDateTime;
  if (ticks >> 63) return false;
  // Ticks finer than a millisecond are dropped, not rounded.
  Int64 ms = static_cast<Int64>(ticks / TicksPerMSec);
  const Int64 days = ms / MSecsPerDay64;
  ms %= MSecsPerDay64;
  Int64 y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days - FileTimeUnixDays, y, m, d);
  // Checked before the first field is written, so a failure leaves SystemTime untouched.
  if (y > 30827) return false;
  SystemTime.wYear = static_cast<Word>(y);
  SystemTime.wMonth = static_cast<Word>(m);
  SystemTime.wDay = static_cast<Word>(d);
  // 1601-01-01 was a Monday.
  SystemTime.wDayOfWeek = static_cast<Word>((days + 1) % 7);
  SystemTime.wMilliseconds = static_cast<Word>(ms % MSecsPerSec);
  ms /= MSecsPerSec;
  SystemTime.wSecond = static_cast<Word>(ms % SecsPerMin);
  ms /= SecsPerMin;
  SystemTime.wMinute = static_cast<Word>(ms % MinsPerHour);
  SystemTime.wHour = static_cast<Word>(ms / MinsPerHour);
  return true;
}

TDateTime SystemTimeToDateTime(const TSystemTime& SystemTime) {
  const TSystemTime& st = SystemTime;
  // The year must also lie in 1 to 9999, a narrower range at the top than the file-time conversion
  // allows.
  return Combine(EncodeDate(st.wYear, st.wMonth, st.wDay),
                 EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

void DateTimeToSystemTime(TDateTime Value, TSystemTime& SystemTime) {
  Word dow = 0;
  DecodeDateFully(Value, SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay, dow);
  // Moves from 1 = Sunday to 0 = Sunday. A value out of range has dow 0 and also gets 0, so its
  // zero year, not the weekday, tells it apart.
  SystemTime.wDayOfWeek = static_cast<Word>(dow == 0 ? 0 : dow - 1);
  DecodeTime(Value, SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
}

}  // namespace rtl
