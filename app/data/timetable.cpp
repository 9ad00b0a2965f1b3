/*
 * Turns the service's schedule answer into sorted timetable records. BuildSchedule looks up each
 * worker's times and absences by id, and MakeRecord reads the periods once, then walks the days of
 * the range. For each day, WorkOfDay reduces the accepted periods to one start and one end, and
 * the absences supply the info text. In week mode the results go into the day records, otherwise
 * into the record itself.
 */
#include "app/data/timetable.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/rpc/exceptions.h"
#include "json/timezone.h"
#include "json/value.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"

namespace app {

// 09:30 gives (9 * 60 + 30) * 60 * 1000 = 34200000. Whole milliseconds make the window's bounds
// exact, which fractions of a day would not.
rtl::Int64 TimeOfDayMs(rtl::TDateTime Value) {
  rtl::Word hour, minute, second, msec;
  rtl::DecodeTime(Value, hour, minute, second, msec);
  return ((static_cast<rtl::Int64>(hour) * 60 + minute) * 60 + second) * 1000 + msec;
}

namespace {

// The member Name of Table when it is an array, else nullptr.
json::TJsonArray* ArrayMember(json::TJsonTableString* Table, const rtl::String& Name) {
  // Accepting a null table lets a missing map pass straight through the lookup by worker id.
  if (Table == nullptr) return nullptr;
  json::IJsonObject value = Table->GetO(Name);
  return value ? value->AsArray() : nullptr;
}

json::TJsonTableString* ObjectMember(json::TJsonTableString* Table, const rtl::String& Name) {
  if (Table == nullptr) return nullptr;
  json::IJsonObject value = Table->GetO(Name);
  return value ? value->AsObject() : nullptr;
}

json::TJsonTableString* ObjectElement(json::TJsonArray* Array, rtl::Integer Index) {
  json::IJsonObject value = Array->GetO(Index);
  return value ? value->AsObject() : nullptr;
}

bool InWindow(rtl::TDateTime Value, const TScheduleRange& Range) {
  rtl::Int64 ms = TimeOfDayMs(Value);
  // A window whose begin lies after its end accepts nothing, so it cannot span midnight.
  return ms >= Range.WindowBeginMs && ms <= Range.WindowEndMs;
}

// The whole part of a date-time is its day number: 45000.25 and 45000.75 are the same day.
bool SameDay(rtl::TDateTime Value, rtl::TDateTime Day) { return std::floor(Value) == std::floor(Day); }

// A period of a worker's times as instants, read once for all the days of the range (a
// week asks for each period on each of its days). Periods without a readable start are
// left out, as no day accepts them.
struct TPeriod {
  rtl::TDateTime Begin = 0;
  rtl::TDateTime End = 0;
  bool HaveEnd = false;
};

std::vector<TPeriod> ReadPeriods(json::TJsonArray* Times) {
  std::vector<TPeriod> periods;
  periods.reserve(static_cast<std::size_t>(Times->Length()));
  for (rtl::Integer i = 0; i < Times->Length(); ++i) {
    json::TJsonTableString* period = ObjectElement(Times, i);
    if (period == nullptr) continue;
    TPeriod read;
    if (!json::IsoTextToDateTime(period->GetS(u"beginTime"), read.Begin)) continue;
    // A period with an unreadable end is kept; WorkOfDay decides by SkipEndTime whether it counts.
    read.HaveEnd = json::IsoTextToDateTime(period->GetS(u"endTime"), read.End);
    periods.push_back(read);
  }
  return periods;
}

// The earliest accepted start and the latest accepted end on Day, compared as instants.
// An accepted period without a readable end (possible only when ends are not checked)
// adds its start alone.
void WorkOfDay(const std::vector<TPeriod>& Periods, rtl::TDateTime Day, const TScheduleRange& Range,
               std::optional<rtl::TDateTime>& First, std::optional<rtl::TDateTime>& Latest) {
  for (const TPeriod& period : Periods) {
    // A period belongs to the day it starts on. Its end is checked by time of day alone, so it may
    // fall on a later date.
    if (!SameDay(period.Begin, Day) || !InWindow(period.Begin, Range)) continue;
    if (!Range.SkipEndTime && (!period.HaveEnd || !InWindow(period.End, Range))) continue;
    // Periods 09:00-12:00 and 14:00-18:00 give 09:00 and 18:00; the gap between them is not kept.
    if (!First || period.Begin < *First) First = period.Begin;
    if (period.HaveEnd && (!Latest || period.End > *Latest)) Latest = period.End;
  }
}

TScheduleItem* MakeRecord(json::TJsonTableString* Worker, json::TJsonArray* Times, json::TJsonArray* Absences,
                          const TScheduleRange& Range) {
  rtl::Owned<TScheduleItem> item(rtl::Create<TScheduleItem>());
  // Must come before the day loop: it creates the seven day records, without which GetWeekDay
  // raises.
  item->SetIsWeekly(Range.Weekly);
  item->SetWorkName(Worker->GetS(u"workerName"));
  item->SetSpecialityName(Worker->GetS(u"specialityName"));
  item->SetRoom(Worker->GetS(u"room"));
  item->SetLname(Worker->GetS(u"fio"));
  const std::vector<TPeriod> periods = Times != nullptr ? ReadPeriods(Times) : std::vector<TPeriod>();
  // d stays at midnight and Last is the end of the final day, so the loop runs seven times for a
  // week and once for a day.
  for (rtl::TDateTime d = Range.Day0; d <= Range.Last; d = rtl::IncDay(d)) {
    // DayOfTheWeek counts Monday as 1. A week that starts on a Wednesday fills records 2 to 6,
    // then 0 and 1, so the record order stays Monday first.
    TScheduleDay* day = Range.Weekly ? item->GetWeekDay(rtl::DayOfTheWeek(d) - 1) : nullptr;
    if (day != nullptr) day->SetDay(d);
    if (Times != nullptr) {
      std::optional<rtl::TDateTime> first, latest;
      WorkOfDay(periods, d, Range, first, latest);
      if (day != nullptr) {
        if (first) day->SetBeginTime(*first);
        if (latest) day->SetEndTime(*latest);
      } else {
        if (first) item->SetBeginTime(*first);
        if (latest) item->SetEndTime(*latest);
      }
    }
    if (Absences != nullptr) {
      rtl::String date = rtl::FormatDateTime(u"yyyy-mm-dd", d);
      // The loop does not stop at a match, so the last of several absences on one date supplies
      // the reason.
      for (rtl::Integer i = 0; i < Absences->Length(); ++i) {
        json::TJsonTableString* absence = ObjectElement(Absences, i);
        if (absence == nullptr || absence->GetS(u"date") != date) continue;
        if (day != nullptr)
          day->SetInfo(absence->GetS(u"reason"));
        else
          item->SetInfo(absence->GetS(u"reason"));
      }
    }
  }
  return item.release();
}

}  // namespace

void BuildSchedule(const json::IJsonObject& Answer, const TScheduleRange& Range, TScheduleList* List) {
  json::TJsonTableString* answer = Answer ? Answer->AsObject() : nullptr;
  json::TJsonArray* workers = ArrayMember(answer, u"workers");
  if (workers == nullptr) throw ExceptionRestTransportV2(u"The schedule answer holds no \"workers\" array", 0);
  json::TJsonTableString* workTimes = ObjectMember(answer, u"workerWorkTimes");
  json::TJsonTableString* holidays = ObjectMember(answer, u"workerHolidays");

  // Comes after the check for "workers", so an answer refused there leaves the old records in
  // place.
  List->Clear();
  for (rtl::Integer k = 0; k < workers->Length(); ++k) {
    json::TJsonTableString* worker = ObjectElement(workers, k);
    if (worker == nullptr) continue;
    rtl::String id = worker->GetS(u"id");
    json::TJsonArray* times = ArrayMember(workTimes, id);
    json::TJsonArray* absences = ArrayMember(holidays, id);
    // A worker in neither map gets no record, while one with an empty array in either still does.
    if (times == nullptr && absences == nullptr) continue;
    List->Add(MakeRecord(worker, times, absences, Range));
  }
  List->Sort();
}

}  // namespace app
