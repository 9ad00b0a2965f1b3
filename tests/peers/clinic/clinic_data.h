#pragma once
// The data set the clinic service double answers from: clinics, specialities, department
// trees per clinic and doctors with a room and a weekly pattern of periods and absences.
// The sample is the one the application's scenarios are written against; a data set can
// also be read from (and written to) a JSON file, for the demo and for edited copies.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace peers {

// One working period of a weekday, local times "hh:mm" or "hh:mm:ss".
struct ClinicPeriod {
  std::string Begin;
  std::string End;
  bool operator==(const ClinicPeriod&) const = default;
};

struct ClinicDoctor {
  int WorkerId = 0;
  int ClinicId = 0;
  int DepartmentId = 0;
  int SpecialityId = 0;
  std::string SpecialityName;
  std::string DoctorFio;
  std::string WorkerName;
  int Status = 0;  // 0 = active; others never reach the schedule
  std::string Room;
  // The schedule sends this doctor's "id" as a JSON string instead of a number.
  bool IdAsText = false;
  // ISO weekday (1 = Monday ... 7 = Sunday) -> periods in the order they are sent.
  std::map<int, std::vector<ClinicPeriod>> Periods;
  // ISO weekday -> reason of the absence on that weekday.
  std::map<int, std::string> Absences;
};

struct ClinicDataSet {
  nlohmann::json Clinics = nlohmann::json::array();       // the Clinics.All result as sent
  nlohmann::json Specialities = nlohmann::json::array();  // the Specialities.All result as sent
  std::map<int, nlohmann::json> Departments;              // clinic id -> Departments.ByClinic result
  std::vector<ClinicDoctor> Doctors;                      // in the order they are sent

  // The sample set: two clinics, nine specialities, nine doctors in clinic 1, two in clinic 2.
  static ClinicDataSet Sample();
  // Reads the file form written by ToJson; throws std::runtime_error naming what is wrong.
  static ClinicDataSet FromJson(const nlohmann::json& Value);
  static ClinicDataSet LoadFile(const std::string& FileName);
  nlohmann::json ToJson() const;

  // The doctor with that id, nullptr when none.
  ClinicDoctor* FindDoctor(int WorkerId);
};

}  // namespace peers
