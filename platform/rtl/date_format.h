#pragma once
// Date-time text: FormatDateTime with the classic picture letters, and the tolerant readers
// StrToDate / StrToTime / StrToDateTime. Routines without a settings argument use the
// process-wide FormatSettings().
//
// Picture letters, case-insensitive, each read greedily up to its longest form (so "sss"
// is "ss" followed by "s"):
//   c        short date, then a blank and the long time unless the time is midnight
//   d dd     day;  ddd dddd  short / long day name;  ddddd dddddd  short / long date
//   m mm     month, or minutes right after an hour (letters other than "m" reset that;
//            separators and quoted text do not);  mmm mmmm  short / long month name
//   yy yyyy  two- / four-digit year ("y" and "yyy" as the shorter / longer form)
//   h hh     hour, on the 12-hour clock when an AM/PM form follows before the next hour
//            or came earlier;  n nn  minutes;  s ss  seconds;  z  ms;  zzz  ms in 3 digits
//   t tt     short / long time
//   am/pm a/p  the marker in the picture's own letter case;  ampm  TimeAMString/TimePMString
//   /  DateSeparator;  :  TimeSeparator;  '...' and "..." literal;  anything else copied

#include <cstddef>
#include <memory>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

namespace rtl {

String FormatDateTime(const String& Format, TDateTime DateTime);
String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& Settings);
void DateTimeToString(String& Result, const String& Format, TDateTime DateTime);
void DateTimeToString(String& Result, const String& Format, TDateTime DateTime, const TFormatSettings& Settings);
// The picture read anew for this one value. FormatDateTime keeps each picture's reading for
// the values after it; its text must be this text, byte for byte.
String FormatDateTimeAfresh(const String& Format, TDateTime DateTime, const TFormatSettings& Settings);

// A picture read once, for a caller that writes many values by it (a column's cells) and
// keeps it: DateTimeToString's text without looking the picture up for every value.
// Settings must be those it was read under; the settings' own pictures ("c", "t",
// "ddddd") are read in then, the separators, names and AM/PM strings on every value.
class TDateTimePicture {
 public:
  TDateTimePicture(const String& Format, const TFormatSettings& Settings);
  ~TDateTimePicture();
  TDateTimePicture(TDateTimePicture&&) noexcept;
  TDateTimePicture& operator=(TDateTimePicture&&) noexcept;

  // The text of DateTime into Out, which holds Room characters: its length, or -1 when the
  // text is longer.
  Integer Write(TDateTime DateTime, const TFormatSettings& Settings, Char* Out, std::size_t Room) const;

 public:
  struct TForm;

 private:
  std::unique_ptr<TForm> FForm;
};

// Short date and long time, as the picture "c".
String DateTimeToStr(TDateTime DateTime);
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings);
String DateToStr(TDateTime DateTime);
String DateToStr(TDateTime DateTime, const TFormatSettings& Settings);
String TimeToStr(TDateTime DateTime);
String TimeToStr(TDateTime DateTime, const TFormatSettings& Settings);

// Dates are numbers in the order of ShortDateFormat's d, m and y, separated by
// DateSeparator; a missing year is the current one; a year of one or two digits lands in
// the hundred years that begin TwoDigitYearCenturyWindow years before the current one.
// Times are H[:MM[:SS[.fff]]] with TimeSeparator, with an optional AM/PM marker before or
// after (TimeAMString/TimePMString or "AM"/"PM", any case). Blanks around parts are skipped.
// The Str... forms raise EConvertError naming the text.
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDate(const String& S);
TDateTime StrToDate(const String& S, const TFormatSettings& Settings);
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToTime(const String& S);
TDateTime StrToTime(const String& S, const TFormatSettings& Settings);
// A date, optionally followed by a time; or a time alone.
bool TryStrToDateTime(const String& S, TDateTime& Value);
bool TryStrToDateTime(const String& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDateTime(const String& S);
TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings);

}  // namespace rtl
