#include "json/zone_rules.h"

#include <cstddef>

namespace json {
namespace {

std::mutex GSourceLock;
std::shared_ptr<ZoneRulesSource> GSource;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads up to MaxDigits digits; false when there is none.
bool ReadNumber(const std::string& s, std::size_t& i, int MaxDigits, long& Value) {
  const std::size_t start = i;
  Value = 0;
  while (i < s.size() && IsDigit(s[i]) && static_cast<int>(i - start) < MaxDigits) Value = Value * 10 + (s[i++] - '0');
  return i > start;
}

// A zone abbreviation: three or more letters, or anything but '>' inside angle brackets.
bool ReadName(const std::string& s, std::size_t& i) {
  if (i < s.size() && s[i] == '<') {
    const std::size_t close = s.find('>', i + 1);
    if (close == std::string::npos || close == i + 1) return false;
    i = close + 1;
    return true;
  }
  const std::size_t start = i;
  while (i < s.size() && IsAlpha(s[i])) ++i;
  return i - start >= 3;
}

// [+|-]hh[:mm[:ss]] in seconds; rule times may reach 167 hours either way.
bool ReadTime(const std::string& s, std::size_t& i, long MaxHours, long& Seconds) {
  long sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
  long hours = 0, minutes = 0, secs = 0;
  if (!ReadNumber(s, i, 3, hours) || hours > MaxHours) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadNumber(s, i, 2, minutes) || minutes > 59) return false;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!ReadNumber(s, i, 2, secs) || secs > 59) return false;
    }
  }
  Seconds = sign * (hours * 3600 + minutes * 60 + secs);
  return true;
}

constexpr int DaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Day 1..365 of a year without February 29 as month and day.
void DayOfCommonYear(long Day, rtl::Word& Month, rtl::Word& DayOfMonth) {
  int m = 1;
  while (m < 12 && Day > DaysBeforeMonth[m]) ++m;
  Month = static_cast<rtl::Word>(m);
  DayOfMonth = static_cast<rtl::Word>(Day - DaysBeforeMonth[m - 1]);
}

// Rule time in seconds (may lie outside the day) into hour, minute and second; the hour
// is stored as a signed 16-bit value and the minutes and seconds count forward from it.
void SetRuleTime(long Seconds, rtl::TSystemTime& Date) {
  long hour = Seconds / 3600;
  if (Seconds < 0 && Seconds % 3600 != 0) --hour;
  const long rest = Seconds - hour * 3600;
  Date.wHour = static_cast<rtl::Word>(static_cast<rtl::SmallInt>(hour));
  Date.wMinute = static_cast<rtl::Word>(rest / 60);
  Date.wSecond = static_cast<rtl::Word>(rest % 60);
}

// "Mm.w.d", "Jn" or "n", then an optional "/time" (02:00 when absent).
bool ReadRule(const std::string& s, std::size_t& i, rtl::TSystemTime& Date) {
  Date = rtl::TSystemTime{};
  long seconds = 2 * 3600;
  long extraDays = 0;
  if (i < s.size() && s[i] == 'M') {
    ++i;
    long m = 0, w = 0, d = 0;
    if (!ReadNumber(s, i, 2, m) || m < 1 || m > 12) return false;
    if (i >= s.size() || s[i++] != '.' || !ReadNumber(s, i, 1, w) || w < 1 || w > 5) return false;
    if (i >= s.size() || s[i++] != '.' || !ReadNumber(s, i, 1, d) || d > 6) return false;
    Date.wMonth = static_cast<rtl::Word>(m);
    Date.wDay = static_cast<rtl::Word>(w);
    Date.wDayOfWeek = static_cast<rtl::Word>(d);
  } else {
    // A fixed day: the year is a marker, not a year (see TTimeZoneInformation).
    long day = 0;
    if (i < s.size() && s[i] == 'J') {
      ++i;
      if (!ReadNumber(s, i, 3, day) || day < 1 || day > 365) return false;
    } else {
      if (!ReadNumber(s, i, 3, day) || day > 365) return false;
      // Zero-based with February 29 counted: mapped on a common year, so in leap years
      // a day after February lands one day late; day 365 is December 31 plus a day.
      ++day;
      if (day == 366) {
        day = 365;
        extraDays = 1;
      }
    }
    Date.wYear = 1;
    DayOfCommonYear(day, Date.wMonth, Date.wDay);
  }
  if (i < s.size() && s[i] == '/') {
    ++i;
    if (!ReadTime(s, i, 167, seconds)) return false;
  }
  SetRuleTime(seconds + extraDays * 86400, Date);
  return true;
}

}  // namespace

std::shared_ptr<ZoneRulesSource> GetZoneRulesSource() {
  std::lock_guard<std::mutex> guard(GSourceLock);
  if (!GSource) GSource = std::make_shared<TTzDataZoneRulesSource>();
  return GSource;
}

std::shared_ptr<ZoneRulesSource> SetZoneRulesSource(std::shared_ptr<ZoneRulesSource> Source) {
  std::lock_guard<std::mutex> guard(GSourceLock);
  std::swap(GSource, Source);
  return Source;
}

void ResetZoneRulesSource() {
  std::shared_ptr<ZoneRulesSource> old;
  std::lock_guard<std::mutex> guard(GSourceLock);
  std::swap(GSource, old);
}

bool PosixTimeZoneToRules(const std::string& Text, TTimeZoneInformation& TZI) {
  std::size_t i = 0;
  long standard = 0;
  if (!ReadName(Text, i) || !ReadTime(Text, i, 24, standard)) return false;
  TTimeZoneInformation tzi;
  tzi.Bias = static_cast<rtl::Integer>(standard / 60);
  if (i == Text.size()) {
    TZI = tzi;
    return true;
  }
  if (!ReadName(Text, i)) return false;
  long daylight = standard - 3600;
  if (i < Text.size() && Text[i] != ',' && !ReadTime(Text, i, 24, daylight)) return false;
  tzi.DaylightBias = static_cast<rtl::Integer>(daylight / 60 - standard / 60);
  if (i == Text.size()) {
    // A daylight name without rules: the rules POSIX systems have long assumed.
    std::size_t j = 0;
    const std::string fallback = "M3.2.0,M11.1.0";
    ReadRule(fallback, j, tzi.DaylightDate);
    ++j;
    ReadRule(fallback, j, tzi.StandardDate);
  } else {
    if (Text[i++] != ',' || !ReadRule(Text, i, tzi.DaylightDate)) return false;
    if (i >= Text.size() || Text[i++] != ',' || !ReadRule(Text, i, tzi.StandardDate)) return false;
    if (i != Text.size()) return false;
  }
  TZI = tzi;
  return true;
}

rtl::String TFakeZoneRulesSource::CurrentZoneName() {
  std::lock_guard<std::mutex> guard(FLock);
  return FCurrentZoneName;
}

std::shared_ptr<const TZoneRules> TFakeZoneRulesSource::ZoneRules(const rtl::String& Name) {
  std::lock_guard<std::mutex> guard(FLock);
  const auto it = FZones.find(Name);
  return it == FZones.end() ? nullptr : it->second;
}

void TFakeZoneRulesSource::SetCurrentZoneName(const rtl::String& Name) {
  std::lock_guard<std::mutex> guard(FLock);
  FCurrentZoneName = Name;
}

void TFakeZoneRulesSource::AddZone(const rtl::String& Name, const TZoneRules& Rules) {
  std::lock_guard<std::mutex> guard(FLock);
  FZones[Name] = std::make_shared<const TZoneRules>(Rules);
}

}  // namespace json
