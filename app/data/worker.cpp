/*
 * Serialises a doctor through its type information and orders doctors by speciality, with the full
 * name deciding only between equal specialities.
 */
#include "app/data/worker.h"

#include "json/marshal.h"
#include "platform/rtl/strings.h"

namespace app {

json::IJsonObject TWorker::ToJson() const { return json::ObjectToJson(this); }

rtl::Integer TWorkerComparer::Compare(TWorker* const& Left, TWorker* const& Right) {
  rtl::Integer result = rtl::WideCompareText(Left->specialityName, Right->specialityName);
  if (result == 0) result = rtl::WideCompareText(Left->doctorFio, Right->doctorFio);
  return result;
}

}  // namespace app
