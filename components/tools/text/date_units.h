#pragma once
// Which parts of a date-time a display format shows, the user's clock settings, and
// putting a new time into a date-time.

#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace vd {

enum TCalendarDateTimeUnitVd { cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd, cdtuSecondVd, cdtuAmPmVd };
using TCalendarDateTimeUnitsVd = rtl::Set<TCalendarDateTimeUnitVd>;

enum THoursTimeFormatVd { htfAmPm12hVd, htf24hVd };
enum TAmPmPosVd { appAmPmSuffixVd, appAmPmPrefixVd };

// Letters inside quotes count for nothing; "M" is the month and "N" the minute.
TCalendarDateTimeUnitsVd DateTimeFormatToCalendarUnitsVd(const rtl::String& Format);
void GetLocaleTimeFormatVd(THoursTimeFormatVd& HoursFormat, TAmPmPosVd& AmPmPos);
// Keeps DateTime's day and takes NewTime's time of day; before the epoch the time counts
// backwards from the day, as date-times there do.
void ReplaceTimeVd(rtl::TDateTime& DateTime, rtl::TDateTime NewTime);

}  // namespace vd
