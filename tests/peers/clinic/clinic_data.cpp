/*
 * Builds the clinic service double's data set, either from fixed sample data or from JSON, and
 * writes it back as JSON. LoadFile reads and parses a file and hands the value to FromJson, which
 * checks each doctor through DoctorFromJson and reports bad input as std::runtime_error. Clinics,
 * specialities and department trees stay JSON values, while doctors become structures with periods
 * and absences keyed by weekday, 1 for Monday to 7 for Sunday. ToJson writes the layout that
 * FromJson reads, so a data set can be saved and loaded again.
 */
#include "tests/peers/clinic/clinic_data.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace peers {

namespace {

using nlohmann::json;

const std::vector<int> kWeekdays = {1, 2, 3, 4, 5};

// Fills in the identifying fields only. Status, IdAsText, periods and absences keep the
// structure's defaults, and the sample sets them afterwards where it needs them.
ClinicDoctor Doctor(int Id, int Clinic, int Department, int Speciality, const char* SpecialityName, const char* Fio,
                    const char* Name, const char* Room) {
  ClinicDoctor d;
  d.WorkerId = Id;
  d.ClinicId = Clinic;
  d.DepartmentId = Department;
  d.SpecialityId = Speciality;
  d.SpecialityName = SpecialityName;
  d.DoctorFio = Fio;
  d.WorkerName = Name;
  d.Room = Room;
  return d;
}

// Appends and never replaces, so a second call for the same day adds a second period after the
// first. The times are not checked here, unlike those read from JSON.
void Work(ClinicDoctor& Doctor, const std::vector<int>& Days, const char* Begin, const char* End) {
  for (int day : Days) Doctor.Periods[day].push_back({Begin, End});
}

// "hh:mm" or "hh:mm:ss" with a valid time of day.
bool IsTimeOfDay(const std::string& Text) {
  // Reads two characters without a bounds check, so it may only be called once the length is known
  // to be 5 or 8.
  auto digits = [&](std::size_t At) {
    return Text[At] >= '0' && Text[At] <= '9' && Text[At + 1] >= '0' && Text[At + 1] <= '9';
  };
  if (Text.size() != 5 && Text.size() != 8) return false;
  if (!digits(0) || Text[2] != ':' || !digits(3)) return false;
  if (Text.size() == 8 && (Text[5] != ':' || !digits(6))) return false;
  const int hour = (Text[0] - '0') * 10 + (Text[1] - '0');
  const int minute = (Text[3] - '0') * 10 + (Text[4] - '0');
  const int second = Text.size() == 8 ? (Text[6] - '0') * 10 + (Text[7] - '0') : 0;
  // The ranges are checked after the format, so "24:00" and "08:60" are refused although their
  // shape is right, and "23:59:59" is the latest time accepted.
  return hour < 24 && minute < 60 && second < 60;
}

int Weekday(const std::string& Key) {
  // Exactly one character is allowed, so "0", "8" and "01" are refused, as is an empty key.
  if (Key.size() != 1 || Key[0] < '1' || Key[0] > '7')
    throw std::runtime_error("weekday \"" + Key + "\" is not 1 (Monday) ... 7 (Sunday)");
  return Key[0] - '0';
}

// std::stoi stops at the first character that is not part of a number, so the count of used
// characters is compared with the length: "12a" uses 2 of 3 and is refused.
int ClinicKey(const std::string& Key) {
  std::size_t used = 0;
  int id = 0;
  try {
    id = std::stoi(Key, &used);
  } catch (const std::exception&) {
    // Marks the failure for the check below, so text without a number and a number too large for
    // int end in the same message as trailing characters.
    used = 0;
  }
  if (used == 0 || used != Key.size()) throw std::runtime_error("clinic key \"" + Key + "\" is not a number");
  return id;
}

// The four ids are required: at() throws when one is missing, and FromJson turns that into its own
// error. The other fields fall back to empty text, 0 or false, and a doctor without periods or
// absences is valid.
ClinicDoctor DoctorFromJson(const json& Value) {
  if (!Value.is_object()) throw std::runtime_error("a doctor is not an object");
  ClinicDoctor d;
  d.WorkerId = Value.at("workerId").get<int>();
  d.ClinicId = Value.at("clinicId").get<int>();
  d.DepartmentId = Value.at("departmentId").get<int>();
  d.SpecialityId = Value.at("specialityId").get<int>();
  d.SpecialityName = Value.value("specialityName", "");
  d.DoctorFio = Value.value("doctorFio", "");
  d.WorkerName = Value.value("workerName", "");
  d.Status = Value.value("status", 0);
  d.Room = Value.value("room", "");
  d.IdAsText = Value.value("idAsText", false);
  if (Value.contains("periods"))
    for (const auto& [key, list] : Value.at("periods").items())
      for (const auto& period : list) {
        // Both ends must be present as text. The message below names the doctor and the period, so
        // the faulty entry can be found in a long file.
        ClinicPeriod p{period.at("begin").get<std::string>(), period.at("end").get<std::string>()};
        if (!IsTimeOfDay(p.Begin) || !IsTimeOfDay(p.End))
          throw std::runtime_error("doctor " + std::to_string(d.WorkerId) + ": period " + p.Begin + "-" + p.End +
                                   " is not hh:mm[:ss]");
        // Periods keep the order of the input and are not sorted by time.
        d.Periods[Weekday(key)].push_back(p);
      }
  if (Value.contains("absences"))
    for (const auto& [key, reason] : Value.at("absences").items()) d.Absences[Weekday(key)] = reason.get<std::string>();
  return d;
}

}  // namespace

// Each doctor covers a different situation for the client: split or unsorted periods, a weekend
// day, no schedule, absences, an id sent as text, a non-zero status. Doctor() returns a fresh
// value each time, so reusing d carries no periods over, and push_back stores a copy.
ClinicDataSet ClinicDataSet::Sample() {
  ClinicDataSet s;
  s.Clinics = json::array({{{"clinicId", 1}, {"clinicName", "ГБУЗ «Городская поликлиника № 3»"}},
                           {{"clinicId", 2}, {"clinicName", "ГБУЗ «Детская городская поликлиника № 1»"}}});
  const char* specialities[] = {"Терапевт",  "Хирург",
                                "Невролог",  "Офтальмолог",
                                "Кардиолог", "Оториноларинголог",
                                "Врач УЗИ",  "Травматолог-ортопед",
                                "Педиатр"};
  // The id is the position plus one, so "Терапевт" is 1 and "Педиатр" is 9. The doctors below
  // refer to these ids and repeat the names, so reordering the list means changing them too; the
  // loop bound has to match its length.
  for (int i = 0; i < 9; ++i) s.Specialities.push_back({{"specialityId", i + 1}, {"specialityName", specialities[i]}});
  // The tree holds the shapes a client must cope with: departments without "childs", one with an
  // empty list, and a branch three levels deep, 30 to 31 to 32.
  s.Departments[1] = json::parse(R"([
    {"departmentId":10,"departmentName":"Терапевтическое отделение","childs":[
      {"departmentId":11,"departmentName":"Участковая служба"},
      {"departmentId":12,"departmentName":"Дневной стационар","childs":[]}]},
    {"departmentId":20,"departmentName":"Хирургическое отделение","childs":[
      {"departmentId":21,"departmentName":"Травматологический пункт"}]},
    {"departmentId":30,"departmentName":"Консультативно-диагностическое отделение","childs":[
      {"departmentId":31,"departmentName":"Ультразвуковая диагностика","childs":[
        {"departmentId":32,"departmentName":"Кабинет УЗИ сосудов"}]}]}])");
  s.Departments[2] = json::parse(R"([{"departmentId":40,"departmentName":"Педиатрическое отделение"}])");

  // This doctor and the next share a department and swap shifts: 101 has mornings on days 1, 3 and
  // 5 and afternoons on 2 and 4, and 102 the reverse, plus a Saturday.
  ClinicDoctor d = Doctor(101, 1, 11, 1, "Терапевт", "Иванова Мария Петровна", "Иванова М.П.", "101");
  Work(d, {1, 3, 5}, "08:00", "14:00");
  Work(d, {2, 4}, "14:00", "20:00");
  s.Doctors.push_back(d);

  d = Doctor(102, 1, 11, 1, "Терапевт", "Алексеев Дмитрий Сергеевич", "Алексеев Д.С.", "103");
  Work(d, {1, 3, 5}, "14:00", "20:00");
  Work(d, {2, 4}, "08:00", "14:00");
  Work(d, {6}, "09:00", "13:00");
  s.Doctors.push_back(d);

  // The later period first: the client must not rely on the service's order.
  d = Doctor(103, 1, 21, 8, "Травматолог-ортопед", "Соколов Андрей Викторович", "Соколов А.В.", "12");
  Work(d, kWeekdays, "13:00", "17:00");
  Work(d, kWeekdays, "08:00", "12:00");
  Work(d, {7}, "09:00", "15:00");
  s.Doctors.push_back(d);

  // Neither periods nor absences: a doctor for whom there is no schedule to show.
  s.Doctors.push_back(Doctor(104, 1, 20, 2, "Хирург", "Кузнецов Игорь Николаевич", "Кузнецов И.Н.", "210"));

  d = Doctor(105, 1, 10, 3, "Невролог", "Смирнова Елена Александровна", "Смирнова Е.А.", "305");
  d.IdAsText = true;
  // Day 4 is left out of the working days because the next line gives it an absence, so that day
  // has a reason and no hours.
  Work(d, {1, 2, 3, 5}, "09:00", "15:00");
  d.Absences[4] = "Курсы повышения квалификации";
  s.Doctors.push_back(d);

  d = Doctor(106, 1, 30, 4, "Офтальмолог", "Попова Ольга Игоревна", "Попова О.И.", "307");
  // Absent on all five weekdays and without a single period, so the week consists of reasons only.
  for (int day : kWeekdays) d.Absences[day] = "Отпуск";
  s.Doctors.push_back(d);

  d = Doctor(107, 1, 10, 5, "Кардиолог", "Васильев Павел Андреевич", "Васильев П.А.", "214");
  Work(d, kWeekdays, "07:30", "13:30");
  s.Doctors.push_back(d);

  d = Doctor(108, 1, 31, 7, "Врач УЗИ", "Морозова Татьяна Юрьевна", "Морозова Т.Ю.", "УЗИ-2");
  Work(d, kWeekdays, "08:00", "20:00");
  s.Doctors.push_back(d);

  d = Doctor(109, 1, 30, 6, "Оториноларинголог", "Новиков Сергей Олегович", "Новиков С.О.", "309");
  // The only sample doctor with a status other than the default; no periods are given either.
  d.Status = 1;
  s.Doctors.push_back(d);

  // The two doctors of clinic 2 divide the day at 13:00. They let a test see that one clinic's
  // answer does not include the other's doctors.
  d = Doctor(201, 2, 40, 9, "Педиатр", "Лебедева Анна Викторовна", "Лебедева А.В.", "5");
  Work(d, kWeekdays, "08:00", "13:00");
  s.Doctors.push_back(d);

  d = Doctor(202, 2, 40, 9, "Педиатр", "Козлов Михаил Юрьевич", "Козлов М.Ю.", "7");
  Work(d, kWeekdays, "13:00", "18:00");
  s.Doctors.push_back(d);
  return s;
}

// Checks the outer structure and leaves the entries of clinics, specialities and department trees
// as they come. Any section may be missing and is then empty. The result is returned only when
// everything was read, so a caller never gets a partly filled set.
ClinicDataSet ClinicDataSet::FromJson(const json& Value) {
  if (!Value.is_object()) throw std::runtime_error("the data set is not a JSON object");
  ClinicDataSet s;
  try {
    s.Clinics = Value.value("clinics", json::array());
    s.Specialities = Value.value("specialities", json::array());
    // value() supplies the empty array only when the key is missing; a key with a value of another
    // kind gets this far and is refused here.
    if (!s.Clinics.is_array() || !s.Specialities.is_array())
      throw std::runtime_error("\"clinics\" and \"specialities\" must be arrays");
    if (Value.contains("departments"))
      for (const auto& [key, tree] : Value.at("departments").items()) {
        if (!tree.is_array()) throw std::runtime_error("departments of clinic " + key + " are not an array");
        s.Departments[ClinicKey(key)] = tree;
      }
    if (Value.contains("doctors"))
      for (const auto& doctor : Value.at("doctors")) s.Doctors.push_back(DoctorFromJson(doctor));
  } catch (const json::exception& e) {
    // Turns the JSON library's errors, such as a missing id or a wrong type, into the one
    // exception type callers have to catch. The runtime_errors thrown above are no json::exception
    // and pass through with their own text.
    throw std::runtime_error(std::string("bad data set: ") + e.what());
  }
  return s;
}

ClinicDataSet ClinicDataSet::LoadFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + FileName);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions switched off, parse returns a discarded value for bad JSON, so the error below
  // can name the file.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) throw std::runtime_error(FileName + " is not JSON");
  return FromJson(value);
}

json ClinicDataSet::ToJson() const {
  json departments = json::object();
  // JSON object keys are text, so the clinic number is written as a string; ClinicKey turns it
  // back when loading.
  for (const auto& [clinic, tree] : Departments) departments[std::to_string(clinic)] = tree;
  json doctors = json::array();
  for (const ClinicDoctor& d : Doctors) {
    // Created as an object up front, so a doctor without periods is written with {} and not null.
    // A day's list needs no such step, as push_back turns the new null entry into an array.
    json periods = json::object();
    for (const auto& [day, list] : d.Periods)
      for (const ClinicPeriod& p : list) periods[std::to_string(day)].push_back({{"begin", p.Begin}, {"end", p.End}});
    json absences = json::object();
    for (const auto& [day, reason] : d.Absences) absences[std::to_string(day)] = reason;
    doctors.push_back({{"workerId", d.WorkerId},
                       {"clinicId", d.ClinicId},
                       {"departmentId", d.DepartmentId},
                       {"specialityId", d.SpecialityId},
                       {"specialityName", d.SpecialityName},
                       {"doctorFio", d.DoctorFio},
                       {"workerName", d.WorkerName},
                       {"status", d.Status},
                       {"room", d.Room},
                       {"idAsText", d.IdAsText},
                       {"periods", periods},
                       {"absences", absences}});
  }
  return {{"clinics", Clinics}, {"specialities", Specialities}, {"departments", departments}, {"doctors", doctors}};
}

// Returns a pointer to the stored doctor, so a change made through it changes the data set itself.
// The first match wins if an id occurs twice, and an unknown id gives null, which the caller must
// check.
ClinicDoctor* ClinicDataSet::FindDoctor(int WorkerId) {
  for (ClinicDoctor& d : Doctors)
    if (d.WorkerId == WorkerId) return &d;
  return nullptr;
}

}  // namespace peers
