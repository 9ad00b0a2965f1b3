#pragma once
// Building the timetable from the service's "schedule" answer: for each day of the range,
// the work periods that fall in the time-of-day window and the day's absence reason, one
// record per doctor, sorted by speciality and name.

#include "app/data/clinic_lists.h"
#include "app/data/schedule_records.h"
#include "json/value_fwd.h"
#include "platform/rtl/types.h"

namespace app {

using TScheduleList = TComparedObjectList<TScheduleItem>;

// What one load asks for: the days from Day0 (midnight) to Last (the last millisecond of
// the range), week or day records, and the time-of-day window in milliseconds since
// midnight, both ends included.
struct TScheduleRange {
  rtl::TDateTime Day0 = 0;
  rtl::TDateTime Last = 0;
  bool Weekly = false;
  rtl::Int64 WindowBeginMs = 0;
  rtl::Int64 WindowEndMs = 0;
  // Only a period's start is held against the window.
  bool SkipEndTime = false;
};

// Milliseconds since midnight of a date-time's time of day.
rtl::Int64 TimeOfDayMs(rtl::TDateTime Value);

// Replaces the records of List with those the answer gives for Range, sorted with the
// list's comparer. An answer without a "workers" array raises ExceptionRestTransportV2 before the
// list is touched; a missing "workerWorkTimes" or "workerHolidays" map counts as empty.
void BuildSchedule(const json::IJsonObject& Answer, const TScheduleRange& Range, TScheduleList* List);

}  // namespace app
