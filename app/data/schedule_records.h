#pragma once
// The timetable's records: one TScheduleItem per doctor, holding either the work of one
// day or seven TScheduleDay records (Monday first) for a week. Each writes itself as the
// JavaScript object literal the page template lists (ToSting).

#include "platform/rtl/dictionary.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"

namespace app {

class TScheduleDay : public rtl::TObject {
  RTL_CLASS(TScheduleDay, rtl::TObject)

 public:
  TScheduleDay() = default;

  // {day:"dd.mm.yyyy",worktime:"hh:mm-hh:mm",info:"…"}; the worktime is empty for a day
  // whose BeginTime lies before today (a day without work has BeginTime 0).
  rtl::String ToSting() const;

  rtl::TDateTime Day() const { return FDay; }
  void SetDay(rtl::TDateTime Value) { FDay = Value; }
  rtl::TDateTime BeginTime() const { return FBeginTime; }
  void SetBeginTime(rtl::TDateTime Value) { FBeginTime = Value; }
  rtl::TDateTime EndTime() const { return FEndTime; }
  void SetEndTime(rtl::TDateTime Value) { FEndTime = Value; }
  const rtl::String& Info() const { return FInfo; }
  void SetInfo(const rtl::String& Value) { FInfo = Value; }

 private:
  rtl::TDateTime FDay = 0;
  rtl::TDateTime FBeginTime = 0;
  rtl::TDateTime FEndTime = 0;
  rtl::String FInfo;
};

class TScheduleItem : public rtl::TObject {
  RTL_CLASS(TScheduleItem, rtl::TObject)

 public:
  TScheduleItem() = default;
  void Construct() override;
  void Destroy() override;

  // Day mode: {workname:"…",spec:"…",aud:"…",worktime:"hh:mm-hh:mm",fio:"…",info:"…"};
  // week mode: {workname:"…",spec:"…",aud:"…",fio:"…",week: [seven day texts]}.
  rtl::String ToSting() const;

  // Day record Index, 0 = Monday … 6 = Sunday; any other index raises EListError.
  TScheduleDay* GetWeekDay(rtl::Integer Index) const;

  // True while the seven day records exist. Switching empties the day list and, to true,
  // fills it with seven empty days; setting the current value changes nothing.
  bool IsWeekly() const { return FWeekDays->Count() > 0; }
  void SetIsWeekly(bool Value);

  const rtl::String& WorkName() const { return FWorkName; }
  void SetWorkName(const rtl::String& Value) { FWorkName = Value; }
  const rtl::String& SpecialityName() const { return FSpecialityName; }
  void SetSpecialityName(const rtl::String& Value) { FSpecialityName = Value; }
  const rtl::String& Room() const { return FRoom; }
  void SetRoom(const rtl::String& Value) { FRoom = Value; }
  const rtl::String& Lname() const { return FLname; }
  void SetLname(const rtl::String& Value) { FLname = Value; }
  const rtl::String& Fname() const { return FFname; }
  void SetFname(const rtl::String& Value) { FFname = Value; }
  const rtl::String& Mname() const { return FMname; }
  void SetMname(const rtl::String& Value) { FMname = Value; }
  rtl::TDateTime BeginTime() const { return FBeginTime; }
  void SetBeginTime(rtl::TDateTime Value) { FBeginTime = Value; }
  rtl::TDateTime EndTime() const { return FEndTime; }
  void SetEndTime(rtl::TDateTime Value) { FEndTime = Value; }
  const rtl::String& Info() const { return FInfo; }
  void SetInfo(const rtl::String& Value) { FInfo = Value; }

 private:
  rtl::String FWorkName;
  rtl::String FSpecialityName;
  rtl::String FRoom;
  rtl::String FLname;
  rtl::String FFname;
  rtl::String FMname;
  rtl::TDateTime FBeginTime = 0;
  rtl::TDateTime FEndTime = 0;
  rtl::String FInfo;
  rtl::Owned<rtl::TObjectListOf<TScheduleDay>> FWeekDays;
  bool FIsWeekly = false;
};

// Orders records by speciality, then by name (Lname), each ignoring case in the collation
// of the locale.
class TScheduleItemComparer : public rtl::TInterfacedObject, public rtl::IComparer<TScheduleItem*> {
  RTL_CLASS(TScheduleItemComparer, rtl::TInterfacedObject)

 public:
  rtl::Integer Compare(TScheduleItem* const& Left, TScheduleItem* const& Right) override;
};

}  // namespace app
