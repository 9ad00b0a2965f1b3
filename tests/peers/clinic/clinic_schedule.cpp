/*
 * Parses request times and spreads the doctors' weekly patterns over real dates. BuildSchedule
 * turns the two end dates into day numbers, walks that range for each doctor who passes the
 * filters, and turns each number back into a date and a weekday, so month and year ends need no
 * care in the loop. It does not check the dates it is given: Begin and End must hold real ones,
 * such as ParseClinicTime returns.
 */
#include "tests/peers/clinic/clinic_schedule.h"

#include <algorithm>
#include <cstdio>

namespace peers {

namespace {

using nlohmann::json;

// A range longer than this is cut: the application asks for a day or a week.
constexpr long kMaxDays = 400;

// Does no length check: the caller must know that At + Count lies within Text. Value is
// overwritten even when the answer is false.
bool Digits(const std::string& Text, std::size_t At, std::size_t Count, int& Value) {
  Value = 0;
  for (std::size_t i = At; i < At + Count; ++i) {
    if (Text[i] < '0' || Text[i] > '9') return false;
    Value = Value * 10 + (Text[i] - '0');
  }
  return true;
}

bool LeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && LeapYear(Year) ? 29 : days[Month - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int Year, int Month, int Day) {
  // Years run from March here, which puts the leap day last. 2024-02-29 becomes year 2023 with
  // month index 11, and doy is 337 + 28 = 365.
  Year -= Month <= 2;
  // Integer division cuts toward zero, so negative years are shifted first to land in the era
  // below.
  const long era = (Year >= 0 ? Year : Year - 399) / 400;
  const long yoe = Year - era * 400;
  const long doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 is the day count from 0000-03-01 to
  // 1970-01-01, which therefore gives 0.
  return era * 146097 + doe - 719468;
}

ClinicTime CivilFromDays(long Days, const std::string& Zone) {
  Days += 719468;
  const long era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const long doe = Days - era * 146097;
  // Takes the leap days out before dividing. For the last day of an era, 146096, a plain division
  // by 365 would give year 400; with the corrections it is 399.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  ClinicTime t;
  t.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.Year = static_cast<int>(yoe + era * 400 + (t.Month <= 2));
  t.Zone = Zone;
  return t;
}

// 1 = Monday ... 7 = Sunday; 1970-01-01 was a Thursday.
int IsoWeekday(long Days) { return static_cast<int>(((Days % 7) + 7 + 3) % 7) + 1; }

std::string DateText(const ClinicTime& Date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", Date.Year, Date.Month, Date.Day);
  return text;
}

// One fixed form for every period: "YYYY-MM-DDThh:mm:ss" and the request's zone suffix.
std::string PeriodTime(const ClinicTime& Date, const std::string& TimeOfDay) {
  return DateText(Date) + "T" + (TimeOfDay.size() == 5 ? TimeOfDay + ":00" : TimeOfDay) + Date.Zone;
}

bool Passes(const std::optional<std::vector<int>>& Filter, int Value) {
  return !Filter || std::find(Filter->begin(), Filter->end(), Value) != Filter->end();
}

}  // namespace

std::optional<ClinicTime> ParseClinicTime(const std::string& Text) {
  // The part up to the seconds is 19 characters long, so the fixed positions read below all exist.
  if (Text.size() < 19) return std::nullopt;
  ClinicTime t;
  int hour = 0, minute = 0, second = 0;
  if (!Digits(Text, 0, 4, t.Year) || Text[4] != '-' || !Digits(Text, 5, 2, t.Month) || Text[7] != '-' ||
      !Digits(Text, 8, 2, t.Day) || Text[10] != 'T' || !Digits(Text, 11, 2, hour) || Text[13] != ':' ||
      !Digits(Text, 14, 2, minute) || Text[16] != ':' || !Digits(Text, 17, 2, second))
    return std::nullopt;
  // The month is tested before DaysInMonth is called, because that function uses Month - 1 as a
  // table index.
  if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  t.Zone = Text.substr(19);
  if (t.Zone.empty() || t.Zone == "Z") return t;
  int zoneHour = 0, zoneMinute = 0;
  if (t.Zone.size() != 6 || (t.Zone[0] != '+' && t.Zone[0] != '-') || !Digits(t.Zone, 1, 2, zoneHour) ||
      t.Zone[3] != ':' || !Digits(t.Zone, 4, 2, zoneMinute) || zoneHour > 23 || zoneMinute > 59)
    return std::nullopt;
  return t;
}

json BuildSchedule(const ClinicDataSet& Data, const ClinicScheduleQuery& Query) {
  json workers = json::array();
  json workTimes = json::object();
  json holidays = json::object();
  const long first = DaysFromCivil(Query.Begin.Year, Query.Begin.Month, Query.Begin.Day);
  // The loop below includes its last day, so a cut range still covers 401 dates. An End before
  // Begin gives no dates, but the doctors are still listed.
  const long last = std::min(DaysFromCivil(Query.End.Year, Query.End.Month, Query.End.Day), first + kMaxDays);
  for (const ClinicDoctor& d : Data.Doctors) {
    if (d.ClinicId != Query.ClinicId || d.Status != 0) continue;
    if (!Passes(Query.DepartmentIds, d.DepartmentId) || !Passes(Query.SpecialityIds, d.SpecialityId) ||
        !Passes(Query.WorkerIds, d.WorkerId))
      continue;
    // JSON object keys are text, so the two maps use this form even for a doctor whose own id is
    // sent as a number.
    const std::string key = std::to_string(d.WorkerId);
    workers.push_back({{"id", d.IdAsText ? json(key) : json(d.WorkerId)},
                       {"workerName", d.WorkerName},
                       {"specialityName", d.SpecialityName},
                       {"room", d.Room},
                       {"fio", d.DoctorFio}});
    json periods = json::array();
    json absences = json::array();
    for (long day = first; day <= last; ++day) {
      const ClinicTime date = CivilFromDays(day, Query.Begin.Zone);
      const int weekday = IsoWeekday(day);
      if (auto found = d.Periods.find(weekday); found != d.Periods.end())
        for (const ClinicPeriod& p : found->second)
          periods.push_back({{"beginTime", PeriodTime(date, p.Begin)}, {"endTime", PeriodTime(date, p.End)}});
      if (auto found = d.Absences.find(weekday); found != d.Absences.end())
        absences.push_back({{"date", DateText(date)}, {"reason", found->second}});
    }
    // A doctor without periods in the range gets no key at all rather than an empty array;
    // absences work the same way.
    if (!periods.empty()) workTimes[key] = periods;
    if (!absences.empty()) holidays[key] = absences;
  }
  return {{"workers", workers}, {"workerWorkTimes", workTimes}, {"workerHolidays", holidays}};
}

}  // namespace peers
