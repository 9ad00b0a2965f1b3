/*
 * Manages a record's day list, switches the record between day and week form, and defines the
 * timetable's order. IsWeekly() reads the day list's count, so Construct must have created that
 * list first.
 */
#include "app/data/schedule_records.h"

#include "platform/rtl/strings.h"

namespace app {

void TScheduleItem::Construct() {
  rtl::TObject::Construct();
  FWeekDays.reset(rtl::Create<rtl::TObjectListOf<TScheduleDay>>(true));
}

void TScheduleItem::Destroy() {
  FWeekDays.reset();
  rtl::TObject::Destroy();
}

TScheduleDay* TScheduleItem::GetWeekDay(rtl::Integer Index) const { return FWeekDays->Items(Index); }

void TScheduleItem::SetIsWeekly(bool Value) {
  if (Value == IsWeekly()) return;
  FWeekDays->Clear();
  if (Value) {
    for (int i = 0; i < 7; ++i) FWeekDays->Add(rtl::Create<TScheduleDay>());
  }
  FIsWeekly = Value;
}

rtl::Integer TScheduleItemComparer::Compare(TScheduleItem* const& Left, TScheduleItem* const& Right) {
  rtl::Integer result = rtl::WideCompareText(Left->SpecialityName(), Right->SpecialityName());
  // The name decides only between records of the same speciality.
  if (result == 0) result = rtl::WideCompareText(Left->Lname(), Right->Lname());
  return result;
}

}  // namespace app
