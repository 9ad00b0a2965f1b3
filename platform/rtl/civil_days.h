#pragma once
// Day counts of the proleptic Gregorian calendar over any year, for the date-time routines
// and for code (zone rules, ISO 8601 text) that works with years the date-time type cannot hold.

#include "platform/rtl/types.h"

namespace rtl::civil {

inline rtl::Int64 FloorDiv(rtl::Int64 a, rtl::Int64 b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 of a date (any year, no checks), and back.
inline rtl::Int64 DaysFromCivil(rtl::Int64 y, unsigned m, unsigned d) {
  y -= m <= 2;
  const rtl::Int64 era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<rtl::Int64>(doe) - 719468;
}

inline void CivilFromDays(rtl::Int64 z, rtl::Int64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const rtl::Int64 era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<rtl::Int64>(yoe) + era * 400 + (m <= 2);
}

inline bool IsLeapYear(rtl::Int64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline unsigned DaysInMonth(rtl::Int64 y, unsigned m) {
  static constexpr unsigned Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : Days[m - 1];
}

// 0 = Sunday ... 6 = Saturday.
inline unsigned WeekDay(rtl::Int64 Days) { return static_cast<unsigned>(Days + 4 - FloorDiv(Days + 4, 7) * 7); }

// Hour, minute, second and millisecond of a time of day counted in milliseconds.
inline void TimeOfDayFromMs(rtl::Int64 tod, rtl::Word& Hour, rtl::Word& Min, rtl::Word& Sec, rtl::Word& MSec) {
  MSec = static_cast<rtl::Word>(tod % 1000);
  tod /= 1000;
  Sec = static_cast<rtl::Word>(tod % 60);
  tod /= 60;
  Min = static_cast<rtl::Word>(tod % 60);
  Hour = static_cast<rtl::Word>(tod / 60);
}

}  // namespace rtl::civil
