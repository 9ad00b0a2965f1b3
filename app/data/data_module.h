#pragma once
// The application's data module: the reference lists the options window offers (clinics,
// the configured clinic's departments as a flattened tree, specialities, the clinic's
// doctors) and the timetable the viewer shows, all loaded from the clinic service.

#include <functional>

#include "app/data/clinic_lists.h"
#include "app/data/schedule_records.h"
#include "app/data/timetable.h"
#include "app/data/worker.h"
#include "json/value_fwd.h"
#include "logging/logger.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace app {

class TfrmDM : public rtl::TComponent {
  RTL_CLASS(TfrmDM, rtl::TComponent)

 public:
  // Receives an error raised by the creation handler; the application connects its default
  // exception handler (a message box). Creation then goes on with the lists loaded so far.
  using TCreateExceptionHandler = std::function<void(rtl::TObject* Sender, const rtl::Exception& E)>;
  // Without a handler the error passes out of creation, as it does from any constructor.
  static void SetCreateExceptionHandler(TCreateExceptionHandler Handler);
  // Told after every timetable load that succeeded (start-up connects the error box,
  // which closes a box that reported a failed load: its error no longer holds).
  using TLoadedHandler = std::function<void()>;
  static void SetLoadedHandler(TLoadedHandler Handler);

  explicit TfrmDM(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  // Runs DataModuleCreate; an error of it goes to the creation exception handler.
  void Construct() override;
  void Destroy() override;

  // Creates the five lists, then loads clinics, departments, specialities, doctors and the
  // timetable in this order; the first failing call ends it (the later lists stay empty).
  void DataModuleCreate(rtl::TObject* Sender);
  // Frees the five lists with what they own.
  void DataModuleDestroy(rtl::TObject* Sender);

  // Each reloads one list from the service; an answer that is not an array leaves the list
  // (and, for departments and doctors, the clinic it was loaded for) unchanged.
  void LoadClinics();
  void LoadDepartments();
  void LoadSpecialities();
  void LoadWorkers();
  // The same for a clinic other than the configured one (the options window offers the
  // lists of the clinic being chosen).
  void LoadDepartments(rtl::Integer ClinicId);
  void LoadWorkers(rtl::Integer ClinicId);
  // Reloads the timetable for today (day mode) or today and the six days after it (week
  // mode). Reference lists still empty are loaded again first, so a display that started
  // before the service was reachable can still be configured; their errors are logged and
  // do not stop the timetable. A failing schedule call raises and keeps the old records.
  void LoadSchedule();

  // Appends to List the lines of the "departments" array: each department's path (its
  // ancestors' names and its own, joined by "/") with its id, in pre-order.
  static void AddDepartments(rtl::TStrings* List, const json::IJsonObject& Departments, const rtl::String& Prefix);

  // Fills List with "speciality full name" lines, each with the doctor's id, of the
  // doctors with status 0 that pass the filters: comma-separated department and speciality
  // ids; an empty text filters nothing, a text of blanks only lets nobody pass.
  void GetWorkers(const rtl::String& DepList, const rtl::String& SpecList, rtl::TStrings* List);
  void GetWorkers(const rtl::String& DepList, const rtl::String& SpecList, rtl::TStrings* List, rtl::Integer ClinicId);

  rtl::TStringList* Clinics() const { return FClinics; }
  rtl::TStringList* Specialities() const { return FSpecialities; }
  // Reloaded first when setting "Clinic.Id" differs from the clinic the lines were loaded for.
  TClinicObjectList* Departments();
  TClinicObjectList* Departments(rtl::Integer ClinicId);
  TScheduleList* Schedule() const { return FSchedule; }
  // Whether a timetable load has succeeded since creation. Until then an empty timetable
  // means "not known", never "no receptions".
  bool ScheduleLoaded() const { return FScheduleLoaded; }
  TClinicGenericList<TWorker>* Workers() const { return FWorkers; }

 protected:
  // The logger named after the module's class.
  logging::TLogLogger* Logger() const;

 private:
  // Loads every reference list that is still empty; stops at the first error and logs it.
  void ReloadEmptyLists();
  // The timetable load itself; start-up calls it directly, since it has just loaded the
  // reference lists.
  void LoadTimetable();

  rtl::TStringList* FClinics = nullptr;
  rtl::TStringList* FSpecialities = nullptr;
  TClinicObjectList* FDepartments = nullptr;
  TClinicGenericList<TWorker>* FWorkers = nullptr;
  TScheduleList* FSchedule = nullptr;
  bool FScheduleLoaded = false;
};

}  // namespace app
