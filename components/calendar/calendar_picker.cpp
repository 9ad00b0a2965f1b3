// The picker's model: construction, the date, the units and the view list, switching
// views with their animations, the height animation, the paint buffer, day information
// and the final choice.

#include "components/calendar/calendar_picker.h"

#include "components/calendar/calendar_views.h"
#include "components/calendar/image_transformator.h"
#include "components/calendar/time_calendar_view.h"
#include "components/tools/vd_manager.h"
#include "components/tools/working_time_calendar.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// The picker's single stored date and its one current view are the shared state everything here
// works on. Construct builds the header and footer controls, the views, the animation control and
// the paint buffer; the view list, derived from the units, then says which views can be a starting
// view. Period buttons, labels and wheel steps end in SetDateTime, plain or with a slide, which
// passes the date to the current view only. Hidden views get the date when ShowCalendarView or
// ResetStartCalendarView brings them up.
template <class T>
T* PickerMakeView(TDateTimeCalendarPickerVd* Picker) {
  T* view = rtl::Create<T>(Picker);
  view->SetParent(Picker);
  // Resize gives the views one common rectangle, so they start hidden and just the current one is
  // made visible.
  view->SetVisible(false);
  return view;
}

}  // namespace

// The cast is unchecked: it relies on the control being created with the picker as its owner, as
// Construct does. Another owner would make the result invalid.
TDateTimeCalendarPickerVd* TDateTimePickCalendarButtonVd::PickCalendar() const {
  return static_cast<TDateTimeCalendarPickerVd*>(Owner());
}

TDateTimeCalendarPickerVd* TDateTimePickCalendarDateInfoLabelVd::PickCalendar() const {
  return static_cast<TDateTimeCalendarPickerVd*>(Owner());
}

TDateTimeCalendarPickerVd* TDateTimePickCalendarTodayInfoLabelVd::PickCalendar() const {
  return static_cast<TDateTimeCalendarPickerVd*>(Owner());
}

void TDateTimeCalendarPickerVd::Construct() {
  TCustomControlVd::Construct();
  SetControlStyle(ControlStyle() + ui::TControlStyle{ui::csOpaque});
  SetDoubleBuffered(true);
  SetTabStop(true);
  // The handlers go through lambdas to the virtual methods, so a descendant that overrides
  // PeriodButtonDown or InfoLabelDown gets the clicks without hooking the controls again.
  auto periodDown = [this](rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
    PeriodButtonDown(Sender, TopButton, AutoRepeat, Handled);
  };
  auto labelDown = [this](rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
    InfoLabelDown(Sender, TopButton, AutoRepeat, Handled);
  };
  FPriorPeriodButton = rtl::Create<TDateTimePickCalendarButtonVd>(this);
  FPriorPeriodButton->SetStyle(cmpsPriorPeriodVd);
  FPriorPeriodButton->SetOnDown(periodDown);
  FPriorPeriodButton->SetParent(this);
  FNextPeriodButton = rtl::Create<TDateTimePickCalendarButtonVd>(this);
  FNextPeriodButton->SetStyle(cmpsNextPeriodVd);
  FNextPeriodButton->SetOnDown(periodDown);
  FNextPeriodButton->SetParent(this);
  FDateInfo = rtl::Create<TDateTimePickCalendarDateInfoLabelVd>(this);
  FDateInfo->SetOnDown(labelDown);
  FDateInfo->SetParent(this);
  FTodayInfo = rtl::Create<TDateTimePickCalendarTodayInfoLabelVd>(this);
  FTodayInfo->SetOnDown(labelDown);
  FTodayInfo->SetParent(this);

  FCalendarViewList = rtl::Create<TObjectListVd>();
  FDecadesView = PickerMakeView<TDecadesCalendarViewVd>(this);
  FCalendarViewList->Add(FDecadesView);
  FYearsView = PickerMakeView<TYearsCalendarViewVd>(this);
  FCalendarViewList->Add(FYearsView);
  FMonthsView = PickerMakeView<TMonthsCalendarViewVd>(this);
  FCalendarViewList->Add(FMonthsView);
  FDaysView = PickerMakeView<TDaysCalendarViewVd>(this);
  FCalendarViewList->Add(FDaysView);
  FHours24View = PickerMakeView<THours24CalendarViewVd>(this);
  FHours12View = PickerMakeView<THours12CalendarViewVd>(this);
  FMinutesView = PickerMakeView<TMinutesCalendarViewVd>(this);
  FSecondsView = PickerMakeView<TSecondsCalendarViewVd>(this);
  FTimeView = PickerMakeView<TTimeCalendarViewVd>(this);
  FCalendarViewList->Add(FTimeView);
  // The first view is set by hand because ShowCalendarView hides the previous current view and so
  // needs one to exist already.
  FCurrentCalendarView = FDaysView;
  FDaysView->SetVisible(true);

  FImageTrans = rtl::Create<TImageTransformatorVd>(this);
  FImageTrans->SetParent(this);
  FImageTrans->SetVisible(false);
  FPaintBuffer = rtl::Create<TDateTimePickCalendarPaintBufferVd>();

  FTimeUnits = TCalendarDateTimeUnitsVd{cdtuYearVd, cdtuMonthVd, cdtuDayVd};
  // This has to follow the creation of the views, buttons and labels: it resets the time view's
  // grid and sets the visibility of header controls.
  ResetCalendarViewList();
  ResetCalendarFont();
}

void TDateTimeCalendarPickerVd::Destroy() {
  // The views are freed through their fields, before the list. The list must therefore only refer
  // to them, or they would be freed twice.
  rtl::FreeAndNil(FDecadesView);
  rtl::FreeAndNil(FYearsView);
  rtl::FreeAndNil(FMonthsView);
  rtl::FreeAndNil(FDaysView);
  rtl::FreeAndNil(FHours24View);
  rtl::FreeAndNil(FHours12View);
  rtl::FreeAndNil(FMinutesView);
  rtl::FreeAndNil(FSecondsView);
  rtl::FreeAndNil(FTimeView);
  // The current view was just one of the objects freed above. Clearing the pointer lets the null
  // checks in KeyDown, CancelViewMode and SetDateTime hold if they are reached during the
  // inherited teardown.
  FCurrentCalendarView = nullptr;
  rtl::FreeAndNil(FCalendarViewList);
  rtl::FreeAndNil(FDateInfo);
  rtl::FreeAndNil(FTodayInfo);
  rtl::FreeAndNil(FImageTrans);
  rtl::FreeAndNil(FPaintBuffer);
  TCustomControlVd::Destroy();
}

void TDateTimeCalendarPickerVd::SetDateTime(rtl::TDateTime Value) {
  if (Value == FDateTime) return;
  FDateTime = Value;
  // The view takes the date before the label repaints, since the label's text comes from the
  // current view's GetDateInfoText.
  if (FCurrentCalendarView != nullptr) FCurrentCalendarView->SetDateTime(Value);
  Invalidate();
  if (HandleAllocated()) FDateInfo->Repaint();
}

void TDateTimeCalendarPickerVd::SetDateTimeAnimated(rtl::TDateTime Value) {
  TCustomCalendarViewVd* view = FCurrentCalendarView;
  if (Value == FDateTime || view == nullptr) return;
  // A date within the period on display needs no slide; only the selection moves.
  if (view->DateInViewRange(Value)) {
    SetDateTime(Value);
    return;
  }
  // The direction compares the new date with the view's own, so it must be settled before
  // SetDateTime hands the new date to the view. A later date slides right to left, an earlier one
  // left to right.
  FImageTrans->SetTransformStyle(Value > view->DateTime() ? itsRightToLeftTransformVd : itsLeftToRightTransformVd);
  FImageTrans->Reset(view, view);
  SetDateTime(Value);
  // By now the view holds the new date, so this paints the slide's target picture.
  view->PaintTo(FImageTrans->Bitmap2()->Canvas(), 0, 0);
  FImageTrans->SetTransformTime(250);
  FImageTrans->BringToFront();
  FImageTrans->Show();
  FImageTrans->AnimatedTransform();
  FImageTrans->Hide();
  Invalidate();
}

void TDateTimeCalendarPickerVd::SetTimeUnits(TCalendarDateTimeUnitsVd Value) {
  if (Value == FTimeUnits) return;
  FTimeUnits = Value;
  // The list is rebuilt first because ResetStartCalendarView picks its view from it.
  ResetCalendarViewList();
  ResetStartCalendarView();
}

void TDateTimeCalendarPickerVd::SetInputMethod(TInteractiveInputMethodVd Value) {
  if (Value == FInputMethod) return;
  FInputMethod = Value;
  Invalidate();
}

void TDateTimeCalendarPickerVd::ResetStartCalendarView() {
  TCustomCalendarViewVd* start = nullptr;
  // The order is the preference: the finest date view wins, and the time views come after all date
  // views. With year and month units only, the days view is not in the list, so the months view is
  // chosen.
  for (TCustomCalendarViewVd* view :
       std::initializer_list<TCustomCalendarViewVd*>{FDaysView, FMonthsView, FYearsView, FDecadesView, FTimeView,
                                                     FHours24View, FHours12View, FMinutesView, FSecondsView}) {
    if (FCalendarViewList->IndexOf(view) >= 0) {
      start = view;
      break;
    }
  }
  // With no candidate in the list the current view stays, so FCurrentCalendarView does not become
  // null here.
  if (start == nullptr || start == FCurrentCalendarView) return;
  FCurrentCalendarView->Hide();
  FCurrentCalendarView = start;
  start->Show();
  start->SetDateTime(FDateTime);
  UpdateTodayInfoVisible();
}

TDaysCalendarViewDayInfoItem* TDateTimeCalendarPickerVd::CreateDayInfoItem() {
  return rtl::Create<TDaysCalendarViewDayInfoItem>();
}

// DeriveCalendarFont reads this font as the source and writes the result to Font(). By default
// both are the same object; an override can supply a separate source.
gfx::TFont* TDateTimeCalendarPickerVd::GetMasterFont() { return Font(); }

// The loop runs synchronously, repainting after each step of 2 pixels, and the last SetHeight
// corrects an overshoot. Growing from 200 to 205 goes through 202, 204 and 206, then settles on
// 205.
void TDateTimeCalendarPickerVd::AnimateHeight(rtl::Integer NewHeight) {
  if (Height() < NewHeight) {
    while (Height() < NewHeight) {
      SetHeight(Height() + 2);
      Repaint();
    }
  } else {
    do {
      SetHeight(Height() - 2);
      Repaint();
    } while (Height() > NewHeight);
  }
  SetHeight(NewHeight);
}

void TDateTimeCalendarPickerVd::UpdateTodayInfoVisible() {
  FTodayInfo->SetVisible(FCurrentCalendarView != nullptr && FCurrentCalendarView->ShowTodayInfo());
  Invalidate();
}

void TDateTimeCalendarPickerVd::InfoLabelDown(rtl::TObject* Sender, bool, bool&, bool&) {
  if (Sender == FDateInfo) {
    FCurrentCalendarView->ZoomCalendarView(false, true);
  } else if (Sender == FTodayInfo) {
    // On another day the click moves to today and carries over the time of day already chosen.
    // When the date is today already, the click counts as the final choice, so a second click on
    // the label confirms.
    if (!rtl::SameDate(FDateTime, rtl::Date())) {
      rtl::TDateTime today = rtl::Date();
      ReplaceTimeVd(today, FDateTime);
      SetDateTime(today);
    } else {
      SelectionMade(7);
    }
  }
}

void TDateTimeCalendarPickerVd::CalcRecommendedSize(rtl::Integer& RecClientWidth, rtl::Integer& RecClientHeight) {
  RecClientWidth = Width();
  RecClientHeight = Height();
  // Measuring text needs a canvas with a window behind it; until then the current size is the
  // answer.
  if (!HandleAllocated()) return;
  Canvas()->Font()->Assign(Font());
  const int h = Canvas()->TextHeight(u"Wg");
  const auto a = static_cast<int>(rtl::Round(1.5 * h));
  FDaysView->HandleNeeded();
  rtl::Integer daysWidth = FDaysView->Width();
  rtl::Integer daysHeight = FDaysView->Height();
  FDaysView->CalcRecommendedSize(daysWidth, daysHeight);
  RecClientWidth = daysWidth;
  // The height is two text heights for the header, the days view, one and a half text heights for
  // the footer, and 2 pixels more. With h = 16, a is 24 and the total is daysHeight + 58. The days
  // view is measured whichever view is current. Resize divides the client area by the same h and
  // a, so change them together.
  RecClientHeight = 2 * h + daysHeight + a + 2;
}

void TDateTimeCalendarPickerVd::PeriodButtonDown(rtl::TObject* Sender, bool, bool& AutoRepeat, bool&) {
  if (Sender == FNextPeriodButton)
    NextPeriod(true);
  else
    PriorPeriod(true);
  // Setting this asks the button to keep firing while it is held down.
  AutoRepeat = true;
}

void TDateTimeCalendarPickerVd::SelectionMade(rtl::Integer Kind) {
  if (Kind == 7) DoDateTimeSelected();
}

// The picker's and the labels' paint code calls this before drawing, so the colours are fetched
// anew from the draw style and a change of style needs no more than a repaint.
void TDateTimeCalendarPickerVd::UpdatePaintBuffer() {
  TDateTimeCalendarPickerDrawStyleVd* style = DateTimeCalendarPickerDrawStyleVd();
  TDateTimePickCalendarPaintBufferVd* b = FPaintBuffer;
  b->NormalCellBrushColor = style->NormalCellBrushColor();
  b->NormalCellFontColor = style->NormalCellFontColor();
  b->HotTrackCellFontColor = style->HotTrackCellFontColor();
  b->SelectedCellBrushColor = style->SelectedCellBrushColor();
  b->SelectedCellFontColor = style->SelectedCellFontColor();
  b->OutsidePeriod = style->OutsidePeriodCellFontColor();
  b->HotTrackCellBrushColor = style->HotTrackCellBrushColor();
  b->TodayCellFrameColor = style->TodayCellFrameColor();
  b->InsideHorzFrameColor = style->InsideHorzFrameColor();
  b->InsideVertFrameColor = style->InsideVertFrameColor();
  b->HolidayFontColor = style->HolidayFontColor();
  b->HolidaySelectedFontColor = style->HolidaySelectedFontColor();
  b->HolidayOutsidePeriodFontColor = style->HolidayOutsidePeriodFontColor();
  style->SetCalendarWeekNoFontData(this, Font(), b->CalendarWeekNoFont());
}

void TDateTimeCalendarPickerVd::ShowCalendarView(TCustomCalendarViewVd* View, bool ZoomIn, bool Animated) {
  TCustomCalendarViewVd* old = FCurrentCalendarView;
  if (View == old) return;
  if (Animated) {
    // The incoming view may have missed date changes while hidden, so it gets the date before the
    // transition is prepared from it.
    View->SetDateTime(FDateTime);
    FImageTrans->Reset(old, View);
    FImageTrans->SetTransformTime(300);
    if (ZoomIn) {
      FImageTrans->SetTransformStyle(itsZoomInTransformVd);
      // Zooming in starts from the selected cell of the old view, which opens up into the new one.
      FImageTrans->SetZoomWinRect(old->CellRect(old->Col(), old->Row()));
    }
    FImageTrans->BringToFront();
    // The animation control is on top before the views are swapped, so the swap happens behind it.
    FImageTrans->Show();
  }
  old->Hide();
  FCurrentCalendarView = View;
  View->Show();
  View->SetDateTime(FDateTime);
  View->UpdateMousePos();
  UpdateTodayInfoVisible();
  Repaint();
  if (Animated) {
    if (!ZoomIn) {
      FImageTrans->SetTransformStyle(itsZoomOutTransformVd);
      // Zooming out shrinks into the new view's selected cell, so the rectangle is read once that
      // view is current and holds the date.
      FImageTrans->SetZoomWinRect(View->CellRect(View->Col(), View->Row()));
    }
    FImageTrans->AnimatedTransform();
    FImageTrans->Hide();
  }
  rtl::Integer width = 0;
  rtl::Integer height = 0;
  CalcRecommendedSize(width, height);
  AnimateHeight(height);
}

void TDateTimeCalendarPickerVd::NextPeriod(bool Animated) {
  // The current view decides how far a period reaches; the flag gives the direction, true for
  // forward and false for back.
  const rtl::TDateTime date = FCurrentCalendarView->GetNextPeriodDate(FDateTime, true);
  if (Animated)
    SetDateTimeAnimated(date);
  else
    SetDateTime(date);
}

void TDateTimeCalendarPickerVd::PriorPeriod(bool Animated) {
  const rtl::TDateTime date = FCurrentCalendarView->GetNextPeriodDate(FDateTime, false);
  if (Animated)
    SetDateTimeAnimated(date);
  else
    SetDateTime(date);
}

void TDateTimeCalendarPickerVd::ResetCalendarViewList() {
  // Clearing drops references only: the views stay alive in their fields and are added again
  // below, from coarse to fine.
  FCalendarViewList->Clear();
  if (FTimeUnits.Contains(cdtuYearVd)) {
    FCalendarViewList->Add(FDecadesView);
    FCalendarViewList->Add(FYearsView);
  }
  if (FTimeUnits.Contains(cdtuMonthVd)) FCalendarViewList->Add(FMonthsView);
  if (FTimeUnits.Contains(cdtuDayVd)) FCalendarViewList->Add(FDaysView);
  const bool timeUnits =
      FTimeUnits.Contains(cdtuHourVd) || FTimeUnits.Contains(cdtuMinuteVd) || FTimeUnits.Contains(cdtuSecondVd);
  // A time unit alone is not enough; the manager must exist and allow the time page. With time
  // units only and no such page the list stays empty, and ResetStartCalendarView then keeps the
  // current view.
  if (timeUnits && VoDidManager() != nullptr && VoDidManager()->DateTimeCalendarPickerShowTimeSelectionPage())
    FCalendarViewList->Add(FTimeView);
  FTimeView->ResetGrid();
  const bool dateUnits =
      FTimeUnits.Contains(cdtuYearVd) || FTimeUnits.Contains(cdtuMonthVd) || FTimeUnits.Contains(cdtuDayVd);
  // Stepping by period and naming the period make sense only for dates, so a time-only picker
  // hides these header controls.
  FPriorPeriodButton->SetVisible(dateUnits);
  FNextPeriodButton->SetVisible(dateUnits);
  FDateInfo->SetVisible(dateUnits);
}

void TDateTimeCalendarPickerVd::DoDateTimeSelected() {
  if (FOnDateTimeSelected) FOnDateTimeSelected(this);
}

void TDateTimeCalendarPickerVd::FillDayInfo(TDaysCalendarViewDayInfoItem* Item, rtl::TDateTime ADate) {
  TWorkingTimeCalendarVd* calendar = WorkingTimeCalendar();
  // Without a working time calendar no day is marked as a holiday.
  Item->SetIsHoliday(calendar != nullptr && !calendar->IsWorkday(ADate));
}

}  // namespace vd
