#pragma once
// Date-times in named time zones: local calendar time, Java time (milliseconds since
// 1970-01-01 UTC) and ISO 8601 text. A zone holds only its name; its rules are read from
// the zone-rules source on every conversion and evaluated here, so a zone object may be
// used from any thread. The empty name is the machine's current zone.

#include "json/zone_rules.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace json {

class TJsonTimeZone : public rtl::TObject {
 public:
  explicit TJsonTimeZone(const rtl::String& TimeZoneName);

  // The cached zone of that name (case-sensitive), made on first request; it lives until
  // the library shuts down.
  static TJsonTimeZone* GetJsonTimeZoneInstance(const rtl::String& Name);

  // The name given, or the current zone's name when that is empty, looked up afresh.
  rtl::String Name() const;

  // Conversions keep the milliseconds; without usable rules the value comes back as is.
  rtl::TDateTime LocalToUTC(rtl::TDateTime dt) const;
  rtl::TDateTime UTCToLocal(rtl::TDateTime dt) const;
  rtl::Int64 DateTimeToJava(rtl::TDateTime dt) const;
  rtl::TDateTime JavaToDateTime(rtl::Int64 JavaDateTime) const;

  // "2023-07-19T09:30:00.250+02:00"; the offset is "Z" at UTC and left out when the
  // zone's rules are unknown.
  rtl::String DateTimeToISO8601(rtl::TDateTime dt) const;
  rtl::String DateTimeToISO8601Simple(rtl::TDateTime dt) const;
  rtl::String JavaToISO8601(rtl::Int64 JavaDateTime) const;
  // False, with the output untouched, for text that does not parse or names no real day.
  // Text without a zone designator is local time of this zone.
  bool ISO8601ToJava(const rtl::String& ISO8601Date, rtl::Int64& JavaDateTime) const;
  bool ISO8601ToDateTime(const rtl::String& ISO8601Date, rtl::TDateTime& dt) const;

  // Reads ISO 8601 calendar, ordinal and week dates, with or without a time, an offset
  // ("Z", "+03:00", "+0300", "-05"), in extended or basic format (not mixed). Ordinal and
  // week dates come back with month 0 and the day in dayofyear (which may be 0 or below
  // for a week starting in the year before). bias is UTC minus local in minutes. The
  // outputs are written only on success.
  static bool ParseISO8601Date(const rtl::String& ISO8601Date, rtl::TSystemTime& st, rtl::Integer& dayofyear,
                               rtl::Word& week, rtl::Integer& bias, bool& havetz, bool& havedate);

  static rtl::String GetCurrentTimeZone();
  // The rules that hold in Year: the year's own rules when the zone has them, else its
  // base rules. False for an unknown zone.
  bool GetTimeZoneInformation(rtl::Word Year, TTimeZoneInformation& TZI) const;
  bool GetDaylightDisabled() const;

 private:
  // Both on milliseconds since 1970 (local or UTC); false when the rules are missing or
  // invalid or the instant lies outside the calendar the rules cover.
  bool LocalToUTCMs(rtl::Int64 Local, rtl::Int64& Utc) const;
  bool UTCToLocalMs(rtl::Int64 Utc, rtl::Int64& Local) const;
  bool Bias(rtl::Int64 Instant, bool IsUtc, rtl::Integer& Minutes) const;
  rtl::String ISO8601Text(rtl::TDateTime dt, bool WithMilliseconds) const;

  rtl::String FName;
};

// The zone cache and its lock: made and freed with the library.
void InitializeTimeZones();
void FinalizeTimeZones();

// Shorthands on the cached zone of that name; '' is the local zone.
rtl::TDateTime JavaMsToDateTime(rtl::Int64 Milliseconds, const rtl::String& TimeZone = rtl::String());
rtl::Int64 DateTimeToJavaMs(rtl::TDateTime Value, const rtl::String& TimeZone = rtl::String());
rtl::String DateTimeToIsoText(rtl::TDateTime Value, const rtl::String& TimeZone = rtl::String());
bool IsoTextToJavaMs(const rtl::String& Text, rtl::Int64& Milliseconds, const rtl::String& TimeZone = rtl::String());
bool IsoTextToDateTime(const rtl::String& Text, rtl::TDateTime& Value, const rtl::String& TimeZone = rtl::String());

}  // namespace json
