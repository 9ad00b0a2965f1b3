#pragma once
// The picker's time page: the hour, minutes and seconds side by side, each with an up
// arrow above and a down arrow below, the day-half designator on the 12-hour clock, and
// an OK cell. Arrows step a unit (held down they repeat), a value opens its grid, keys
// move between the units and step them, and OK confirms the choice.

#include <functional>
#include <vector>

#include "components/calendar/calendar_views.h"
#include "components/tools/text/date_units.h"
#include "platform/ui/timer.h"

namespace vd {

enum TTimeCalendarViewColTypeVd { tcvctHourVd, tcvctMinuteVd, tcvctSecondVd, tcvctAmPmVd, tcvctColonVd, tcvctBlankVd };
enum TTimeCalendarViewActiveRegionVd { tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd };
enum TTimeCalendarViewPressedButtonTypeVd {
  tcpbtNoneVd,
  tcpbtHoursUpVd,
  tcpbtHoursDownVd,
  tcpbtMinutesUpVd,
  tcpbtMinutesDownVd,
  tcpbtSecondsUpVd,
  tcpbtSecondsDownVd
};

class TTimeCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TTimeCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  void Construct() override;

  bool AmPm12() const { return FHoursFormat == htfAmPm12hVd; }
  TAmPmPosVd AmPmPos() const { return FAmPmPos; }
  const std::vector<TTimeCalendarViewColTypeVd>& ColTypes() const { return FColTypes; }
  rtl::Integer OkButtonCol() const { return FOkButtonCol; }
  const std::vector<TTimeCalendarViewActiveRegionVd>& VisibleRegions() const { return FVisibleRegions; }
  TTimeCalendarViewActiveRegionVd ActiveRegion() const { return FActiveRegion; }
  ui::TTimer* RepeatTimer() const { return FTimer; }

  void IncrementHour(rtl::Integer N);
  void IncrementMinute(rtl::Integer N);
  void IncrementSecond(rtl::Integer N);
  // The layout for the picker's units and the clock.
  void ResetGrid();
  void ResetRegion();

  // The virtual operations the time view adds, in the order they take. A region action
  // takes 0 (step down), 1 (step up) or 2 (open or confirm).
  virtual bool WheelStep(ui::TShiftState Shift, gfx::TPoint MousePos, bool Up);
  virtual void HoursRegionAction(rtl::Integer Action);
  virtual void MinutesRegionAction(rtl::Integer Action);
  virtual void OKButtonRegionAction(rtl::Integer Action);
  virtual void StartButtonRepeat(TGridCoord Cell, TTimeCalendarViewPressedButtonTypeVd ButtonType);
  virtual void SecondsRegionAction(rtl::Integer Action);
  virtual void MoveActiveRegion(bool Forward);
  virtual void RepeatTimerTick(rtl::TObject* Sender);

  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                     const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;
  void UpdateCellSizes() override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool ShowTodayInfo() override { return false; }
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void Dispatch(ui::TMessage& Message) override;

 protected:
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;

 private:
  TTimeCalendarViewColTypeVd ColType(rtl::Integer ACol) const;
  bool IsUnitCol(rtl::Integer ACol) const;
  void UpdateHoursFormat();
  void SetRepeatInterval(rtl::Cardinal Interval);
  void StopButtonRepeat();
  void StepPressedButton();
  void ShowHoursGrid();
  void DrawSpinArrow(const gfx::TRect& ARect, bool Up);
  void RegionAction(TTimeCalendarViewActiveRegionVd Region, rtl::Integer Action);

  THoursTimeFormatVd FHoursFormat = htf24hVd;
  TAmPmPosVd FAmPmPos = appAmPmSuffixVd;
  std::vector<TTimeCalendarViewColTypeVd> FColTypes;
  rtl::Integer FOkButtonCol = 0;
  std::vector<TTimeCalendarViewActiveRegionVd> FVisibleRegions;
  TTimeCalendarViewActiveRegionVd FActiveRegion = tcarHoursVd;
  std::vector<std::function<void(rtl::Integer)>> FRegionProcList;
  ui::TTimer* FTimer = nullptr;
  TTimeCalendarViewPressedButtonTypeVd FPressedButtonType = tcpbtNoneVd;
  TGridCoord FPressedCell{-1, -1};
};

}  // namespace vd
