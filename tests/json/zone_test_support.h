#pragma once
// Zone rules written by hand for the time-zone tests, and a scope that installs a
// zone-rules source and puts the previous one back.

#include <cstdio>
#include <memory>
#include <string>

#include "json/zone_rules.h"
#include "platform/rtl/datetime.h"

namespace zonetest {

// Installs a source for one test (nullptr would be tzdata) and restores the one before.
class SourceScope {
 public:
  explicit SourceScope(std::shared_ptr<json::ZoneRulesSource> Source)
      : FPrevious(json::SetZoneRulesSource(std::move(Source))) {}
  ~SourceScope() { json::SetZoneRulesSource(FPrevious); }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  std::shared_ptr<json::ZoneRulesSource> FPrevious;
};

// Weekday wDayOfWeek of the wDay-th week of wMonth at Hour (wDay 5 = the last).
inline rtl::TSystemTime WeekRule(rtl::Word Month, rtl::Word Week, rtl::Word DayOfWeek, rtl::Word Hour) {
  return rtl::TSystemTime{0, Month, DayOfWeek, Week, Hour, 0, 0, 0};
}

inline json::TZoneRules Fixed(rtl::Integer Bias) {
  json::TZoneRules rules;
  rules.TZI.Bias = Bias;
  return rules;
}

// In the week form: Europe/Berlin (daylight from the last Sunday of
// March 02:00 to the last Sunday of October 03:00) and Australia/Sydney (standard time
// from the first Sunday of April 03:00 to the first Sunday of October 02:00).
inline json::TZoneRules Berlin() {
  json::TZoneRules rules = Fixed(-60);
  rules.TZI.DaylightBias = -60;
  rules.TZI.DaylightDate = WeekRule(3, 5, 0, 2);
  rules.TZI.StandardDate = WeekRule(10, 5, 0, 3);
  return rules;
}

inline json::TZoneRules Sydney() {
  json::TZoneRules rules = Fixed(-600);
  rules.TZI.DaylightBias = -60;
  rules.TZI.DaylightDate = WeekRule(10, 1, 0, 2);
  rules.TZI.StandardDate = WeekRule(4, 1, 0, 3);
  return rules;
}

// The zones the tests name, under their tzdata names.
inline std::shared_ptr<json::TFakeZoneRulesSource> FakeZones() {
  auto source = std::make_shared<json::TFakeZoneRulesSource>();
  source->AddZone(u"Europe/Berlin", Berlin());
  source->AddZone(u"Australia/Sydney", Sydney());
  source->AddZone(u"Europe/Moscow", Fixed(-180));
  source->AddZone(u"Etc/UTC", Fixed(0));
  source->AddZone(u"America/Bogota", Fixed(300));
  source->AddZone(u"Asia/Kathmandu", Fixed(-345));
  return source;
}

inline rtl::TDateTime DT(rtl::Word Year, rtl::Word Month, rtl::Word Day, rtl::Word Hour = 0, rtl::Word Minute = 0,
                         rtl::Word Second = 0, rtl::Word MSec = 0) {
  return rtl::EncodeDateTime(Year, Month, Day, Hour, Minute, Second, MSec);
}

// Date-times compared to the millisecond, printed readably.
inline std::string Show(rtl::TDateTime Value) {
  rtl::Word y, mo, d, h, mi, s, ms;
  rtl::DecodeDateTime(Value, y, mo, d, h, mi, s, ms);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", y, mo, d, h, mi, s, ms);
  return text;
}

}  // namespace zonetest
