#pragma once
// One doctor of a clinic as the service's "Workers.ByClinic" lists it. The field names are
// the JSON member names, so the doctor is read and written by field name.

#include "json/value_fwd.h"
#include "platform/rtl/dictionary.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/type_info.h"
#include "platform/rtl/types.h"

namespace app {

class TWorker : public rtl::TObject {
  RTL_CLASS(TWorker, rtl::TObject)
  RTL_TYPE_INFO(TWorker, RTL_FIELD(workerId), RTL_FIELD(clinicId), RTL_FIELD(departmentId), RTL_FIELD(specialityId),
                RTL_FIELD(specialityName), RTL_FIELD(doctorFio), RTL_FIELD(status), RTL_FIELD(workerName))

 public:
  TWorker() = default;

  // The doctor as a JSON object by field name.
  json::IJsonObject ToJson() const;

  rtl::Integer workerId = 0;
  rtl::Integer clinicId = 0;
  rtl::Integer departmentId = 0;
  rtl::Integer specialityId = 0;
  rtl::String specialityName;
  rtl::String doctorFio;
  // 0: the doctor is offered in the doctor list.
  rtl::Integer status = 0;
  rtl::String workerName;
};

// Orders doctors by speciality, then by full name, each ignoring case in the collation of
// the locale.
class TWorkerComparer : public rtl::TInterfacedObject, public rtl::IComparer<TWorker*> {
  RTL_CLASS(TWorkerComparer, rtl::TInterfacedObject)

 public:
  rtl::Integer Compare(TWorker* const& Left, TWorker* const& Right) override;
};

}  // namespace app
