#pragma once
// The date-time calendar picker: a header with the period buttons and the period's name,
// one calendar view at a time, and a footer with today's date. It keeps the chosen date,
// makes the views, switches between them with slides and zooms, and reports a final
// choice through OnDateTimeSelected. The views call back into it for the date, the view
// list and the input method.

#include "components/base/custom_control.h"
#include "components/base/object_list.h"
#include "components/calendar/calendar_draw_style.h"
#include "components/tools/text/date_units.h"
#include "components/tools/buttons/edit_button_control.h"
#include "platform/rtl/event.h"

namespace vd {

class TCustomCalendarViewVd;
class TDecadesCalendarViewVd;
class TYearsCalendarViewVd;
class TMonthsCalendarViewVd;
class TDaysCalendarViewVd;
class THours24CalendarViewVd;
class THours12CalendarViewVd;
class TMinutesCalendarViewVd;
class TSecondsCalendarViewVd;
class TTimeCalendarViewVd;
class TDaysCalendarViewDayInfoItem;
class TImageTransformatorVd;
class TDateTimeCalendarPickerVd;

// The last kind of input: hot-track highlights show only after mouse input, the time
// view's keyboard region only after key input.
enum TInteractiveInputMethodVd { iimKeyboardVd, iimMouseVd };

enum TDateTimePickCalendarButtonStyleVd { cmpsPriorPeriodVd, cmpsNextPeriodVd };

// The header's period buttons.
class TDateTimePickCalendarButtonVd : public TSpeedButtonVd {
  RTL_CLASS(TDateTimePickCalendarButtonVd, TSpeedButtonVd)
 public:
  explicit TDateTimePickCalendarButtonVd(rtl::TComponent* AOwner) : TSpeedButtonVd(AOwner) {}
  TDateTimePickCalendarButtonStyleVd Style() const { return FStyle; }
  void SetStyle(TDateTimePickCalendarButtonStyleVd Value) { FStyle = Value; }
  TDateTimeCalendarPickerVd* PickCalendar() const;

 protected:
  void Paint() override;

 private:
  TDateTimePickCalendarButtonStyleVd FStyle = cmpsPriorPeriodVd;
};

// The header's label naming the period shown.
class TDateTimePickCalendarDateInfoLabelVd : public TSpeedButtonVd {
  RTL_CLASS(TDateTimePickCalendarDateInfoLabelVd, TSpeedButtonVd)
 public:
  explicit TDateTimePickCalendarDateInfoLabelVd(rtl::TComponent* AOwner) : TSpeedButtonVd(AOwner) {}
  TDateTimeCalendarPickerVd* PickCalendar() const;

 protected:
  void Paint() override;
};

// The footer's label with today's date.
class TDateTimePickCalendarTodayInfoLabelVd : public TSpeedButtonVd {
  RTL_CLASS(TDateTimePickCalendarTodayInfoLabelVd, TSpeedButtonVd)
 public:
  explicit TDateTimePickCalendarTodayInfoLabelVd(rtl::TComponent* AOwner) : TSpeedButtonVd(AOwner) {}
  TDateTimeCalendarPickerVd* PickCalendar() const;
  // The text the label shows: "Today: <short date> ".
  rtl::String TodayText() const;

 protected:
  void Paint() override;
};

class TDateTimeCalendarPickerVd : public TCustomControlVd {
  RTL_CLASS(TDateTimeCalendarPickerVd, TCustomControlVd)
 public:
  explicit TDateTimeCalendarPickerVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // calendar_picker.cpp: the date, the units and the view list.
  rtl::TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(rtl::TDateTime Value);
  // Slides the view when the date leaves the period it shows.
  void SetDateTimeAnimated(rtl::TDateTime Value);
  TCalendarDateTimeUnitsVd TimeUnits() const { return FTimeUnits; }
  void SetTimeUnits(TCalendarDateTimeUnitsVd Value);
  TCustomCalendarViewVd* CurrentCalendarView() const { return FCurrentCalendarView; }
  TObjectListVd* CalendarViewList() const { return FCalendarViewList; }
  const rtl::TNotifyEvent& OnDateTimeSelected() const { return FOnDateTimeSelected; }
  void SetOnDateTimeSelected(rtl::TNotifyEvent Value) { FOnDateTimeSelected = std::move(Value); }
  TInteractiveInputMethodVd InputMethod() const { return FInputMethod; }
  void SetInputMethod(TInteractiveInputMethodVd Value);
  void ResetStartCalendarView();
  void RecomndedSize(rtl::Integer&, rtl::Integer&) {}
  // Re-derives the calendar font from the master font.
  void ResetCalendarFont();
  // Resizes to CalcRecommendedSize, keeping left and top.
  void AdjustSizeToRecommended();
  TDateTimePickCalendarPaintBufferVd* PaintBuffer() const { return FPaintBuffer; }

  TDecadesCalendarViewVd* DecadesView() const { return FDecadesView; }
  TYearsCalendarViewVd* YearsView() const { return FYearsView; }
  TMonthsCalendarViewVd* MonthsView() const { return FMonthsView; }
  TDaysCalendarViewVd* DaysView() const { return FDaysView; }
  THours24CalendarViewVd* Hours24View() const { return FHours24View; }
  THours12CalendarViewVd* Hours12View() const { return FHours12View; }
  TMinutesCalendarViewVd* MinutesView() const { return FMinutesView; }
  TSecondsCalendarViewVd* SecondsView() const { return FSecondsView; }
  TTimeCalendarViewVd* TimeView() const { return FTimeView; }
  TDateTimePickCalendarButtonVd* PriorPeriodButton() const { return FPriorPeriodButton; }
  TDateTimePickCalendarButtonVd* NextPeriodButton() const { return FNextPeriodButton; }
  TDateTimePickCalendarDateInfoLabelVd* DateInfo() const { return FDateInfo; }
  TDateTimePickCalendarTodayInfoLabelVd* TodayInfo() const { return FTodayInfo; }
  TImageTransformatorVd* ImageTrans() const { return FImageTrans; }

  // The virtual operations, in the order the class introduces them.
  virtual TDaysCalendarViewDayInfoItem* CreateDayInfoItem();
  virtual gfx::TFont* GetMasterFont();
  virtual void AnimateHeight(rtl::Integer NewHeight);
  virtual void UpdateTodayInfoVisible();
  virtual void InfoLabelDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void CalcRecommendedSize(rtl::Integer& RecClientWidth, rtl::Integer& RecClientHeight);
  virtual void PeriodButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  // Only kind 7, a final choice, does anything.
  virtual void SelectionMade(rtl::Integer Kind);
  virtual void UpdatePaintBuffer();
  virtual void ShowCalendarView(TCustomCalendarViewVd* View, bool ZoomIn, bool Animated);
  virtual void NextPeriod(bool Animated);
  virtual void PriorPeriod(bool Animated);
  virtual void ResetCalendarViewList();
  virtual void DoDateTimeSelected();
  virtual void FillDayInfo(TDaysCalendarViewDayInfoItem* Item, rtl::TDateTime ADate);

 protected:
  // calendar_picker_window.cpp: the window, layout, painting, input and fonts.
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(ui::TMessage& Message) override;
  void Resize() override;
  void Paint() override;
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;

 private:
  void DeriveCalendarFont();
  void CancelViewMode();
  bool WheelStep(bool Down, ui::TShiftState Shift);

  TObjectListVd* FCalendarViewList = nullptr;
  TCustomCalendarViewVd* FCurrentCalendarView = nullptr;
  TDecadesCalendarViewVd* FDecadesView = nullptr;
  TYearsCalendarViewVd* FYearsView = nullptr;
  TMonthsCalendarViewVd* FMonthsView = nullptr;
  TDaysCalendarViewVd* FDaysView = nullptr;
  THours24CalendarViewVd* FHours24View = nullptr;
  THours12CalendarViewVd* FHours12View = nullptr;
  TMinutesCalendarViewVd* FMinutesView = nullptr;
  TSecondsCalendarViewVd* FSecondsView = nullptr;
  TTimeCalendarViewVd* FTimeView = nullptr;
  rtl::TDateTime FDateTime = 0;
  TCalendarDateTimeUnitsVd FTimeUnits{cdtuYearVd, cdtuMonthVd, cdtuDayVd};
  TDateTimePickCalendarButtonVd* FPriorPeriodButton = nullptr;
  TDateTimePickCalendarButtonVd* FNextPeriodButton = nullptr;
  TDateTimePickCalendarDateInfoLabelVd* FDateInfo = nullptr;
  TDateTimePickCalendarTodayInfoLabelVd* FTodayInfo = nullptr;
  TImageTransformatorVd* FImageTrans = nullptr;
  TDateTimePickCalendarPaintBufferVd* FPaintBuffer = nullptr;
  TInteractiveInputMethodVd FInputMethod = iimKeyboardVd;
  bool FInternalFontSet = false;
  rtl::TNotifyEvent FOnDateTimeSelected;
  gfx::TPoint FMousePos{-1, -1};
};

}  // namespace vd
