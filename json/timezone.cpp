/*
 * Converts date-times between a named zone's local time and UTC, under rules that may differ by
 * year. The conversions ask Bias for an offset, which reads the rules for the instant's year and
 * has ZoneBias weigh the instant against the two transitions. Failures travel up as false, and the
 * date-time methods then fall back to the unshifted value. Zone objects are cached by name under
 * one lock; InitializeTimeZones must run before the first lookup.
 */
#include "json/timezone.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/rtl/dictionary.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/sys/sync.h"

namespace json {
namespace {

using rtl::Int64;
using rtl::Integer;
using rtl::TSystemTime;

constexpr Int64 kZoneMSecsPerMinute = 60000;
// Milliseconds from 1601-01-01 (the tick scale's start) to 1970-01-01.
constexpr Int64 FileTimeUnixMs = 11644473600000;
constexpr Int64 TicksPerMs = 10000;
// A real year in a fixed transition date (see TTimeZoneInformation).
constexpr rtl::Word FirstTickYear = 1601;

using TZoneCache = rtl::TObjectDictionary<rtl::String, TJsonTimeZone*>;
TZoneCache* GZones = nullptr;
sys::TCriticalSection* GZonesLock = nullptr;

// The calendar fields of milliseconds since 1970, through the tick scale, which fails
// outside 1601..30827 as the conversions of the rules are meant to.
bool MsToSystemTime(Int64 Ms, TSystemTime& st) {
  // Both limits are tested before the epoch shift, so the sum cannot overflow and the tick count
  // stays within 63 bits.
  if (Ms < -FileTimeUnixMs || Ms > INT64_MAX / TicksPerMs - FileTimeUnixMs) return false;
  const rtl::UInt64 ticks = static_cast<rtl::UInt64>(Ms + FileTimeUnixMs) * TicksPerMs;
  const rtl::TFileTime ft{static_cast<rtl::Cardinal>(ticks), static_cast<rtl::Cardinal>(ticks >> 32)};
  return rtl::FileTimeToSystemTime(ft, st);
}

// A date-time the calendar routines can take apart.
bool IsCalendarValue(rtl::TDateTime dt) { return std::isfinite(dt) && dt >= rtl::MinDateTime && dt < rtl::MaxDateTime; }

// With year 0, wDay is the occurrence of wDayOfWeek within the month, 5 standing for the last,
// instead of a day number.
bool IsWeekRule(const TSystemTime& d) { return d.wYear == 0; }

bool ValidTransition(const TSystemTime& d) {
  if (d.wMonth < 1 || d.wMonth > 12) return false;
  if (IsWeekRule(d)) return d.wDay >= 1 && d.wDay <= 5 && d.wDayOfWeek <= 6;
  return d.wDay >= 1 && d.wDay <= 31;
}

// Where an instant's fields lie against a transition date: -1 below, 0 equal, 1 above.
int CompareWithTransition(const TSystemTime& st, const TSystemTime& tr) {
  if (tr.wYear >= FirstTickYear && st.wYear != tr.wYear) return st.wYear < tr.wYear ? -1 : 1;
  if (st.wMonth != tr.wMonth) return st.wMonth < tr.wMonth ? -1 : 1;
  Int64 limit = tr.wDay;
  if (IsWeekRule(tr)) {
    // Finds the month's first wDayOfWeek from the instant's own weekday, then adds whole weeks.
    // For the last Sunday, seen from Tuesday the 1st of a 31-day month: (6 + 0 - 2 + 1) % 7 + 1 =
    // 6, plus 28 is 34, and a week back gives 27. The sum is at most 35, so one step back is
    // enough.
    limit = (6 + tr.wDayOfWeek - st.wDayOfWeek + st.wDay) % 7 + 1 + 7 * (tr.wDay - 1);
    if (limit > rtl::DaysInAMonth(st.wYear, st.wMonth)) limit -= 7;
  }
  const Int64 a = st.wDay * Int64{86400} + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
  // The hour is read as signed, so a transition may fall before midnight of its day: 65535 counts
  // as -1.
  const Int64 b = limit * 86400 + static_cast<rtl::SmallInt>(tr.wHour) * Int64{3600} + tr.wMinute * 60;
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The bias (UTC minus local, minutes) at an instant, local or UTC, under one year's rules.
bool ZoneBias(const TTimeZoneInformation& tzi, bool DaylightDisabled, Int64 Instant, bool IsUtc, Integer& Minutes) {
  if (DaylightDisabled || tzi.DaylightDate.wMonth == 0) {
    Minutes = tzi.Bias;
    return true;
  }
  if (!ValidTransition(tzi.StandardDate) || !ValidTransition(tzi.DaylightDate)) return false;
  TSystemTime st{};
  Int64 t = Instant;
  // The standard date is compared in daylight clock time, so a UTC instant takes the daylight
  // offset first. With Bias and DaylightBias both -60, 00:59 UTC becomes 02:59, still before a
  // change at 03:00.
  if (IsUtc) t -= (Int64{tzi.Bias} + tzi.DaylightBias) * kZoneMSecsPerMinute;
  if (!MsToSystemTime(t, st)) return false;
  const bool beforeStandard = CompareWithTransition(st, tzi.StandardDate) < 0;
  if (IsUtc) {
    // Moves on from daylight to standard clock time for the daylight date; the net shift from
    // Instant is Bias + StandardBias.
    t -= (Int64{tzi.StandardBias} - tzi.DaylightBias) * kZoneMSecsPerMinute;
    if (!MsToSystemTime(t, st)) return false;
  }
  const bool afterDaylight = CompareWithTransition(st, tzi.DaylightDate) >= 0;
  // Daylight time lies inside the year when it starts in the earlier month; otherwise it runs
  // across New Year, and either test suffices.
  const bool daylight = tzi.DaylightDate.wMonth < tzi.StandardDate.wMonth ? beforeStandard && afterDaylight
                                                                          : beforeStandard || afterDaylight;
  Minutes = tzi.Bias + (daylight ? tzi.DaylightBias : tzi.StandardBias);
  return true;
}

// The rules of one year and the disabled flag, from one reading of the source.
bool ReadRules(const rtl::String& Name, Integer Year, TTimeZoneInformation& TZI, bool& Disabled) {
  const std::shared_ptr<const TZoneRules> rules = GetZoneRulesSource()->ZoneRules(Name);
  if (!rules) return false;
  TZI = rules->TZI;
  // The nearest year at or before Year that has rules, never before FirstEntry: one map
  // lookup, whichever hemisphere the rules belong to.
  if (rules->HasDynamicDST && Year >= rules->FirstEntry && Year <= rules->LastEntry) {
    // With entries for 2007 and 2010, year 2009 finds 2010 and steps back to 2007. If there is
    // nothing to step back to, the default rules set above stay in force.
    auto it = rules->Years.upper_bound(Year);
    if (it != rules->Years.begin() && (--it)->first >= rules->FirstEntry) TZI = it->second;
  }
  Disabled = rules->IsObsolete;
  return true;
}

}  // namespace

TJsonTimeZone::TJsonTimeZone(const rtl::String& TimeZoneName) : FName(TimeZoneName) {}

// The cache owns the returned zone: callers must not delete it or keep it past FinalizeTimeZones.
TJsonTimeZone* TJsonTimeZone::GetJsonTimeZoneInstance(const rtl::String& Name) {
  if (GZones == nullptr || GZonesLock == nullptr) throw rtl::Exception(u"The time-zone cache is not initialized");
  sys::TLockGuard guard(*GZonesLock);
  TJsonTimeZone* zone = nullptr;
  if (!GZones->TryGetValue(Name, zone)) {
    auto made = std::make_unique<TJsonTimeZone>(Name);
    GZones->Add(Name, made.get());
    // Ownership is given up only after Add returns, so the zone is freed if Add throws.
    zone = made.release();
  }
  return zone;
}

// An empty name is resolved on each call, so such a zone follows a change of the current zone.
rtl::String TJsonTimeZone::Name() const { return FName.empty() ? GetCurrentTimeZone() : FName; }

rtl::String TJsonTimeZone::GetCurrentTimeZone() { return rtl::Trim(GetZoneRulesSource()->CurrentZoneName()); }

bool TJsonTimeZone::GetTimeZoneInformation(rtl::Word Year, TTimeZoneInformation& TZI) const {
  TTimeZoneInformation tzi;
  bool disabled = false;
  if (!ReadRules(Name(), Year, tzi, disabled)) return false;
  TZI = tzi;
  return true;
}

bool TJsonTimeZone::GetDaylightDisabled() const {
  const std::shared_ptr<const TZoneRules> rules = GetZoneRulesSource()->ZoneRules(Name());
  return rules && rules->IsObsolete;
}

bool TJsonTimeZone::Bias(Int64 Instant, bool IsUtc, Integer& Minutes) const {
  TSystemTime st{};
  if (!MsToSystemTime(Instant, st)) return false;
  TTimeZoneInformation tzi;
  bool disabled = false;
  return ReadRules(Name(), st.wYear, tzi, disabled) && ZoneBias(tzi, disabled, Instant, IsUtc, Minutes);
}

// The result must itself lie on the tick scale; Utc is left untouched on failure. A bias of -120
// turns 12:00 local into 10:00 UTC.
bool TJsonTimeZone::LocalToUTCMs(Int64 Local, Int64& Utc) const {
  Integer bias = 0;
  TSystemTime check{};
  if (!Bias(Local, false, bias) || !MsToSystemTime(Local + bias * kZoneMSecsPerMinute, check)) return false;
  Utc = Local + bias * kZoneMSecsPerMinute;
  return true;
}

bool TJsonTimeZone::UTCToLocalMs(Int64 Utc, Int64& Local) const {
  Integer bias = 0;
  TSystemTime check{};
  if (!Bias(Utc, true, bias) || !MsToSystemTime(Utc - bias * kZoneMSecsPerMinute, check)) return false;
  Local = Utc - bias * kZoneMSecsPerMinute;
  return true;
}

rtl::TDateTime TJsonTimeZone::LocalToUTC(rtl::TDateTime dt) const {
  Int64 utc = 0;
  if (!IsCalendarValue(dt) || !LocalToUTCMs(rtl::DateTimeToJavaMs(dt), utc)) return dt;
  return rtl::JavaMsToDateTime(utc);
}

rtl::TDateTime TJsonTimeZone::UTCToLocal(rtl::TDateTime dt) const {
  Int64 local = 0;
  if (!IsCalendarValue(dt) || !UTCToLocalMs(rtl::DateTimeToJavaMs(dt), local)) return dt;
  return rtl::JavaMsToDateTime(local);
}

Int64 TJsonTimeZone::DateTimeToJava(rtl::TDateTime dt) const {
  const Int64 local = rtl::DateTimeToJavaMs(dt);
  Int64 utc = 0;
  return IsCalendarValue(dt) && LocalToUTCMs(local, utc) ? utc : local;
}

rtl::TDateTime TJsonTimeZone::JavaToDateTime(Int64 JavaDateTime) const {
  Int64 local = 0;
  return rtl::JavaMsToDateTime(UTCToLocalMs(JavaDateTime, local) ? local : JavaDateTime);
}

// The lock is made first and a repeated call does nothing. No lock covers this step, so it must
// finish before other threads look up zones.
void InitializeTimeZones() {
  if (GZones != nullptr) return;
  GZonesLock = new sys::TCriticalSection;
  GZones = new TZoneCache(rtl::TDictionaryOwnerships{rtl::doOwnsValues});
}

void FinalizeTimeZones() {
  // Deleting the table deletes its zones too; the null pointers then make later lookups throw
  // until the cache is initialized again.
  delete GZones;
  GZones = nullptr;
  rtl::Free(GZonesLock);
  GZonesLock = nullptr;
  ResetZoneRulesSource();
}

rtl::TDateTime JavaMsToDateTime(Int64 Milliseconds, const rtl::String& TimeZone) {
  return TJsonTimeZone::GetJsonTimeZoneInstance(TimeZone)->JavaToDateTime(Milliseconds);
}

Int64 DateTimeToJavaMs(rtl::TDateTime Value, const rtl::String& TimeZone) {
  return TJsonTimeZone::GetJsonTimeZoneInstance(TimeZone)->DateTimeToJava(Value);
}

rtl::String DateTimeToIsoText(rtl::TDateTime Value, const rtl::String& TimeZone) {
  return TJsonTimeZone::GetJsonTimeZoneInstance(TimeZone)->DateTimeToISO8601Simple(Value);
}

bool IsoTextToJavaMs(const rtl::String& Text, Int64& Milliseconds, const rtl::String& TimeZone) {
  return TJsonTimeZone::GetJsonTimeZoneInstance(TimeZone)->ISO8601ToJava(Text, Milliseconds);
}

bool IsoTextToDateTime(const rtl::String& Text, rtl::TDateTime& Value, const rtl::String& TimeZone) {
  return TJsonTimeZone::GetJsonTimeZoneInstance(TimeZone)->ISO8601ToDateTime(Text, Value);
}

}  // namespace json
