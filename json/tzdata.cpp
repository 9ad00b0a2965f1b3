// The tzdata zone-rules source: the current zone's name from TZ and the system files, and
// a zone's rules from its TZif file. The POSIX footer gives the base rules; the transition
// table gives the rules of each year it covers, in the fixed-date form of that year.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "json/zone_rules.h"
#include "platform/rtl/civil_days.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace json {
namespace {

using rtl::Int64;
using rtl::Integer;

constexpr Int64 SecsPerDay = 86400;
constexpr Integer FirstRuleYear = 1601;
constexpr Integer LastRuleYear = 9999;
// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::size_t MaxZoneFileSize = 1 << 20;

using rtl::civil::CivilFromDays;
using rtl::civil::DaysFromCivil;
using rtl::civil::DaysInMonth;
using rtl::civil::FloorDiv;

// The wall-clock date and time of a UTC instant (seconds since 1970) at an offset.
rtl::TSystemTime WallDate(Int64 At, Int64 Offset) {
  // FloorDiv keeps the time of day within 0 to 86399 before 1970 too: At -1 with offset 0 gives
  // day -1 and 86399 seconds, thus 1969-12-31 23:59:59.
  const Int64 local = At + Offset;
  const Int64 days = FloorDiv(local, SecsPerDay);
  const Int64 secs = local - days * SecsPerDay;
  Int64 y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  rtl::TSystemTime st{};
  st.wYear = static_cast<rtl::Word>(y);
  st.wMonth = static_cast<rtl::Word>(m);
  st.wDay = static_cast<rtl::Word>(d);
  st.wDayOfWeek = static_cast<rtl::Word>(rtl::civil::WeekDay(days));
  st.wHour = static_cast<rtl::Word>(secs / 3600);
  st.wMinute = static_cast<rtl::Word>(secs % 3600 / 60);
  st.wSecond = static_cast<rtl::Word>(secs % 60);
  return st;
}

Integer WallYear(Int64 At, Int64 Offset) { return WallDate(At, Offset).wYear; }

// The local seconds since 1970 at which a base rule's transition falls in a year.
Int64 RuleLocalSeconds(const rtl::TSystemTime& Rule, Int64 Year) {
  // A rule with a year names one fixed day. Without one, wDay is the week within the month, and 5
  // means the last, so the loop steps back from days past the month's end. February 2024 starts on
  // weekday 4: for weekday 0 in week 5 the sum is first + 3 + 28, and one step back gives the
  // 25th.
  Int64 day = 0;
  if (Rule.wYear != 0) {
    day = DaysFromCivil(Year, Rule.wMonth, Rule.wDay);
  } else {
    const Int64 first = DaysFromCivil(Year, Rule.wMonth, 1);
    const Int64 firstDow = rtl::civil::WeekDay(first);
    day = first + (Rule.wDayOfWeek - firstDow + 7) % 7 + 7 * (Rule.wDay - 1);
    while (day >= first + DaysInMonth(Year, Rule.wMonth)) day -= 7;
  }
  // The hour is read as signed, so a rule may fall before midnight of its day: a stored 65535
  // counts as -1, which is 23:00 the day before.
  return day * SecsPerDay + static_cast<rtl::SmallInt>(Rule.wHour) * 3600 + Rule.wMinute * 60 + Rule.wSecond;
}

struct TTransition {
  Int64 At;      // UTC seconds since 1970
  Int64 Before;  // UTC offsets in seconds
  Int64 After;
  bool AfterIsDst;
};

// wYear stays set, which marks the date as fixed for RuleLocalSeconds; the weekday then plays no
// part and is cleared.
rtl::TSystemTime FixedDate(Int64 At, Int64 Offset) {
  rtl::TSystemTime st = WallDate(At, Offset);
  st.wDayOfWeek = 0;
  return st;
}

// Bias is UTC minus local in minutes, so the sign flips: 7200 seconds east gives -120. The
// division drops leftover seconds.
TTimeZoneInformation FixedOffset(Int64 Offset) {
  TTimeZoneInformation tzi;
  tzi.Bias = static_cast<Integer>(-Offset / 60);
  return tzi;
}

// The rules of one year from its changes of offset, in the fixed-date form of that year.
// Two changes that return to the first offset are a daylight period (northern when the
// later offset is daylight time and the months allow it, else southern); anything else is
// represented by its last change (with the change before it when the offset returns).
TTimeZoneInformation YearRules(Integer Year, Int64 StartOffset, const std::vector<TTransition>& Changes) {
  if (Changes.empty()) return FixedOffset(StartOffset);
  const std::size_t n = Changes.size();
  if (n >= 2 && Changes[n - 1].After == Changes[n - 2].Before) {
    const TTransition& t1 = Changes[n - 2];
    const TTransition& t2 = Changes[n - 1];
    const rtl::TSystemTime d1 = FixedDate(t1.At, t1.Before);
    const rtl::TSystemTime d2 = FixedDate(t2.At, t2.Before);
    TTimeZoneInformation tzi;
    // Going from 3600 to 7200 and back gives Bias -60 and DaylightBias -60, together -120. Each
    // date is written on the clock in force just before its jump, which is why FixedDate is given
    // Before.
    if (t1.AfterIsDst && d1.wMonth < d2.wMonth) {
      tzi.Bias = static_cast<Integer>(-t1.Before / 60);
      tzi.DaylightBias = static_cast<Integer>(-(t1.After - t1.Before) / 60);
      tzi.DaylightDate = d1;
      tzi.StandardDate = d2;
    } else {
      // Here the first jump leads to standard time: 39600 to 36000 and back gives Bias -600 and
      // DaylightBias -60, so the year begins and ends at -660.
      tzi.Bias = static_cast<Integer>(-t1.After / 60);
      tzi.DaylightBias = static_cast<Integer>(-(t1.Before - t1.After) / 60);
      tzi.StandardDate = d1;
      tzi.DaylightDate = d2;
    }
    return tzi;
  }
  // One change: the earlier offset is "daylight" until it, and never comes back (the
  // daylight date lies beyond the year, in December so the southern reading applies).
  const TTransition& t = Changes[n - 1];
  TTimeZoneInformation tzi;
  // The two biases add up to the offset before the change: 10800 to 7200 gives Bias -120 and
  // DaylightBias -60, thus -180 until StandardDate and -120 after it.
  tzi.Bias = static_cast<Integer>(-t.After / 60);
  tzi.DaylightBias = static_cast<Integer>(-(t.Before - t.After) / 60);
  tzi.StandardDate = FixedDate(t.At, t.Before);
  tzi.DaylightDate = rtl::TSystemTime{static_cast<rtl::Word>(Year + 1), 12, 0, 31, 0, 0, 0, 0};
  return tzi;
}

// The base rules' own transitions in a year, as UTC instants.
void FooterChanges(const TTimeZoneInformation& Base, Int64 Year, std::vector<TTransition>& Out) {
  if (Base.DaylightDate.wMonth == 0 || Base.StandardDate.wMonth == 0) return;
  const Int64 standard = -static_cast<Int64>(Base.Bias) * 60;
  const Int64 daylight = -static_cast<Int64>(Base.Bias + Base.DaylightBias) * 60;
  // A rule date is written on the clock that it ends, so daylight time starts at local minus the
  // standard offset and stops at local minus the daylight one. In southern zones the stop comes
  // first in the year, hence the sort.
  Out.push_back({RuleLocalSeconds(Base.DaylightDate, Year) - standard, standard, daylight, true});
  Out.push_back({RuleLocalSeconds(Base.StandardDate, Year) - daylight, daylight, standard, false});
  std::sort(Out.begin(), Out.end(), [](const TTransition& a, const TTransition& b) { return a.At < b.At; });
}

std::uint32_t ReadBE32(const std::string& b, std::size_t at) {
  // Each byte goes through unsigned char first; a signed char of 0x80 or more would spread its
  // sign over the higher bits.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

Int64 ReadBE64(const std::string& b, std::size_t at) {
  return static_cast<Int64>(static_cast<std::uint64_t>(ReadBE32(b, at)) << 32 | ReadBE32(b, at + 4));
}

struct TZifCounts {
  std::uint64_t IsUt, IsStd, Leap, Time, Type, Char;
  std::uint64_t DataSize(std::uint64_t TimeSize) const {
    // Size of the data block behind a header, with TimeSize 4 or 8. For 2 transitions, 2 types and
    // 8 characters at TimeSize 8 it is 16 + 2 + 12 + 8 = 38. Counts of 32 bits cannot overflow
    // this 64-bit sum.
    return Time * TimeSize + Time + Type * 6 + Char + Leap * (TimeSize + 4) + IsStd + IsUt;
  }
};

bool ReadHeader(const std::string& b, std::size_t at, std::uint64_t TimeSize, TZifCounts& c) {
  if (b.size() < at + 44 || b.compare(at, 4, "TZif") != 0) return false;
  // The counts are filled by position, so the fields of TZifCounts must stay in header order.
  c = {ReadBE32(b, at + 20), ReadBE32(b, at + 24), ReadBE32(b, at + 28),
       ReadBE32(b, at + 32), ReadBE32(b, at + 36), ReadBE32(b, at + 40)};
  // At least one type is needed because TZifToRules starts from type 0, and a one-byte index
  // reaches no more than 256. Passing means the whole data block is present, so its tables are
  // read without further length checks.
  return c.Type >= 1 && c.Type <= 256 && b.size() - (at + 44) >= c.DataSize(TimeSize);
}

bool ReadFile(const std::string& Path, std::string& Bytes) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && Bytes.size() <= MaxZoneFileSize;
}

// A name that stays below the zone folder: relative, without ".." parts.
bool IsSafeZonePath(const std::string& Name) {
  if (Name.empty() || Name[0] == '/' || Name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= Name.size()) {
    const std::size_t end = std::min(Name.find('/', start), Name.size());
    if (Name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string AfterZoneInfo(const std::string& Path) {
  // The last match counts: "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris". The 9 is the
  // length of the searched text.
  const std::size_t pos = Path.rfind("zoneinfo/");
  return pos == std::string::npos ? std::string() : Path.substr(pos + 9);
}

}  // namespace

// Returns null for bytes that are not a complete zone file. Otherwise the result holds the base
// rules and, when the table has usable changes, one YearRules entry for each year from FirstEntry
// to LastEntry.
std::shared_ptr<const TZoneRules> TZifToRules(const std::string& Bytes) {
  TZifCounts c{};
  if (!ReadHeader(Bytes, 0, 4, c)) return nullptr;
  std::size_t data = 44;
  std::uint64_t timeSize = 4;
  std::string footer;
  // From version 2 on, a second block repeats the data with 8-byte times, and the footer follows
  // it between two newlines. The first block's counts locate the second header, so second is
  // computed before c is overwritten.
  if (Bytes[4] >= '2') {
    const std::size_t second = 44 + c.DataSize(4);
    if (!ReadHeader(Bytes, second, 8, c)) return nullptr;
    data = second + 44;
    timeSize = 8;
    const std::size_t end = data + c.DataSize(8);
    if (end < Bytes.size() && Bytes[end] == '\n') {
      const std::size_t close = Bytes.find('\n', end + 1);
      if (close != std::string::npos) footer = Bytes.substr(end + 1, close - end - 1);
    }
  }
  const std::size_t idx = data + c.Time * timeSize;
  const std::size_t types = idx + c.Time;
  std::vector<Int64> offsets(c.Type);
  std::vector<bool> isDst(c.Type);
  for (std::size_t k = 0; k < c.Type; ++k) {
    offsets[k] = static_cast<std::int32_t>(ReadBE32(Bytes, types + k * 6));
    isDst[k] = Bytes[types + k * 6 + 4] != 0;
  }

  auto rules = std::make_shared<TZoneRules>();
  // Changes of offset only; a change of name or daylight flag alone moves no clock.
  std::vector<TTransition> changes;
  // Time before the first transition is taken at the offset of type 0.
  Int64 current = offsets[0];
  for (std::size_t k = 0; k < c.Time; ++k) {
    const Int64 at =
        timeSize == 8 ? ReadBE64(Bytes, data + k * 8) : static_cast<std::int32_t>(ReadBE32(Bytes, data + k * 4));
    const unsigned type = static_cast<unsigned char>(Bytes[idx + k]);
    if (type >= c.Type) return nullptr;
    if (offsets[type] != current) changes.push_back({at, current, offsets[type], isDst[type]});
    current = offsets[type];
  }

  // When the footer yields no rules, the last offset of the table becomes a fixed base.
  if (!PosixTimeZoneToRules(footer, rules->TZI)) rules->TZI = FixedOffset(current);

  std::vector<TTransition> inRange;
  for (const TTransition& t : changes) {
    const Integer year = WallYear(t.At, t.Before);
    if (year >= FirstRuleYear && year <= LastRuleYear) inRange.push_back(t);
  }
  if (inRange.empty()) return rules;

  // The table may stop in the middle of a year the footer rules go on with.
  const Integer lastYear = WallYear(inRange.back().At, inRange.back().Before);
  std::vector<TTransition> footerChanges;
  FooterChanges(rules->TZI, lastYear, footerChanges);
  for (TTransition t : footerChanges) {
    // Only changes later than the table's last one and in the same wall year join it. If the table
    // ends with a March change, the footer's November change completes the year; otherwise
    // YearRules would see a single change.
    if (t.At <= inRange.back().At || WallYear(t.At, t.Before) != lastYear) continue;
    t.Before = inRange.back().After;
    if (t.After != t.Before) inRange.push_back(t);
  }

  rules->HasDynamicDST = true;
  rules->FirstEntry = WallYear(inRange.front().At, inRange.front().Before);
  rules->LastEntry = lastYear;
  std::size_t k = 0;
  Int64 offset = inRange.front().Before;
  for (Integer year = rules->FirstEntry; year <= rules->LastEntry; ++year) {
    std::vector<TTransition> ofYear;
    // offset carries over from year to year, so a year between changes gets a fixed entry and the
    // range has no gaps. start is saved before the inner loop moves offset on.
    const Int64 start = offset;
    while (k < inRange.size() && WallYear(inRange[k].At, inRange[k].Before) == year) {
      ofYear.push_back(inRange[k]);
      offset = inRange[k++].After;
    }
    rules->Years[year] = YearRules(year, start, ofYear);
  }
  return rules;
}

TTzDataZoneRulesSource::TTzDataZoneRulesSource(std::string ZoneInfoDir, std::string LocalTimePath,
                                               std::string TimeZonePath)
    : FZoneInfoDir(std::move(ZoneInfoDir)),
      FLocalTimePath(std::move(LocalTimePath)),
      FTimeZonePath(std::move(TimeZonePath)) {}

rtl::String TTzDataZoneRulesSource::CurrentZoneName() {
  // TZ wins over the system files. ":/usr/share/zoneinfo/Asia/Tokyo" loses its colon, then its
  // folder, and becomes "Asia/Tokyo"; an absolute path without such a folder stays whole, and
  // ZoneRules uses it as a path.
  const char* tz = std::getenv("TZ");
  std::string name = tz != nullptr ? tz : "";
  if (!name.empty() && name[0] == ':') name.erase(0, 1);
  if (!name.empty() && name[0] == '/') {
    const std::string below = AfterZoneInfo(name);
    if (!below.empty()) name = below;
  }
  if (!name.empty()) return rtl::Trim(rtl::Utf8ToString(name));
  return SystemZoneName();
}

TTzDataZoneRulesSource::TFileIdentity TTzDataZoneRulesSource::Identity(const std::string& Path, bool FollowLink) {
  // With FollowLink false the link itself is examined, so pointing it elsewhere shows up as a
  // change. A failed call gives the default identity.
  struct stat st {};
  if ((FollowLink ? ::stat(Path.c_str(), &st) : ::lstat(Path.c_str(), &st)) != 0) return {};
  return {static_cast<Int64>(st.st_dev), static_cast<Int64>(st.st_ino), static_cast<Int64>(st.st_size),
          static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, S_ISREG(st.st_mode)};
}

// A due check is the only thing that touches the files; between checks the name and the
// rules come from memory.
namespace {
bool CheckDue(bool Known, rtl::UInt64 CheckedAt, rtl::UInt64 Now) {
  return !Known || Now - CheckedAt >= TTzDataZoneRulesSource::RecheckMs;
}
}  // namespace

rtl::String TTzDataZoneRulesSource::SystemZoneName() {
  const rtl::UInt64 now = rtl::CurrentClock().MonotonicMs();
  {
    std::lock_guard<std::mutex> guard(FLock);
    if (!CheckDue(FHaveSystemName, FSystemNameCheckedAt, now)) return FSystemName;
  }
  // The identities are taken before the contents are read, so a file changed in between differs
  // from the stored identity at the next check and is read again.
  const TFileIdentity link = Identity(FLocalTimePath, false);
  const TFileIdentity file = Identity(FTimeZonePath, true);
  std::lock_guard<std::mutex> guard(FLock);
  FSystemNameCheckedAt = now;
  if (FHaveSystemName && link == FLocalTimeLink && file == FTimeZoneFile) return FSystemName;
  rtl::String name;
  std::string text;
  if (file.MTime >= 0 && ReadFile(FTimeZonePath, text))
    name = rtl::Trim(rtl::Utf8ToString(text.substr(0, text.find('\n'))));
  if (name.empty() && link.MTime >= 0) {
    std::vector<char> target(4096);
    // readlink adds no ending zero and cuts long targets silently, so a completely filled buffer
    // is taken as cut and ignored.
    const ssize_t length = ::readlink(FLocalTimePath.c_str(), target.data(), target.size());
    if (length > 0 && static_cast<std::size_t>(length) < target.size())
      name = rtl::Trim(rtl::Utf8ToString(AfterZoneInfo(std::string(target.data(), static_cast<std::size_t>(length)))));
  }
  // An empty name is remembered too and stands until one of the identities changes.
  FHaveSystemName = true;
  FLocalTimeLink = link;
  FTimeZoneFile = file;
  FSystemName = name;
  return name;
}

std::shared_ptr<const TZoneRules> TTzDataZoneRulesSource::ZoneRules(const rtl::String& Name) {
  const rtl::UInt64 now = rtl::CurrentClock().MonotonicMs();
  {
    std::lock_guard<std::mutex> guard(FLock);
    const auto it = FZones.find(Name);
    if (it != FZones.end() && !CheckDue(true, it->second.CheckedAt, now)) return it->second.Rules;
  }
  const std::string name = rtl::StringToUtf8(Name);
  if (name.empty()) return nullptr;
  std::string path;
  if (name[0] == '/')
    path = name;
  else if (IsSafeZonePath(name))
    path = FZoneInfoDir + "/" + name;
  const TFileIdentity file = path.empty() ? TFileIdentity{} : Identity(path, true);
  {
    std::lock_guard<std::mutex> guard(FLock);
    const auto it = FZones.find(Name);
    // With the same identity the parsed rules still hold, and just the check time moves. The
    // remembered answer may be null, so an unknown name is not worked out again at each check.
    if (it != FZones.end() && it->second.File == file) {
      it->second.CheckedAt = now;
      return it->second.Rules;
    }
  }
  // Reading happens outside the lock, so lookups of other zones need not wait. Two threads may
  // read the same zone at once; the entry stored last stays.
  std::shared_ptr<const TZoneRules> rules = ReadZone(name, path, file);
  std::lock_guard<std::mutex> guard(FLock);
  FZones[Name] = TCachedZone{file, now, rules};
  return rules;
}

std::shared_ptr<const TZoneRules> TTzDataZoneRulesSource::ReadZone(const std::string& Name, const std::string& Path,
                                                                   const TFileIdentity& File) {
  // A folder such as "Europe" is not a regular file and is not opened. If no file gives rules, the
  // name itself is tried as a POSIX rule text such as "CET-1CEST,M3.5.0,M10.5.0/3".
  if (File.Regular) {
    std::string bytes;
    if (ReadFile(Path, bytes))
      if (std::shared_ptr<const TZoneRules> rules = TZifToRules(bytes)) return rules;
  }
  TTimeZoneInformation tzi;
  if (!PosixTimeZoneToRules(Name, tzi)) return nullptr;
  auto rules = std::make_shared<TZoneRules>();
  rules->TZI = tzi;
  return rules;
}

}  // namespace json
