/*
 * Answers which dates are working days from the manager's weekday set, and gives every date the
 * same single range, 8:00 to 17:00; both methods can be overridden. The global only points at the
 * installed calendar, and replacing it frees nothing.
 */
#include "components/tools/working_time_calendar.h"

#include <utility>

#include "components/tools/vd_manager.h"
#include "platform/rtl/datetime.h"

namespace vd {

namespace {

TWorkingTimeCalendarVd* g_workingTimeCalendar = nullptr;

}  // namespace

bool TWorkingTimeCalendarVd::IsWorkday(rtl::TDateTime ADate) {
  // The platform counts from Sunday; the working-day set from Monday.
  const int weekDay = (rtl::DayOfWeek(ADate) + 5) % 7;
  // Sunday, day 1, becomes (1 + 5) % 7 = 6, and Monday, day 2, becomes 0.
  return VoDidManager()->WeekWorkingDays().Contains(static_cast<TWeekDayVd>(weekDay));
}

void TWorkingTimeCalendarVd::GetWorkingTime(rtl::TDateTime ADate, TTimeRangesVd& ATimeRanges) {
  (void)ADate;
  ATimeRanges = {TTimeRangeVd{rtl::EncodeTime(8, 0, 0, 0), rtl::EncodeTime(17, 0, 0, 0)}};
}

TWorkingTimeCalendarVd* WorkingTimeCalendar() { return g_workingTimeCalendar; }

TWorkingTimeCalendarVd* SetWorkingTimeCalendar(TWorkingTimeCalendarVd* Value) {
  return std::exchange(g_workingTimeCalendar, Value);
}

}  // namespace vd
