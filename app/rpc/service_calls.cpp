/*
 * Turns typed arguments into JSON parameter objects for the clinic service. Each call starts from
 * a fresh object, fills in its members and goes through CallWithToken, which adds the token and
 * hands over to CallJsonRpc. Methods that need just a clinic id share ByClinic.
 */
#include "app/rpc/service_calls.h"

#include "app/rpc/json_rpc.h"
#include "app/settings/params_manager.h"
#include "json/member_table.h"
#include "json/timezone.h"

namespace app {

namespace {

using json::IJsonObject;

IJsonObject NewParams() { return json::JsonFromText(u"{}"); }

// Adds the configured user's token and makes the call.
IJsonObject CallWithToken(const rtl::String& path, const rtl::String& method, const IJsonObject& params) {
  // This writes into the caller's object despite the const reference, which is why callers pass
  // one made by NewParams. The token is requested on each call and before the call itself, so a
  // login that throws means nothing is sent.
  params->AsObject()->PutS(u"token", GetAuthToken(GetRestUser(), GetRestPassword()));
  return CallJsonRpc(path, method, params);
}

IJsonObject ByClinic(const rtl::String& method, rtl::Integer clinicId) {
  IJsonObject params = NewParams();
  params->AsObject()->PutI(u"clinicId", clinicId);
  return CallWithToken(u"refs", method, params);
}

}  // namespace

// Read from the settings in memory each time, so changed credentials apply from the next call.
rtl::String GetRestUser() { return TParamsManager::GetInstance()->GetParamsStr(u"REST.user"); }
rtl::String GetRestPassword() { return TParamsManager::GetInstance()->GetParamsStr(u"REST.password"); }

IJsonObject ClinicsAll() { return CallWithToken(u"refs", u"Clinics.All", NewParams()); }

IJsonObject SpecialitiesAll() { return CallWithToken(u"refs", u"Specialities.All", NewParams()); }

IJsonObject DepartmentsByClinic(rtl::Integer clinicId) { return ByClinic(u"Departments.ByClinic", clinicId); }

IJsonObject WorkersByClinic(rtl::Integer clinicId) { return ByClinic(u"Workers.ByClinic", clinicId); }

IJsonObject GetSchedule(rtl::Integer clinicId, const IJsonObject& departmentIds, const IJsonObject& workerIds,
                        const IJsonObject& specialityIds, rtl::TDateTime beginTime, rtl::TDateTime endTime) {
  IJsonObject params = NewParams();
  json::TJsonTableString* members = params->AsObject();
  members->PutI(u"clinicId", clinicId);
  // Tests for nil, not for emptiness: an empty array still passes and is sent.
  if (departmentIds) members->PutO(u"departmentIds", departmentIds);
  if (workerIds) members->PutO(u"workerIds", workerIds);
  if (specialityIds) members->PutO(u"specialityIds", specialityIds);
  members->PutS(u"beginTime", json::DateTimeToIsoText(beginTime));
  members->PutS(u"endTime", json::DateTimeToIsoText(endTime));
  return CallWithToken(u"schedule", u"schedule", params);
}

}  // namespace app
