/*
 * Sets up and tears down the module's five lists and loads the timetable into one of them.
 * Creation makes the lists, then fills them in a fixed order; a later schedule load first retries
 * the reference lists that are still empty. The timetable load turns the settings into a range and
 * three optional id filters, asks the service, and hands the answer to BuildSchedule. The two
 * handlers are process-wide, so they can be connected before a module exists.
 */
#include "app/data/data_module.h"

#include <utility>

#include "app/rpc/service_calls.h"
#include "app/settings/params_manager.h"
#include "json/value.h"
#include "platform/rtl/datetime.h"

namespace app {

namespace {

// The static inside the function is built on first use, so setting the handler does not depend on
// the initialisation order of other files.
TfrmDM::TCreateExceptionHandler& CreateExceptionHandler() {
  static TfrmDM::TCreateExceptionHandler handler;
  return handler;
}

// "[" + the id list + "]" as a JSON array when the filter is in use and the list reads as
// integers; nil (no filter sent) otherwise. The parse is strict and every element must be
// an integer, so a hand-edited list such as "1,x" is not sent as [1,"x"], which the
// service would refuse for the whole timetable.
json::IJsonObject IdFilter(TParamsManager* Params, const rtl::String& UseKey, const rtl::String& ListKey) {
  if (Params->GetParamsInt(UseKey) != 1) return nullptr;
  json::IJsonObject ids = json::TJsonObject::ParseString(u"[" + Params->GetParamsStr(ListKey) + u"]", true, false);
  json::TJsonArray* items = ids ? ids->AsArray() : nullptr;
  if (items == nullptr) return nullptr;
  // An array without elements passes this loop and is returned as a filter, not as nil.
  for (rtl::Integer i = 0; i < items->Length(); ++i)
    if (!json::ValueIsKind(items->GetO(i), json::stInt)) return nullptr;
  return ids;
}

TfrmDM::TLoadedHandler& LoadedHandler() {
  static TfrmDM::TLoadedHandler handler;
  return handler;
}

}  // namespace

void TfrmDM::SetLoadedHandler(TLoadedHandler Handler) { LoadedHandler() = std::move(Handler); }

void TfrmDM::SetCreateExceptionHandler(TCreateExceptionHandler Handler) {
  CreateExceptionHandler() = std::move(Handler);
}

void TfrmDM::Construct() {
  rtl::TComponent::Construct();
  try {
    DataModuleCreate(this);
  } catch (const rtl::Exception& E) {
    // Rethrows the original error. With a handler set, the module lives on with its lists created,
    // so its loads can be called again.
    if (!CreateExceptionHandler()) throw;
    CreateExceptionHandler()(this, E);
  }
}

void TfrmDM::Destroy() {
  DataModuleDestroy(this);
  rtl::TComponent::Destroy();
}

logging::TLogLogger* TfrmDM::Logger() const { return logging::TLogLogger::GetLogger(u"TfrmDM"); }

void TfrmDM::DataModuleCreate(rtl::TObject*) {
  // All five lists exist before the first request, so a load that raises leaves the later ones
  // empty but not null; ReloadEmptyLists calls Count() on them unchecked.
  FClinics = rtl::Create<rtl::TStringList>();
  FSpecialities = rtl::Create<rtl::TStringList>();
  FSchedule = rtl::Create<TScheduleList>(
      rtl::RefPtr<rtl::IComparer<TScheduleItem*>>(rtl::Create<TScheduleItemComparer>()), true);
  FDepartments = rtl::Create<TClinicObjectList>();
  FWorkers = rtl::Create<TClinicGenericList<TWorker>>(
      rtl::RefPtr<rtl::IComparer<TWorker*>>(rtl::Create<TWorkerComparer>()), true);
  LoadClinics();
  LoadDepartments();
  LoadSpecialities();
  LoadWorkers();
  LoadTimetable();
}

void TfrmDM::DataModuleDestroy(rtl::TObject*) {
  rtl::FreeAndNil(FClinics);
  rtl::FreeAndNil(FSpecialities);
  rtl::FreeAndNil(FSchedule);
  rtl::FreeAndNil(FDepartments);
  rtl::FreeAndNil(FWorkers);
}

void TfrmDM::ReloadEmptyLists() {
  try {
    // Emptiness is the only test, so a list for which the service has no entries is requested
    // again at each schedule load.
    if (FClinics->Count() == 0) LoadClinics();
    if (FDepartments->Count() == 0) LoadDepartments();
    if (FSpecialities->Count() == 0) LoadSpecialities();
    if (FWorkers->Count() == 0) LoadWorkers();
  } catch (const rtl::Exception& E) {
    Logger()->Error(u"Reloading the reference lists failed: " + E.Message());
  }
}

void TfrmDM::LoadSchedule() {
  ReloadEmptyLists();
  LoadTimetable();
}

void TfrmDM::LoadTimetable() {
  TParamsManager* params = TParamsManager::GetInstance();
  TScheduleRange range;
  range.Day0 = rtl::Date();
  range.Weekly = params->GetParamsInt(u"Viewer.Schedule.Type") == 1;
  // Today counts as the first day, hence 6: a week starting on the 10th ends with the last
  // millisecond of the 16th.
  range.Last = rtl::EndOfTheDay(range.Weekly ? rtl::IncDay(range.Day0, 6) : range.Day0);
  range.WindowBeginMs = TimeOfDayMs(params->GetParamsTime(u"Viewer.Schedule.Time.Begin"));
  range.WindowEndMs = TimeOfDayMs(params->GetParamsTime(u"Viewer.Schedule.Time.End"));
  range.SkipEndTime = params->GetParamsBool(u"Clinic.Schedule.Time.End.Skip");

  json::IJsonObject departmentIds = IdFilter(params, u"Clinic.Department.Use", u"Clinic.Department.List");
  json::IJsonObject specialityIds = IdFilter(params, u"Clinic.Speciality.Use", u"Clinic.Speciality.List");
  json::IJsonObject workerIds = IdFilter(params, u"Clinic.Worker.Use", u"Clinic.Worker.List");
  // The worker ids go before the speciality ids. All three filters have the same type, so the
  // compiler would not notice a swap.
  json::IJsonObject answer =
      GetSchedule(params->GetParamsInt(u"Clinic.Id"), departmentIds, workerIds, specialityIds, range.Day0, range.Last);
  // An exception here or in the request skips the next two lines, so the flag and the handler
  // stand for completed loads only.
  BuildSchedule(answer, range, FSchedule);
  FScheduleLoaded = true;
  if (LoadedHandler()) LoadedHandler()();
}

}  // namespace app
