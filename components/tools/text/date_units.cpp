/*
 * Collects the units a date format string names, reads the 12 or 24 hour clock and the AM/PM
 * position from the user's locale, and swaps the time part of a date value.
 */
#include "components/tools/text/date_units.h"

#include <cmath>

#include "platform/rtl/locale.h"
#include "platform/rtl/strings.h"

namespace vd {

TCalendarDateTimeUnitsVd DateTimeFormatToCalendarUnitsVd(const rtl::String& Format) {
  const rtl::String f = rtl::AnsiUpperCase(Format);
  TCalendarDateTimeUnitsVd units;
  const std::size_t n = f.size();
  for (std::size_t i = 0; i < n;) {
    const rtl::Char c = f[i];
    if (c == u'\'' || c == u'"') {
      // Quoted text is jumped over, so its letters name no unit; an unclosed quote swallows the
      // rest.
      const std::size_t close = f.find(c, i + 1);
      i = close == rtl::String::npos ? n : close + 1;
      continue;
    }
    if (c == u'A') {
      std::size_t skip = 0;
      for (std::u16string_view marker : {u"AM/PM", u"A/P", u"AMPM"})
        if (f.compare(i, marker.size(), marker) == 0) {
          skip = marker.size();
          break;
        }
      if (skip > 0) {
        units.Include(cdtuAmPmVd);
        // Stepping over the whole marker keeps its M from counting as a month.
        i += skip;
        continue;
      }
    }
    switch (c) {
      case u'D': units.Include(cdtuDayVd); break;
      case u'H': units.Include(cdtuHourVd); break;
      case u'M': units.Include(cdtuMonthVd); break;
      case u'N': units.Include(cdtuMinuteVd); break;
      case u'S': units.Include(cdtuSecondVd); break;
      case u'Y': units.Include(cdtuYearVd); break;
      default: break;
    }
    ++i;
  }
  return units;
}

void GetLocaleTimeFormatVd(THoursTimeFormatVd& HoursFormat, TAmPmPosVd& AmPmPos) {
  const rtl::String time = rtl::GetLocaleInfo(rtl::LOCALE_USER_DEFAULT, rtl::LOCALE_ITIME);
  const rtl::String markPos = rtl::GetLocaleInfo(rtl::LOCALE_USER_DEFAULT, rtl::LOCALE_ITIMEMARKPOSN);
  // An empty answer from the locale falls to 12 hours, and below to the suffix position.
  HoursFormat = !time.empty() && time[0] != u'0' ? htf24hVd : htfAmPm12hVd;
  AmPmPos = !markPos.empty() && markPos[0] != u'0' ? appAmPmPrefixVd : appAmPmSuffixVd;
}

void ReplaceTimeVd(rtl::TDateTime& DateTime, rtl::TDateTime NewTime) {
  const double day = std::trunc(DateTime);
  double time = std::fabs(NewTime - std::trunc(NewTime));
  // For negative days the fraction is subtracted: day -2 at 06:00 is -2.25.
  DateTime = day < 0 ? day - time : day + time;
}

}  // namespace vd
