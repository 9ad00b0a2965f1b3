#pragma once
// Time stamps as the data layer keeps them: calendar fields to the millisecond, with or
// without an offset from UTC, and the two custom variant kinds that carry them.
//
// Both kinds convert to and from date-times (the clock time as written), the numeric kinds
// (the date-time value in days) and text. Their text is ISO 8601 whatever the locale:
// "2023-01-02T03:04:05", with ".250" only when the milliseconds are not zero, and for the
// offset kind "-05:00" or "+03:30" after it. A value outside the calendar (years 1 to 9999)
// raises EVariantOverflowError; text that is not such a time stamp raises EConvertError; a
// kind that cannot become a time stamp (Boolean, Null) raises EVariantTypeCastError.
//
// Two time stamps with offsets compare by the instant they name (10:00+02:00 equals
// 08:00+00:00); against any other kind a time stamp compares by its clock time as written,
// as its date-time does.

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace rtl {

struct TSQLTimeStamp {
  Word Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  Word Fractions = 0;  // milliseconds, 0 to 999

  friend bool operator==(const TSQLTimeStamp&, const TSQLTimeStamp&) = default;
};

// The offset carries its sign on both fields: "-03:30" is -3 hours and -30 minutes, and
// "-00:30" is 0 hours and -30 minutes.
struct TSQLTimeStampOffset {
  Word Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  Word Fractions = 0;  // milliseconds, 0 to 999
  SmallInt TimeZoneHour = 0;
  SmallInt TimeZoneMinute = 0;

  friend bool operator==(const TSQLTimeStampOffset&, const TSQLTimeStampOffset&) = default;
};

// Whether every field is in its range (the day within its month, the offset within a day
// and with one sign).
bool IsValidSQLTimeStamp(const TSQLTimeStamp& Value);
bool IsValidSQLTimeStampOffset(const TSQLTimeStampOffset& Value);

// The clock time as written; an invalid time stamp raises EConvertError.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& Value);
TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& Value);
// The fields of a date-time to the millisecond (the offset one at +00:00); a value outside
// the calendar raises EConvertError.
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime Value);
TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime Value);

// ISO text. The readers take "YYYY-MM-DDThh:mm:ss" with one to three digits of fraction
// after a "."; the offset reader also takes "Z", "+hh:mm" or "-hh:mm" after it (none is
// +00:00). The plain reader refuses an offset rather than drop it.
// The Str... forms raise EConvertError naming the text; an invalid stamp to text does too.
String SQLTimeStampToStr(const TSQLTimeStamp& Value);
String SQLTimeStampOffsetToStr(const TSQLTimeStampOffset& Value);
bool TryStrToSQLTimeStamp(const String& S, TSQLTimeStamp& Value);
bool TryStrToSQLTimeStampOffset(const String& S, TSQLTimeStampOffset& Value);
TSQLTimeStamp StrToSQLTimeStamp(const String& S);
TSQLTimeStampOffset StrToSQLTimeStampOffset(const String& S);

// The variant kinds. The codes are taken when the rtl unit starts and stay the same for
// the life of the process; before that the code functions raise EVariantBadVarTypeError.
TVarType VarSQLTimeStamp();
TVarType VarSQLTimeStampOffset();
bool VarIsSQLTimeStamp(const Variant& V);
bool VarIsSQLTimeStampOffset(const Variant& V);
// An invalid time stamp raises EConvertError.
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& Value);
Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& Value);
// The time stamp of a variant of any kind that converts to one.
TSQLTimeStamp VarToSQLTimeStamp(const Variant& V);
TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& V);

// The rtl unit registers the two kinds at start and withdraws them at its end.
void RegisterSQLTimeStampVariantTypes();
void UnregisterSQLTimeStampVariantTypes();

}  // namespace rtl
