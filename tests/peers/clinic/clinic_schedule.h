#pragma once
// The double's schedule rules: which doctors a "schedule" call returns and the periods and
// absences their weekly patterns give for each date of the asked range.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/peers/clinic/clinic_data.h"

namespace peers {

// A request time "YYYY-MM-DDThh:mm:ss" with "Z", "+hh:mm", "-hh:mm" or no zone suffix.
struct ClinicTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  std::string Zone;  // the suffix as written: "Z", "+03:00" or ""
};

// The time when Text has exactly that form and a real date and time; nullopt otherwise.
std::optional<ClinicTime> ParseClinicTime(const std::string& Text);

struct ClinicScheduleQuery {
  int ClinicId = 0;
  // Absent filters let everyone through; an empty one lets nobody through.
  std::optional<std::vector<int>> DepartmentIds;
  std::optional<std::vector<int>> SpecialityIds;
  std::optional<std::vector<int>> WorkerIds;
  ClinicTime Begin;
  ClinicTime End;
};

// The "schedule" result: active doctors of the clinic passing every filter, with their
// periods and absences for each date from Begin's date to End's date inclusive; every
// time carries Begin's zone suffix, so local times stay as written.
nlohmann::json BuildSchedule(const ClinicDataSet& Data, const ClinicScheduleQuery& Query);

}  // namespace peers
