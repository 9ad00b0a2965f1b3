// Feeds arbitrary bytes, read as JSON, to what the data module makes of the clinic
// service's answers: the department tree flattened into lines, the timetable built from a
// "schedule" answer for one day and for a week, and each element of a worker list read
// into a doctor's fields. Besides memory and undefined-behaviour faults it stops on broken
// promises:
// - no answer makes any of them raise anything but the library's own errors;
// - a doctor read whole writes as JSON that reads back into the same fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/data/data_module.h"
#include "app/data/timetable.h"
#include "app/data/worker.h"
#include "json/json_unit.h"
#include "json/marshal.h"
#include "json/value.h"
#include "logging/logging_unit.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/type_info.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"

namespace {

[[noreturn]] void Fail(const char* what, const rtl::String& detail = {}) {
  std::fprintf(stderr, "clinic_answers_fuzz: %s\n<<%s>>\n", what, rtl::StringToUtf8(detail).c_str());
  std::abort();
}

// Runs Step; the library's own errors are answers it refuses, anything else a finding.
template <class F>
void Refusable(const char* what, F Step) {
  try {
    Step();
  } catch (const rtl::Exception&) {
  } catch (const std::exception& e) {
    Fail(what, rtl::Utf8ToString(e.what()));
  }
}

bool SameFields(const app::TWorker& A, const app::TWorker& B) {
  return A.workerId == B.workerId && A.clinicId == B.clinicId && A.departmentId == B.departmentId &&
         A.specialityId == B.specialityId && A.specialityName == B.specialityName && A.doctorFio == B.doctorFio &&
         A.status == B.status && A.workerName == B.workerName;
}

void ReadWorkers(const json::IJsonObject& Answer) {
  json::TJsonArray* items = Answer ? Answer->AsArray() : nullptr;
  if (items == nullptr) return;
  rtl::Owned<json::TJsonRttiContext> ctx(rtl::Create<json::TJsonRttiContext>());
  for (rtl::Integer k = 0; k < items->Length(); ++k) {
    const json::IJsonObject item = items->GetO(k);
    if (!json::ValueIsKind(item, json::stObject)) continue;
    rtl::Owned<app::TWorker> worker(rtl::Create<app::TWorker>());
    if (!ctx->ReadFields(rtl::TypeInfoOf<app::TWorker>(), item, worker.get())) continue;
    const json::IJsonObject written = worker->ToJson();
    rtl::Owned<app::TWorker> back(rtl::Create<app::TWorker>());
    if (!ctx->ReadFields(rtl::TypeInfoOf<app::TWorker>(), written, back.get()) || !SameFields(*worker, *back))
      Fail("a doctor's fields do not read back from their JSON", written->AsJSon(false, false));
  }
}

void BuildTimetable(const json::IJsonObject& Answer, bool Weekly) {
  app::TScheduleRange range;
  range.Day0 = rtl::EncodeDate(2024, 5, 20);
  range.Last = range.Day0 + (Weekly ? 7 : 1) - 1.0 / rtl::MSecsPerDay;
  range.Weekly = Weekly;
  range.WindowBeginMs = Weekly ? 0 : 8 * 3600 * 1000;
  range.WindowEndMs = 24 * 3600 * 1000 - 1;
  rtl::Owned<app::TScheduleList> list(rtl::Create<app::TScheduleList>(
      rtl::RefPtr<rtl::IComparer<app::TScheduleItem*>>(rtl::Create<app::TScheduleItemComparer>()), true));
  app::BuildSchedule(Answer, range, list.get());
  for (rtl::Integer i = 0; i < list->Count(); ++i) list->Items(i)->ToSting();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit, logging::LoggingUnit});
  rtl::SetCollationLocale("ru");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rtl::String text = rtl::Utf8ToString(std::string(reinterpret_cast<const char*>(data), size));
  json::IJsonObject answer;
  Refusable("parsing raised", [&] { answer = json::TJsonObject::ParseString(text, false, false); });
  if (!answer) return 0;
  Refusable("the department tree raised", [&] {
    rtl::Owned<rtl::TStringList> lines(rtl::Create<rtl::TStringList>());
    app::TfrmDM::AddDepartments(lines.get(), answer, rtl::String());
  });
  Refusable("the day timetable raised", [&] { BuildTimetable(answer, false); });
  Refusable("the week timetable raised", [&] { BuildTimetable(answer, true); });
  Refusable("reading doctors raised", [&] { ReadWorkers(answer); });
  return 0;
}
