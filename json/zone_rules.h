#pragma once
// Where the time-zone rules come from. The conversions read, for every call, one data set:
// the current zone's name, and per zone its base rules, optional rules for single years
// with the first and last such year, and an "obsolete" flag. On Linux that data comes from
// tzdata (TZif files and their POSIX footers); tests install a fake source with
// hand-written rules.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/rtl/types.h"

namespace json {

// The rules of one zone for one year. UTC = local + Bias + the period's bias (minutes).
// A transition date with wYear 0 is weekday wDayOfWeek of the wDay-th week of wMonth (5 =
// the last); with wYear not 0 it is the fixed day wDay of wMonth: of every year while wYear
// is below 1601 (POSIX "Jn"/"n" rules use 1), of that very year from 1601 on (the rules of
// single years read from the transition table, which must hold across New Year too). wHour
// is read as a signed 16-bit value, since POSIX rules may name hours before 0 or after 23.
// DaylightDate.wMonth 0 means the zone keeps no daylight time.
struct TTimeZoneInformation {
  rtl::Integer Bias = 0;
  rtl::TSystemTime StandardDate{};
  rtl::Integer StandardBias = 0;
  rtl::TSystemTime DaylightDate{};
  rtl::Integer DaylightBias = 0;
};

// Everything known about one zone.
struct TZoneRules {
  TTimeZoneInformation TZI;
  // Rules for single years, looked up between FirstEntry and LastEntry; a year without
  // its own entry takes the nearest earlier one.
  bool HasDynamicDST = false;
  rtl::Integer FirstEntry = 0;
  rtl::Integer LastEntry = 0;
  std::map<rtl::Integer, TTimeZoneInformation> Years;
  // Daylight time no longer applies to the zone.
  bool IsObsolete = false;
};

class ZoneRulesSource {
 public:
  virtual ~ZoneRulesSource() = default;
  // The machine's zone, '' when it cannot be told.
  virtual rtl::String CurrentZoneName() = 0;
  // The zone of that name; nullptr when there is no such zone.
  virtual std::shared_ptr<const TZoneRules> ZoneRules(const rtl::String& Name) = 0;
};

// The installed source; the tzdata source when none was installed.
std::shared_ptr<ZoneRulesSource> GetZoneRulesSource();
// Installs a source for the whole process; nullptr goes back to tzdata. Returns the one
// installed before, so a test can put it back.
std::shared_ptr<ZoneRulesSource> SetZoneRulesSource(std::shared_ptr<ZoneRulesSource> Source);
// Drops the installed source (library shutdown).
void ResetZoneRulesSource();

// Reads a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3") into base rules: Bias is the
// standard offset in minutes with its sign as written, DaylightBias the daylight offset
// minus the standard one (-60 when the daylight offset is left out), "Mm.w.d/time" rules
// become the week form and "Jn"/"n" the fixed-date form. False for text that is not one.
bool PosixTimeZoneToRules(const std::string& Text, TTimeZoneInformation& TZI);

// The system's tzdata. Zone names are paths below ZoneInfoDir; a name that is no zone file
// but a POSIX TZ string ("MSK-3") is read as one. Each zone is read once per process and
// read again only when its file's identity (device, inode, size, modification time)
// changes; the files are looked at no more than once per RecheckMs of the process clock,
// so a conversion touches no file at all.
class TTzDataZoneRulesSource : public ZoneRulesSource {
 public:
  static constexpr rtl::UInt64 RecheckMs = 60000;

  explicit TTzDataZoneRulesSource(std::string ZoneInfoDir = "/usr/share/zoneinfo",
                                  std::string LocalTimePath = "/etc/localtime",
                                  std::string TimeZonePath = "/etc/timezone");
  // TZ (a leading ':' stripped), else the first line of the time-zone file, else the
  // target of the local-time link after ".../zoneinfo/", else ''.
  rtl::String CurrentZoneName() override;
  std::shared_ptr<const TZoneRules> ZoneRules(const rtl::String& Name) override;

 private:
  // What tells one file from another, or from its own earlier contents; all -1 when
  // there is no such file.
  struct TFileIdentity {
    rtl::Int64 Device = -1, Inode = -1, Size = -1, MTime = -1;
    bool Regular = false;
    bool operator==(const TFileIdentity&) const = default;
  };
  struct TCachedZone {
    TFileIdentity File;
    rtl::UInt64 CheckedAt = 0;
    std::shared_ptr<const TZoneRules> Rules;
  };
  static TFileIdentity Identity(const std::string& Path, bool FollowLink);
  rtl::String SystemZoneName();
  std::shared_ptr<const TZoneRules> ReadZone(const std::string& Name, const std::string& Path,
                                             const TFileIdentity& File);

  std::string FZoneInfoDir;
  std::string FLocalTimePath;
  std::string FTimeZonePath;
  std::mutex FLock;
  bool FHaveSystemName = false;
  rtl::UInt64 FSystemNameCheckedAt = 0;
  TFileIdentity FLocalTimeLink;
  TFileIdentity FTimeZoneFile;
  rtl::String FSystemName;
  std::map<rtl::String, TCachedZone> FZones;
};

// Reads a TZif file image (version 1 to 4) into rules; nullptr when it is not one.
std::shared_ptr<const TZoneRules> TZifToRules(const std::string& Bytes);

// Rules written by hand, for tests.
class TFakeZoneRulesSource : public ZoneRulesSource {
 public:
  rtl::String CurrentZoneName() override;
  std::shared_ptr<const TZoneRules> ZoneRules(const rtl::String& Name) override;

  void SetCurrentZoneName(const rtl::String& Name);
  void AddZone(const rtl::String& Name, const TZoneRules& Rules);

 private:
  std::mutex FLock;
  rtl::String FCurrentZoneName;
  std::map<rtl::String, std::shared_ptr<const TZoneRules>> FZones;
};

}  // namespace json
