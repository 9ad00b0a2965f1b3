/*
 * Loads the reference lists from the clinic service and answers filtered queries on them. Clinics
 * and specialities become flat name lines with ids, departments are flattened from a tree into
 * path lines, and doctors are read into owned records that are then sorted. Departments and
 * doctors remember the clinic they belong to; the accessors compare it with the clinic asked for
 * and reload on a difference. A reload checks that the answer is an array before it touches the
 * old content.
 */
#include <vector>

#include "app/data/data_module.h"
#include "app/rpc/service_calls.h"
#include "app/settings/params_manager.h"
#include "json/marshal.h"
#include "json/value.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace app {

namespace {

// Read afresh on each call, so a changed setting takes effect at the next load or query.
rtl::Integer ConfiguredClinicId() { return TParamsManager::GetInstance()->GetParamsInt(u"Clinic.Id"); }

// Replaces the lines of List with Name and the integer Id of each element of Result; an
// answer that is not an array leaves the list as it was.
void FillIdList(rtl::TStrings* List, const json::IJsonObject& Result, const rtl::String& Name, const rtl::String& Id) {
  json::TJsonArray* items = Result ? Result->AsArray() : nullptr;
  if (items == nullptr) return;
  List->BeginUpdate();
  // Ends the update even when reading an element raises; otherwise the list would stay in its
  // updating state.
  rtl::ScopeExit restore([&] { List->EndUpdate(); });
  List->Clear();
  for (rtl::Integer i = 0; i < items->Length(); ++i) {
    json::IJsonObject item = items->GetO(i);
    json::TJsonTableString* table = item ? item->AsObject() : nullptr;
    if (table == nullptr) {
      // An element that is not an object still takes a line, with id 0, so line numbers keep
      // matching the array's indexes.
      List->AddObject(rtl::String(), IdToObject(0));
      continue;
    }
    List->AddObject(table->GetS(Name), IdToObject(static_cast<rtl::Integer>(table->GetI(Id))));
  }
}

// The ids of a comma-separated list, blanks around each dropped.
std::vector<rtl::String> SplitIds(const rtl::String& Ids) {
  // " 3, 7 " gives "3" and "7".
  std::vector<rtl::String> result = rtl::SplitString(rtl::Trim(Ids), u",");
  for (rtl::String& id : result) id = rtl::Trim(id);
  return result;
}

// Compares as text, so an entry "07" does not match id 7.
bool Contains(const std::vector<rtl::String>& Ids, rtl::Integer Id) {
  rtl::String text = rtl::IntToStr(Id);
  for (const rtl::String& id : Ids)
    if (id == text) return true;
  return false;
}

}  // namespace

void TfrmDM::LoadClinics() { FillIdList(FClinics, ClinicsAll(), u"clinicName", u"clinicId"); }

void TfrmDM::LoadSpecialities() { FillIdList(FSpecialities, SpecialitiesAll(), u"specialityName", u"specialityId"); }

void TfrmDM::LoadDepartments() { LoadDepartments(ConfiguredClinicId()); }

void TfrmDM::LoadDepartments(rtl::Integer clinicId) {
  json::IJsonObject result = DepartmentsByClinic(clinicId);
  // Needed before the walk: AddDepartments adds nothing for a non-array, and the Assign below
  // would then empty the list.
  if (!json::ValueIsKind(result, json::stArray)) return;
  // The tree is flattened into a temporary list first, so an exception on the way leaves the old
  // lines and their clinic id in place.
  rtl::Owned<rtl::TStringList> lines(rtl::Create<rtl::TStringList>());
  AddDepartments(lines.get(), result, rtl::String());
  FDepartments->FClinicId = clinicId;
  FDepartments->Assign(lines.get());
}

// Calls itself for each child array with the path so far as prefix: "Surgery" with a child "Ward
// 2" gives the lines "Surgery" and "Surgery/Ward 2".
void TfrmDM::AddDepartments(rtl::TStrings* List, const json::IJsonObject& Departments, const rtl::String& Prefix) {
  json::TJsonArray* items = Departments ? Departments->AsArray() : nullptr;
  if (items == nullptr) return;
  for (rtl::Integer i = 0; i < items->Length(); ++i) {
    json::IJsonObject item = items->GetO(i);
    json::TJsonTableString* table = item ? item->AsObject() : nullptr;
    // Skipping an element skips whatever lies below it as well.
    if (table == nullptr) continue;
    rtl::String path = Prefix + table->GetS(u"departmentName");
    List->AddObject(path, IdToObject(static_cast<rtl::Integer>(table->GetI(u"departmentId"))));
    json::IJsonObject childs = table->GetO(u"childs");
    if (json::ValueIsKind(childs, json::stArray)) AddDepartments(List, childs, path + u"/");
  }
}

TClinicObjectList* TfrmDM::Departments() { return Departments(ConfiguredClinicId()); }

TClinicObjectList* TfrmDM::Departments(rtl::Integer ClinicId) {
  // When the answer is not an array, the lines and id of the previous clinic remain, and the next
  // call for this clinic asks again.
  if (FDepartments->FClinicId != ClinicId) LoadDepartments(ClinicId);
  return FDepartments;
}

void TfrmDM::LoadWorkers() { LoadWorkers(ConfiguredClinicId()); }

void TfrmDM::LoadWorkers(rtl::Integer clinicId) {
  json::IJsonObject result = WorkersByClinic(clinicId);
  json::TJsonArray* items = result ? result->AsArray() : nullptr;
  if (items == nullptr) return;
  // The list owns its doctors, so pointers taken from it earlier are invalid from here on.
  FWorkers->Clear();
  FWorkers->FClinicId = clinicId;
  logging::TLogLogger* logger = Logger();
  for (rtl::Integer k = 0; k < items->Length(); ++k) {
    json::IJsonObject item = items->GetO(k);
    // Built once for both the debug line and the error report below.
    rtl::String text = item ? item->AsJSon(false, false) : rtl::String(u"null");
    if (logger->IsDebugEnabled()) logger->Debug(text);
    // Holds the doctor until it is complete: the continue below frees it, and release() hands it
    // to FWorkers.
    rtl::Owned<TWorker> worker(rtl::Create<TWorker>());
    // A doctor that does not read whole is left out: a half-filled one would show with a
    // wrong id or status.
    bool filled = false;
    if (json::ValueIsKind(item, json::stObject)) {
      rtl::Owned<json::TJsonRttiContext> ctx(rtl::Create<json::TJsonRttiContext>());
      filled = ctx->ReadFields(rtl::TypeInfoOf<TWorker>(), item, worker.get());
    }
    if (!filled) {
      logger->Error(u"Item index " + rtl::IntToStr(k));
      logger->Error(text);
      continue;
    }
    FWorkers->Add(worker.release());
  }
  FWorkers->Sort();
}

void TfrmDM::GetWorkers(const rtl::String& DepList, const rtl::String& SpecList, rtl::TStrings* List) {
  GetWorkers(DepList, SpecList, List, ConfiguredClinicId());
}

void TfrmDM::GetWorkers(const rtl::String& DepList, const rtl::String& SpecList, rtl::TStrings* List,
                        rtl::Integer ClinicId) {
  // May replace the shared doctor list, so a query for another clinic also changes what Workers()
  // returns.
  if (FWorkers->FClinicId != ClinicId) LoadWorkers(ClinicId);
  List->Clear();
  std::vector<rtl::String> departments = SplitIds(DepList);
  std::vector<rtl::String> specialities = SplitIds(SpecList);
  for (rtl::Integer i = 0; i < FWorkers->Count(); ++i) {
    TWorker* worker = FWorkers->Items(i);
    // Tests the raw text, not the split ids, to tell "no filter" from a filter that matches
    // nothing. With "3, 7" here and an empty speciality text, a doctor of department 7 passes
    // whatever the speciality.
    if (!DepList.empty() && !Contains(departments, worker->departmentId)) continue;
    if (!SpecList.empty() && !Contains(specialities, worker->specialityId)) continue;
    if (worker->status != 0) continue;
    List->AddObject(worker->specialityName + u" " + worker->doctorFio, IdToObject(worker->workerId));
  }
}

}  // namespace app
