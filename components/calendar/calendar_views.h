#pragma once
// The calendar views: small borderless cell grids, one per period the picker shows — the
// decades of a century, the years of a decade, the months of a year, the days of a
// month, the hours of a day, the five-minute steps of an hour and the five-second steps of
// a minute. Each keeps its own copy of the picker's date, maps cells to dates and back,
// and hands clicks, keys and steps to the picker. A view never takes the focus.

#include "components/calendar/calendar_draw_style.h"
#include "components/calendar/calendar_picker.h"
#include "components/grid/grid.h"

namespace vd {

class TCustomCalendarViewVd : public TCustomGridVd {
  RTL_CLASS(TCustomCalendarViewVd, TCustomGridVd)
 public:
  explicit TCustomCalendarViewVd(TDateTimeCalendarPickerVd* AOwner) : TCustomGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  rtl::TDateTime DateTime() const { return FDate; }
  void SetDateTime(rtl::TDateTime Value);
  bool SelectNextViewOnClick() const { return FSelectNextViewOnClick; }
  void SetSelectNextViewOnClick(bool Value) { FSelectNextViewOnClick = Value; }
  TDateTimeCalendarPickerVd* Calendar() const;
  TCustomCalendarViewPaintBufferVd* PaintBuffer() const { return FPaintBuffer; }
  gfx::TPoint MousePos() const { return FMousePos; }
  // The cursor's place now counts as seen, so a mouse that has not moved is no move.
  void UpdateMousePos();
  bool CanFocus() override { return false; }
  // The picker hands its keys to the current view.
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  // The grid's timer follows the mouse while a range is selected or a row or a column is
  // moved; a view does neither, so it runs only while the grid is in one of those states.
  void SetGridTimer(bool Enabled, rtl::Integer Interval) override;

  // The virtual operations the views add, in the order they take.
  virtual bool ZoomCalendarView(bool ZoomIn, bool Animated);
  virtual void UpdateCellSizes();
  virtual void CalcRecommendedSize(rtl::Integer& RecClientWidth, rtl::Integer& RecClientHeight);
  virtual void DateTimeChanged();
  virtual void UpdatePaintBuffer();
  virtual void SetCellCanvasColors(bool HotTrack, bool Selected);
  virtual void StepHorz(bool Forward);
  virtual void StepVert(bool Forward);
  virtual void DateTimeSelected();
  virtual bool DateInViewRange(rtl::TDateTime ADateTime);
  virtual rtl::String GetDateInfoText();
  virtual rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward);
  virtual bool ShowTodayInfo();
  virtual bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime);

  bool CanHotTrackCell(rtl::Integer, rtl::Integer) override { return true; }
  void CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                     const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;
  void Dispatch(ui::TMessage& Message) override;

 protected:
  void Paint() override;
  void Resize() override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  // The hot-track look shows only after mouse input.
  bool IsHotTrack(TGridDrawState State) const;
  // The common cell painting: colours, background, then the text centred.
  void PaintViewCell(const gfx::TRect& ARect, bool HotTrack, bool Selected, TCalendarViewDrawStateVd DrawState,
                     gfx::TColor FontColor, const rtl::String& Text);
  // Month steps of the date views: a date beyond the years 1 to 9999 leaves it unchanged.
  static rtl::TDateTime ShiftMonths(rtl::TDateTime ADateTime, rtl::Integer Months);

 private:
  rtl::TDateTime FDate = 0;
  bool FSelectNextViewOnClick = true;
  TCustomCalendarViewPaintBufferVd* FPaintBuffer = nullptr;
  gfx::TPoint FMousePos{-1, -1};
};

class TDecadesCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TDecadesCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  void Construct() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;

 private:
  rtl::Integer CellFirstYear(rtl::Integer ACol, rtl::Integer ARow) const;
};

class TYearsCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TYearsCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  void Construct() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;

 private:
  rtl::Integer CellYear(rtl::Integer ACol, rtl::Integer ARow) const;
};

class TMonthsCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TMonthsCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  void Construct() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
};

class TDaysCalendarViewDayInfoItem : public rtl::TPersistent {
  RTL_CLASS(TDaysCalendarViewDayInfoItem, rtl::TPersistent)
 public:
  bool IsHoliday() const { return FIsHoliday; }
  void SetIsHoliday(bool Value) { FIsHoliday = Value; }

 private:
  bool FIsHoliday = false;
};

class TDaysCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TDaysCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  void Construct() override;
  void Destroy() override;

  rtl::TDateTime StartDate() const { return FStartDate; }
  rtl::Integer FirstWeekDayNum() const { return FFirstWeekDayNum; }
  TDaysCalendarViewDayInfoItem* DayInfo(rtl::Integer Index) const;
  // The first day the grid shows for the month of ADate.
  rtl::TDateTime CalcStartDate(rtl::TDateTime ADate) const;

  virtual TDaysCalendarViewDayInfoItem* CreateDayInfoItem();
  virtual void DrawDayCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State);
  virtual void DrawWeekDayNameCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State);
  virtual void DrawWeekNoCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State);

  void UpdateCellSizes() override;
  void CalcRecommendedSize(rtl::Integer& RecClientWidth, rtl::Integer& RecClientHeight) override;
  void DateTimeChanged() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void Dispatch(ui::TMessage& Message) override;

 private:
  void UpdateFirstWeekDay();
  void UpdateDatesInfo();

  TObjectListVd* FDatesInfoList = nullptr;
  rtl::Integer FFirstWeekDayNum = 0;
  rtl::TDateTime FStartDate = 0;
};

// The common base of the hour, minute and second grids: they zoom only out, to the time
// view, and handle their clicks themselves.
class TTimeUnitCalendarViewVd : public TCustomCalendarViewVd {
  RTL_CLASS(TTimeUnitCalendarViewVd, TCustomCalendarViewVd)
 public:
  using TCustomCalendarViewVd::TCustomCalendarViewVd;
  bool ZoomCalendarView(bool ZoomIn, bool Animated) override;
  bool ShowTodayInfo() override { return false; }
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
};

class THours24CalendarViewVd : public TTimeUnitCalendarViewVd {
  RTL_CLASS(THours24CalendarViewVd, TTimeUnitCalendarViewVd)
 public:
  using TTimeUnitCalendarViewVd::TTimeUnitCalendarViewVd;
  void Construct() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;

 protected:
  // The hour a cell stands for; -1 for a cell that stands for none.
  virtual rtl::Integer CellHour(rtl::Integer ACol, rtl::Integer ARow) const;
};

class THours12CalendarViewVd : public THours24CalendarViewVd {
  RTL_CLASS(THours12CalendarViewVd, THours24CalendarViewVd)
 public:
  using THours24CalendarViewVd::THours24CalendarViewVd;
  void Construct() override;
  void StepVert(bool Forward) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;

 protected:
  void Paint() override;
  rtl::Integer CellHour(rtl::Integer ACol, rtl::Integer ARow) const override;

 private:
  void DrawLabelRow(rtl::Integer ARow);

  bool FRow0Drawn = false;
  bool FRow3Drawn = false;
};

class TMinutesCalendarViewVd : public TTimeUnitCalendarViewVd {
  RTL_CLASS(TMinutesCalendarViewVd, TTimeUnitCalendarViewVd)
 public:
  using TTimeUnitCalendarViewVd::TTimeUnitCalendarViewVd;
  void Construct() override;
  void StepHorz(bool Forward) override;
  void StepVert(bool Forward) override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  bool TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) override;
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;

 protected:
  // The minute, or for the seconds grid the second, that the view steps.
  virtual rtl::Integer UnitOf(rtl::TDateTime ADateTime) const;
  // ADateTime with that unit replaced by Value (0 to 59).
  virtual rtl::TDateTime WithUnit(rtl::TDateTime ADateTime, rtl::Integer Value) const;
  // ADateTime moved by Count of the view's unit.
  virtual rtl::TDateTime IncUnit(rtl::TDateTime ADateTime, rtl::Integer Count) const;

  // The view's unit at the nearest multiple of five after a step: the minutes view rounds
  // the minute, the seconds view the second.
  virtual rtl::TDateTime RoundStep(rtl::TDateTime ADateTime) const { return RoundToFiveMinutes(ADateTime); }

 public:
  // The minute at the nearest multiple of five, the rest untouched; 60 carries into the
  // next hour, or stays at 55 where that would leave the date-time range.
  rtl::TDateTime RoundToFiveMinutes(rtl::TDateTime ADateTime) const;
};

class TSecondsCalendarViewVd : public TMinutesCalendarViewVd {
  RTL_CLASS(TSecondsCalendarViewVd, TMinutesCalendarViewVd)
 public:
  using TMinutesCalendarViewVd::TMinutesCalendarViewVd;
  void Construct() override;
  bool DateInViewRange(rtl::TDateTime ADateTime) override;
  rtl::String GetDateInfoText() override;
  rtl::TDateTime GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) override;
  void CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                      const gfx::TRect& ACellRect, const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override;

 protected:
  rtl::Integer UnitOf(rtl::TDateTime ADateTime) const override;
  rtl::TDateTime WithUnit(rtl::TDateTime ADateTime, rtl::Integer Value) const override;
  rtl::TDateTime IncUnit(rtl::TDateTime ADateTime, rtl::Integer Count) const override;
  rtl::TDateTime RoundStep(rtl::TDateTime ADateTime) const override { return RoundToFiveSeconds(ADateTime); }

 public:
  // The second at the nearest multiple of five, the milliseconds untouched; 60 carries
  // into the next minute, or stays at 55 where that would leave the date-time range.
  rtl::TDateTime RoundToFiveSeconds(rtl::TDateTime ADateTime) const;
};

}  // namespace vd
