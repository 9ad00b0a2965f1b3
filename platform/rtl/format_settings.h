#pragma once
// The locale's number, date and time conventions. One process-wide instance is taken from
// the environment at start; routines that format or parse read it unless they are given a
// settings object of their own. Tests set it explicitly.

#include <array>

#include "platform/rtl/types.h"

namespace rtl {

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  // "/" stands for DateSeparator and ":" for TimeSeparator.
  String ShortDateFormat = u"MM/dd/yyyy";
  String LongDateFormat = u"dddd, MMMM d, yyyy";
  String ShortTimeFormat = u"hh:nn";
  String LongTimeFormat = u"hh:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";
  Byte CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;   // 0 "($1)", 1 "-$1", ... as the classic table
  Byte CurrencyDecimals = 2;
  // Index 0 is January / Sunday.
  std::array<String, 12> ShortMonthNames{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  std::array<String, 12> LongMonthNames{u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
  std::array<String, 7> ShortDayNames{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  std::array<String, 7> LongDayNames{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};
  Word TwoDigitYearCenturyWindow = 50;
  // The locale's first day of the week, numbered as LOCALE_IFIRSTDAYOFWEEK: 0 = Monday ... 6 = Sunday.
  Byte FirstDayOfWeek = 6;
};

// The process-wide settings.
TFormatSettings& FormatSettings();

// Restores the process-wide settings when it goes out of scope, also on error.
class TFormatSettingsSaver {
 public:
  TFormatSettingsSaver() : FSaved(FormatSettings()) {}
  ~TFormatSettingsSaver() { FormatSettings() = FSaved; }
  TFormatSettingsSaver(const TFormatSettingsSaver&) = delete;
  TFormatSettingsSaver& operator=(const TFormatSettingsSaver&) = delete;

 private:
  TFormatSettings FSaved;
};

}  // namespace rtl
