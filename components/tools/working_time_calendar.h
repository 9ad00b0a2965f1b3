#pragma once
// Which days are working days and the working hours of a day, as the calendar views and
// pickers mark them. One instance is installed at the tool unit's start; a program may
// install its own with other rules.

#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/types.h"

namespace vd {

struct TTimeRangeVd {
  rtl::TDateTime StartTime = 0;
  rtl::TDateTime FinishTime = 0;
};
using TTimeRangesVd = std::vector<TTimeRangeVd>;

class TWorkingTimeCalendarVd : public rtl::TComponent {
  RTL_CLASS(TWorkingTimeCalendarVd, rtl::TComponent)
 public:
  explicit TWorkingTimeCalendarVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

  // Whether the weekday of ADate is among the manager's working days.
  virtual bool IsWorkday(rtl::TDateTime ADate);
  virtual void GetWorkingTime(rtl::TDateTime ADate, TTimeRangesVd& ATimeRanges);
};

// The installed calendar (null outside the tool unit's life).
TWorkingTimeCalendarVd* WorkingTimeCalendar();
// Installs Value and answers the previous instance, which now belongs to the caller.
TWorkingTimeCalendarVd* SetWorkingTimeCalendar(TWorkingTimeCalendarVd* Value);

}  // namespace vd
