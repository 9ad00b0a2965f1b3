#pragma once
// The clinic service's methods as the application calls them. Each adds the token of the
// configured user ("REST.user", "REST.password") to its parameters and passes the call to
// CallJsonRpc; the errors of the login and of the call reach the caller unchanged.

#include "json/value.h"
#include "json/value_fwd.h"
#include "platform/rtl/types.h"

namespace app {

// "Clinics.All" on "refs": an array of {clinicId, clinicName}.
json::IJsonObject ClinicsAll();
// "Specialities.All" on "refs": an array of {specialityId, specialityName}.
json::IJsonObject SpecialitiesAll();
// "Departments.ByClinic" on "refs": an array of {departmentId, departmentName, childs?}.
json::IJsonObject DepartmentsByClinic(rtl::Integer clinicId);
// "Workers.ByClinic" on "refs": an array of worker objects.
json::IJsonObject WorkersByClinic(rtl::Integer clinicId);
// "schedule" on "schedule": an object with "workers", "workerWorkTimes" and
// "workerHolidays". Each id list is sent only when given (a nil list is left out; an
// empty array is sent empty); the two times are local and go out as ISO 8601 text with
// the zone offset and without fractions.
json::IJsonObject GetSchedule(rtl::Integer clinicId, const json::IJsonObject& departmentIds,
                              const json::IJsonObject& workerIds, const json::IJsonObject& specialityIds,
                              rtl::TDateTime beginTime, rtl::TDateTime endTime);

rtl::String GetRestUser();
rtl::String GetRestPassword();

}  // namespace app
