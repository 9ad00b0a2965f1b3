/*
 * Checks three helpers for dates and times: reading the units out of a format string, reading the
 * clock kind and marker position out of the global format settings, and exchanging the time part
 * of a date value. Each test walks a table of cases and prints the failing input.
 */
#include "components/tools/text/date_units.h"

#include <gtest/gtest.h>

#include "platform/rtl/format_settings.h"

namespace {

using rtl::String;

using namespace vd;

TEST(DateTimeFormatUnits, LettersOutsideQuotesNameTheUnits) {
  // A lone "a" names no unit; it needs "/p" after it. An unclosed quote swallows the rest of the
  // format, and inside one kind of quote the other kind is an ordinary character.
  struct {
    const char16_t* Format;
    TCalendarDateTimeUnitsVd Expected;
  } const cases[] = {
      {u"dd.mm.yyyy hh:nn", {cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd}},
      {u"'Date' hh AMPM", {cdtuHourVd, cdtuAmPmVd}},
      {u"HH:NN", {cdtuHourVd, cdtuMinuteVd}},
      {u"h:nn:ss a/p", {cdtuHourVd, cdtuMinuteVd, cdtuSecondVd, cdtuAmPmVd}},
      {u"hh AM/PM", {cdtuHourVd, cdtuAmPmVd}},
      // "AM/PM" is tested before "AMPM": its "/PM" is skipped, not read as letters.
      {u"AM/PMd", {cdtuAmPmVd, cdtuDayVd}},
      {u"hh a", {cdtuHourVd}},
      {u"hh 'mm ss", {cdtuHourVd}},
      {u"\"d\" 'm' s", {cdtuSecondVd}},
      {u"'a\"d' y", {cdtuYearVd}},
      {u"\"a'd\" y", {cdtuYearVd}},
      {u"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeFormatToCalendarUnitsVd(c.Format), c.Expected) << rtl::StringToUtf8(String(c.Format));
}

TEST(LocaleTimeFormat, ReadsTheClockAndTheMarkerPosition) {
  // The loop writes to the global settings, which the function reads without taking them as an
  // argument; the saver restores them at the end.
  rtl::TFormatSettingsSaver saved;
  struct {
    const char16_t* LongTimeFormat;
    THoursTimeFormatVd Hours;
    TAmPmPosVd Pos;
  } const cases[] = {
      {u"hh:nn:ss", htf24hVd, appAmPmSuffixVd},
      {u"h:nn:ss AMPM", htfAmPm12hVd, appAmPmSuffixVd},
      {u"AMPM h:nn:ss", htfAmPm12hVd, appAmPmPrefixVd},
  };
  for (const auto& c : cases) {
    rtl::FormatSettings().LongTimeFormat = c.LongTimeFormat;
    THoursTimeFormatVd hours{};
    TAmPmPosVd pos{};
    GetLocaleTimeFormatVd(hours, pos);
    EXPECT_EQ(hours, c.Hours) << rtl::StringToUtf8(String(c.LongTimeFormat));
    EXPECT_EQ(pos, c.Pos) << rtl::StringToUtf8(String(c.LongTimeFormat));
  }
}

TEST(ReplaceTime, KeepsTheDayAndTakesTheTimeEitherSideOfTheEpoch) {
  // Before the epoch the time still counts away from zero, so -1.25 with 0.5 becomes -1.5, not
  // -0.5. A negative new time gives the size of its fraction: -2.25 supplies 0.25. A whole number
  // supplies midnight.
  struct {
    double DateTime, NewTime, Expected;
  } const cases[] = {
      {5.25, 3.75, 5.75},
      {5.25, -2.25, 5.25},
      {-1.25, 0.5, -1.5},
      {-1.25, 7.0, -1.0},
      {0.9, 1.5, 0.5},
  };
  for (const auto& c : cases) {
    double value = c.DateTime;
    ReplaceTimeVd(value, c.NewTime);
    EXPECT_DOUBLE_EQ(value, c.Expected) << c.DateTime << " with " << c.NewTime;
  }
}

}  // namespace
