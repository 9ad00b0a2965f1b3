// ISO 8601 text of TJsonTimeZone: the writers, the readers, and the date parser.

#include <cmath>
#include <cstddef>

#include "json/timezone.h"
#include "platform/rtl/civil_days.h"

namespace json {
namespace {

using rtl::Char;
using rtl::Int64;
using rtl::Integer;
using rtl::Word;

constexpr Int64 MSecsPerMinute = 60000;
constexpr Int64 MSecsPerHour = 3600000;
constexpr Int64 MSecsPerDay = 86400000;
// Fraction digits past nine add nothing a millisecond can show.
constexpr int MaxFractionDigits = 9;

// Collects the digits last to first, then copies them out reversed behind zeros up to Width: 7 at
// width 2 gives "07". The sign is not counted in Width.
void AppendNumber(rtl::String& Out, Int64 Value, int Width) {
  Char digits[24];
  int n = 0;
  const bool negative = Value < 0;
  // Negating in unsigned arithmetic keeps the smallest Int64 valid, since its magnitude does not
  // fit the signed type.
  rtl::UInt64 v = negative ? 0 - static_cast<rtl::UInt64>(Value) : static_cast<rtl::UInt64>(Value);
  do {
    digits[n++] = static_cast<Char>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) Out += u'-';
  for (int k = n; k < Width; ++k) Out += u'0';
  while (n > 0) Out += digits[--n];
}

// The weekday of January 1 (1 = Monday ... 7 = Sunday).
int WeekdayOfJanuaryFirst(Int64 Year) {
  const int sunday0 = static_cast<int>(rtl::civil::WeekDay(rtl::civil::DaysFromCivil(Year, 1, 1)));
  return sunday0 == 0 ? 7 : sunday0;
}

// Years starting on a Thursday, and leap years starting on a Wednesday, have 53 weeks.
bool HasWeek53(Int64 Year) {
  const int j = WeekdayOfJanuaryFirst(Year);
  // 2015 began on a Thursday and 2020, a leap year, on a Wednesday, so both have a week 53.
  return j == 4 || (j == 3 && rtl::civil::IsLeapYear(Year));
}

enum TSeparatorMode { smUndecided, smExtended, smBasic };
enum TTimeUnit { tuNone, tuHour, tuMinute, tuSecond };

// A recursive descent reader over one text: each method reads from I, moves it on and hands over
// to the method for what may follow, so a true result of Run means the whole text matched. An
// object serves one Run, since nothing resets I, Mode or the fields.
class TIsoReader {
 public:
  explicit TIsoReader(const rtl::String& Text) : S(Text) {}

  bool Run() {
    if (IsOneOf(u'T', u't')) {
      ++I;
      return Time();
    }
    // These two digits may be an hour or the first half of a year; a colon after them settles it.
    Integer high = 0;
    if (!Digits(2, high)) return false;
    if (Peek() == u':') {
      // "09:30": a time with no date.
      st.wHour = static_cast<Word>(high);
      Unit = tuHour;
      return Separator(u':') && Minute(false);
    }
    Integer low = 0;
    if (!Digits(2, low)) return false;
    st.wYear = static_cast<Word>(high * 100 + low);
    havedate = true;
    if (AtEnd()) return DayOne();
    if (IsOneOf(u'W', u'w')) {
      ++I;
      return SetMode(smBasic) && Week();
    }
    if (IsTimeStart()) {
      ++I;
      return DayOne() && Time();
    }
    if (Peek() == u'-') {
      ++I;
      if (!SetMode(smExtended)) return false;
    } else if (!IsDigit() || !SetMode(smBasic)) {
      return false;
    }
    return Month();
  }

  rtl::String S;
  std::size_t I = 0;
  TSeparatorMode Mode = smUndecided;
  TTimeUnit Unit = tuNone;
  rtl::TSystemTime st{};
  // Set by ordinal and week dates, which leave st.wMonth at 0 as the sign to use this instead. A
  // week date can make it negative or push it past the year's end.
  Integer dayofyear = 0;
  Word week = 0;
  // Minutes to add to the written time to reach UTC, so the sign is the opposite of the text's:
  // "+02:00" gives -120.
  Integer bias = 0;
  bool havetz = false;
  bool havedate = false;

 private:
  bool AtEnd() const { return I >= S.size(); }
  // Answers 0 past the end, which matches none of the characters tested for, so callers may peek
  // without checking AtEnd first.
  Char Peek() const { return AtEnd() ? Char{0} : S[I]; }
  bool IsDigit() const { return Peek() >= u'0' && Peek() <= u'9'; }
  bool IsOneOf(Char a, Char b) const { return Peek() == a || Peek() == b; }
  bool IsTimeStart() const { return Peek() == u'T' || Peek() == u't' || Peek() == u' '; }

  bool Digits(int Count, Integer& Value) {
    Value = 0;
    for (int k = 0; k < Count; ++k) {
      if (!IsDigit()) return false;
      Value = Value * 10 + (S[I++] - u'0');
    }
    return true;
  }

  // The first separator or digit run decides the format; the rest must follow it.
  bool SetMode(TSeparatorMode m) {
    if (Mode == smUndecided) Mode = m;
    return Mode == m;
  }

  // ":" in extended format, nothing in basic format.
  bool Separator(Char c) {
    if (Peek() == c) {
      ++I;
      return SetMode(smExtended);
    }
    // Once a hyphen in the date has set extended format, "2024-01-05T1030" fails here: the digit
    // after the hour asks for basic format.
    return IsDigit() && SetMode(smBasic);
  }

  bool DayOne() {
    if (st.wMonth == 0) st.wMonth = 1;
    st.wDay = 1;
    return true;
  }

  // End of the date: the text ends, or a time follows.
  bool DateEnd() {
    if (AtEnd()) return true;
    if (!IsTimeStart()) return false;
    ++I;
    return Time();
  }

  // Tells the forms apart by counting digits: two are a month, three an ordinal day and, in basic
  // format, four a month and a day.
  bool Month() {
    if (IsOneOf(u'W', u'w')) {
      ++I;
      return Week();
    }
    Integer month = 0;
    if (!Digits(2, month)) return false;
    if (AtEnd() || IsTimeStart()) {
      if (month < 1 || month > 12) return false;
      st.wMonth = static_cast<Word>(month);
      return DayOne() && DateEnd();
    }
    if (Peek() == u'-') {
      ++I;
      if (!SetMode(smExtended) || month < 1 || month > 12) return false;
      st.wMonth = static_cast<Word>(month);
      return Day();
    }
    if (!IsDigit()) return false;
    if (Mode == smExtended) {
      // YYYY-DDD: the two digits read were the start of an ordinal day.
      Integer last = 0;
      // The result can be ignored because IsDigit was just tested. "2024-032" arrives with month =
      // 3 and last = 2, giving day 32, February 1.
      Digits(1, last);
      return Ordinal(month * 10 + last);
    }
    Integer first = 0;
    Digits(1, first);
    if (!IsDigit()) return Ordinal(month * 10 + first);  // YYYYDDD
    Integer second = 0;
    Digits(1, second);
    if (month < 1 || month > 12) return false;
    st.wMonth = static_cast<Word>(month);
    return CheckDay(first * 10 + second) && DateEnd();
  }

  bool Day() {
    Integer day = 0;
    return Digits(2, day) && CheckDay(day) && DateEnd();
  }

  // A day of a given month: never 0, never past the month's end.
  bool CheckDay(Integer Day) {
    // The year and month must be stored before the call, since the limit comes from them; February
    // 29 passes only in a leap year.
    if (Day < 1 || Day > static_cast<Integer>(rtl::civil::DaysInMonth(st.wYear, st.wMonth))) return false;
    st.wDay = static_cast<Word>(Day);
    return true;
  }

  bool Ordinal(Integer Day) {
    if (Day < 1 || Day > (rtl::civil::IsLeapYear(st.wYear) ? 366 : 365)) return false;
    dayofyear = Day;
    return DateEnd();
  }

  bool Week() {
    Integer w = 0, weekday = 0;
    if (!Digits(2, w)) return false;
    // The weekday is required, and its separator must agree with the one before the W:
    // "2024-W05-1" and "2024W051" pass, "2024-W051" fails.
    if (Peek() == u'-') {
      ++I;
      if (!SetMode(smExtended)) return false;
    } else if (!SetMode(smBasic)) {
      return false;
    }
    if (!Digits(1, weekday) || weekday < 1 || weekday > 7) return false;
    if (w < 1 || w > 53 || (w == 53 && !HasWeek53(st.wYear))) return false;
    week = static_cast<Word>(w);
    const int j = WeekdayOfJanuaryFirst(st.wYear);
    // Week 1 is the week holding January 4, so it starts on or before January 1 when that day is
    // Monday to Thursday, and after it otherwise. For 2015-W01-1, j is 4 and 1 - 4 + 7 + 1 - 7 =
    // -2; with December 31 as day 0, that is December 29, 2014.
    dayofyear = weekday - j + 7 * w + 1 - (j < 5 ? 7 : 0);
    return DateEnd();
  }

  // hh[:mm[:ss]] or hh[mm[ss]]; a "-" in place of the hour (and then of the minute)
  // leaves that field out.
  bool Time() {
    // Skipped fields keep the zero st started with: "T-30" is 00:30:00 and "T--15" is 00:00:15.
    if (Peek() == u'-') {
      ++I;
      return Minute(true);
    }
    Integer hour = 0;
    if (!Digits(2, hour)) return false;
    st.wHour = static_cast<Word>(hour);
    Unit = tuHour;
    if (Peek() == u':' || IsDigit()) return Separator(u':') && Minute(false);
    return TimeEnd();
  }

  bool Minute(bool HourSkipped) {
    if (HourSkipped && Peek() == u'-') {
      ++I;
      return Second();
    }
    Integer minute = 0;
    if (!Digits(2, minute)) return false;
    st.wMinute = static_cast<Word>(minute);
    Unit = tuMinute;
    if (Peek() == u':' || IsDigit()) return Separator(u':') && Second();
    return TimeEnd();
  }

  bool Second() {
    Integer second = 0;
    if (!Digits(2, second)) return false;
    st.wSecond = static_cast<Word>(second);
    Unit = tuSecond;
    return TimeEnd();
  }

  // A decimal fraction of the last field given, to the millisecond (further digits are
  // dropped), then the end of the text or a zone designator.
  bool TimeEnd() {
    if (Peek() == u'.' || Peek() == u',') {
      ++I;
      if (!IsDigit()) return false;
      Int64 numerator = 0, denominator = 1;
      // Digits past the ninth are stepped over. With nine, the numerator stays below 10^9 and its
      // product with 3600000 below 3.6 * 10^15, well inside Int64.
      for (int k = 0; IsDigit(); ++I, ++k) {
        if (k < MaxFractionDigits) {
          numerator = numerator * 10 + (S[I] - u'0');
          denominator *= 10;
        }
      }
      // The fraction belongs to the smallest field given and spills into those below it. "T10.51"
      // is 51 * 3600000 / 100 = 1836000 ms, which gives minute 30, second 36 and 0 ms.
      const Int64 unit = Unit == tuHour ? MSecsPerHour : (Unit == tuMinute ? MSecsPerMinute : 1000);
      Int64 ms = numerator * unit / denominator;
      if (Unit == tuHour) {
        st.wMinute = static_cast<Word>(ms / MSecsPerMinute);
        ms %= MSecsPerMinute;
      }
      if (Unit != tuSecond) {
        st.wSecond = static_cast<Word>(ms / 1000);
        ms %= 1000;
      }
      st.wMilliseconds = static_cast<Word>(ms);
    }
    if (AtEnd()) return true;
    if (IsOneOf(u'Z', u'z')) {
      ++I;
      havetz = true;
      return AtEnd();
    }
    if (Peek() == u'+' || Peek() == u'-') return Offset();
    return false;
  }

  bool Offset() {
    const bool east = S[I++] == u'+';
    Integer hours = 0, minutes = 0;
    if (!Digits(2, hours)) return false;
    if (Peek() == u':') {
      ++I;
      if (!Digits(2, minutes)) return false;
    } else if (!AtEnd() && !Digits(2, minutes)) {
      return false;
    }
    if (!AtEnd() || hours > 23 || minutes > 59) return false;
    bias = hours * 60 + minutes;
    // A time east of UTC is ahead of it, so its offset must be subtracted: "+05:30" is 330
    // minutes, stored as -330.
    if (east) bias = -bias;
    havetz = true;
    return true;
  }
};

}  // namespace

bool TJsonTimeZone::ParseISO8601Date(const rtl::String& ISO8601Date, rtl::TSystemTime& st, Integer& dayofyear,
                                     Word& week, Integer& bias, bool& havetz, bool& havedate) {
  // The results stay in the reader until every check has passed, so a failure leaves the caller's
  // variables as they were.
  TIsoReader r(ISO8601Date);
  if (!r.Run()) return false;
  // A zone designator needs a date to apply to.
  if (r.havetz && !r.havedate) return false;
  // The reader stores two-digit time fields unchecked, so they can be as high as 99 here. Hour 24
  // is refused as well.
  if (r.st.wHour >= 24 || r.st.wMinute >= 60 || r.st.wSecond >= 60 || r.st.wMilliseconds >= 1000 || r.week > 53)
    return false;
  st = r.st;
  dayofyear = r.dayofyear;
  week = r.week;
  bias = r.bias;
  havetz = r.havetz;
  havedate = r.havedate;
  return true;
}

bool TJsonTimeZone::ISO8601ToJava(const rtl::String& ISO8601Date, Int64& JavaDateTime) const {
  rtl::TSystemTime st{};
  Integer dayofyear = 0, bias = 0;
  Word week = 0;
  bool havetz = false, havedate = false;
  if (!ParseISO8601Date(ISO8601Date, st, dayofyear, week, bias, havetz, havedate)) return false;
  Int64 days = 0;
  // A time with no date keeps day 0 and gets no zone correction, so the result is the milliseconds
  // since midnight.
  if (havedate) {
    if (st.wMonth != 0) {
      if (st.wMonth > 12 || st.wDay < 1 || st.wDay > rtl::civil::DaysInMonth(st.wYear, st.wMonth)) return false;
      days = rtl::civil::DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    } else {
      // January 1 is day 1, hence the - 1. A zero or negative day from a week date lands in the
      // year before.
      days = rtl::civil::DaysFromCivil(st.wYear, 1, 1) - 1 + dayofyear;
    }
  }
  const Int64 time =
      st.wHour * MSecsPerHour + st.wMinute * MSecsPerMinute + st.wSecond * Int64{1000} + st.wMilliseconds;
  Int64 ms = days * MSecsPerDay + time;
  // Text without a designator is local time; ordinal and week dates name a calendar day
  // as well, so they are corrected the same way.
  if (!havetz && havedate) {
    Int64 utc = 0;
    // If the conversion fails, bias keeps the parser's 0 and the time is taken as UTC. Local time
    // two hours east gives utc - ms = -7200000, so bias is -120, just as for a written "+02:00".
    if (LocalToUTCMs(ms, utc)) bias = static_cast<Integer>((utc - ms) / MSecsPerMinute);
  }
  JavaDateTime = ms + bias * MSecsPerMinute;
  return true;
}

bool TJsonTimeZone::ISO8601ToDateTime(const rtl::String& ISO8601Date, rtl::TDateTime& dt) const {
  Int64 ms = 0;
  if (!ISO8601ToJava(ISO8601Date, ms)) return false;
  dt = JavaToDateTime(ms);
  return true;
}

rtl::String TJsonTimeZone::ISO8601Text(rtl::TDateTime dt, bool WithMilliseconds) const {
  Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeDateTime(dt, year, month, day, hour, minute, second, msec);
  rtl::String out;
  out.reserve(32);
  AppendNumber(out, year, 4);
  out += u'-';
  AppendNumber(out, month, 2);
  out += u'-';
  AppendNumber(out, day, 2);
  out += u'T';
  AppendNumber(out, hour, 2);
  out += u':';
  AppendNumber(out, minute, 2);
  out += u':';
  AppendNumber(out, second, 2);
  if (WithMilliseconds) {
    out += u'.';
    AppendNumber(out, msec, 3);
  }
  const Int64 local = rtl::DateTimeToJavaMs(dt);
  Int64 utc = 0;
  // Without a UTC equivalent the designator is left out, and the readers above then take the text
  // as local time.
  if (std::isfinite(dt) && dt >= rtl::MinDateTime && dt < rtl::MaxDateTime && LocalToUTCMs(local, utc)) {
    // Local minus UTC, the opposite sign of bias in the readers: 330 minutes is written as
    // "+05:30".
    const Int64 offset = (local - utc) / MSecsPerMinute;
    if (offset == 0) {
      out += u'Z';
    } else {
      out += offset > 0 ? u'+' : u'-';
      const Int64 magnitude = offset > 0 ? offset : -offset;
      AppendNumber(out, magnitude / 60, 2);
      out += u':';
      AppendNumber(out, magnitude % 60, 2);
    }
  }
  return out;
}

rtl::String TJsonTimeZone::DateTimeToISO8601Simple(rtl::TDateTime dt) const { return ISO8601Text(dt, false); }

rtl::String TJsonTimeZone::DateTimeToISO8601(rtl::TDateTime dt) const { return ISO8601Text(dt, true); }

rtl::String TJsonTimeZone::JavaToISO8601(Int64 JavaDateTime) const {
  return DateTimeToISO8601(JavaToDateTime(JavaDateTime));
}

}  // namespace json
