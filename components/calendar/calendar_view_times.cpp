// The hour, minute and second grids the time view opens: they set their unit on a press
// and go back to the time view (or on to a finer grid) on a click or Enter.

#include "components/calendar/calendar_views.h"
#include "components/calendar/time_calendar_view.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/text/date_units.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// Lets the user pick an hour, minute or second from a grid, with each cell standing for one value
// of that unit. A press goes through the base view to TryDateFromCell, which replaces the one unit
// and keeps the rest of the date-time; the click that follows changes the view. Arrow keys step
// the picker's date by a cell or a row, within the date-time range. The 12-hour grid reuses the
// 24-hour one with a different cell mapping, and the seconds grid reuses the minutes grid by
// overriding its unit operations. Changes to either parent therefore reach its child.
bool TimesInRange(rtl::TDateTime ADateTime) { return ADateTime >= rtl::MinDateTime && ADateTime <= rtl::MaxDateTime; }

// A step that would leave the date-time range leaves the date as it is.
void TimesStepTo(TDateTimeCalendarPickerVd* Calendar, rtl::TDateTime ADateTime) {
  if (TimesInRange(ADateTime)) Calendar->SetDateTimeAnimated(ADateTime);
}

rtl::String TimesShortDate(rtl::TDateTime ADateTime) {
  return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, ADateTime);
}

rtl::String TimesTwoDigits(rtl::Integer Value) { return (Value < 10 ? u"0" : u"") + rtl::IntToStr(Value); }

// The date-time with one of hour, minute or second replaced.
rtl::TDateTime TimesReplace(rtl::TDateTime ADateTime, int Hour, int Minute, int Second) {
  // A negative argument keeps that part, as do the date and the milliseconds in every case:
  // 10:12:07 with (-1, 35, -1) becomes 10:35:07. Values that are given must be valid for their
  // unit.
  rtl::Word y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  rtl::DecodeDateTime(ADateTime, y, mo, d, h, mi, s, ms);
  return rtl::EncodeDateTime(y, mo, d, Hour < 0 ? h : static_cast<rtl::Word>(Hour),
                             Minute < 0 ? mi : static_cast<rtl::Word>(Minute),
                             Second < 0 ? s : static_cast<rtl::Word>(Second), ms);
}

}  // namespace

// --- The common base.

bool TTimeUnitCalendarViewVd::ZoomCalendarView(bool ZoomIn, bool Animated) {
  // These grids have nothing finer to zoom into. Zooming out names the time view directly instead
  // of looking up a neighbour in the picker's list as the base does.
  if (ZoomIn) return false;
  Calendar()->ShowCalendarView(Calendar()->TimeView(), false, Animated);
  return true;
}

void TTimeUnitCalendarViewVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  // Enter is taken over completely, so the base's zoom-or-select handling does not run for it.
  // Other keys keep their base meaning.
  if (Key != win::VK_RETURN) {
    TCustomCalendarViewVd::KeyDown(Key, Shift);
    return;
  }
  TTimeCalendarViewVd* timeView = Calendar()->TimeView();
  // The time view is shown before its active region moves on. With Ctrl held the user returns to
  // the region they came from.
  Calendar()->ShowCalendarView(timeView, false, true);
  // Choosing a unit by keyboard leads on to the next one.
  if (!Shift.Contains(ui::ssCtrl)) timeView->MoveActiveRegion(true);
}

// --- Hours, 24-hour clock.

void THours24CalendarViewVd::Construct() {
  TTimeUnitCalendarViewVd::Construct();
  // Makes the base click handler stop after the grid's part. Otherwise, as ZoomCalendarView
  // refuses to zoom in, a left click would count as the final selection; the overrides of
  // CellMouseClick choose the next view themselves.
  SetSelectNextViewOnClick(false);
  // Eight by three gives the 24 hours, and CellHour depends on the eight columns.
  SetColCount(8);
  SetRowCount(3);
  SetDateTime(rtl::Now());
}

// Column 5 of row 1 is hour 13. The 12-hour grid overrides this mapping, and painting and hit
// testing both go through it.
rtl::Integer THours24CalendarViewVd::CellHour(rtl::Integer ACol, rtl::Integer ARow) const { return ARow * 8 + ACol; }

void THours24CalendarViewVd::StepHorz(bool Forward) {
  TimesStepTo(Calendar(), rtl::IncMinute(Calendar()->DateTime(), Forward ? 60 : -60));
}

void THours24CalendarViewVd::StepVert(bool Forward) {
  // 480 minutes is eight hours, one row. A step past midnight changes the date as well.
  TimesStepTo(Calendar(), rtl::IncMinute(Calendar()->DateTime(), Forward ? 480 : -480));
}

bool THours24CalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) { return rtl::SameDate(ADateTime, DateTime()); }

rtl::String THours24CalendarViewVd::GetDateInfoText() { return TimesShortDate(DateTime()); }

rtl::TDateTime THours24CalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  // The view covers one day, so a period is 24 hours. At the ends of the range the date is
  // returned unchanged.
  const rtl::TDateTime date = rtl::IncHour(ADateTime, MoveForward ? 24 : -24);
  return TimesInRange(date) ? date : ADateTime;
}

bool THours24CalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  const rtl::Integer hour = CellHour(Cell.X, Cell.Y);
  // The 12-hour grid reports its label rows as hour -1. Refusing them here also keeps -1 from
  // reaching TimesReplace, where it would mean keeping the hour.
  if (hour < 0) return false;
  ADateTime = TimesReplace(DateTime(), hour, -1, -1);
  return true;
}

void THours24CalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      TGridDrawState State) {
  const rtl::Integer hour = CellHour(ACol, ARow);
  PaintViewCell(ARect, IsHotTrack(State), hour == rtl::HourOf(DateTime()), {}, gfx::clNone, rtl::IntToStr(hour));
}

void THours24CalendarViewVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                            const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                            const gfx::TPoint& InCellPos) {
  TTimeUnitCalendarViewVd::CellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  TDateTimeCalendarPickerVd* calendar = Calendar();
  const TCalendarDateTimeUnitsVd units = calendar->TimeUnits();
  // Goes straight on to the minutes when minutes are in use and seconds are not. Any other left
  // click, and a right click, returns to the time view.
  if (Button == ui::mbLeft && units.Contains(cdtuMinuteVd) && !units.Contains(cdtuSecondVd))
    calendar->ShowCalendarView(calendar->MinutesView(), true, true);
  else if (Button == ui::mbLeft || Button == ui::mbRight)
    calendar->ShowCalendarView(calendar->TimeView(), false, true);
}

// --- Hours, 12-hour clock.

void THours12CalendarViewVd::Construct() {
  THours24CalendarViewVd::Construct();
  // Replaces the 8 by 3 grid set by the parent. Six columns by six rows leave rows 0 and 3 for the
  // labels and two rows of hours under each.
  SetColCount(6);
  SetRowCount(6);
}

// Returns the hour on the 24-hour clock: row 1 holds 0 to 5, row 2 holds 6 to 11, row 4 starts at
// 24 - 12 = 12 and row 5 ends at 5 + 30 - 12 = 23. The label rows give -1.
rtl::Integer THours12CalendarViewVd::CellHour(rtl::Integer ACol, rtl::Integer ARow) const {
  if (ARow == 1 || ARow == 2) return ACol + 6 * ARow - 6;
  if (ARow == 4 || ARow == 5) return ACol + 6 * ARow - 12;
  return -1;
}

void THours12CalendarViewVd::StepVert(bool Forward) {
  // 360 minutes is six hours, one row. Because the step is in time and not in cells, it passes
  // over the label row: from 8 in row 2 it reaches 14 in row 4, in the same column.
  TimesStepTo(Calendar(), rtl::IncMinute(Calendar()->DateTime(), Forward ? 360 : -360));
}

void THours12CalendarViewVd::Paint() {
  // The flags hold for a single paint pass, so they are cleared before the grid starts drawing
  // cells.
  FRow0Drawn = false;
  FRow3Drawn = false;
  THours24CalendarViewVd::Paint();
}

void THours12CalendarViewVd::DrawLabelRow(rtl::Integer ARow) {
  // The label spans the whole row: column 0's rectangle widened by the other columns.
  gfx::TRect r = CellRect(0, ARow);
  for (rtl::Integer c = 1; c < ColCount(); ++c) r.Right += ColWidths(c);
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  // Sets the plain colours after the font is assigned, since the assignment replaces the font
  // colour.
  SetCellCanvasColors(false, false);
  canvas->FillRect(r);
  WriteCellTextVd(canvas, r, false, 0, 0, ARow == 0 ? u"AM" : u"PM", rtl::taCenter, ui::tlCenter, false, false, 0, 0,
                  false, true);
}

void THours12CalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      TGridDrawState State) {
  if (ARow == 0 || ARow == 3) {
    bool& drawn = ARow == 0 ? FRow0Drawn : FRow3Drawn;
    // Column 0 draws the label for the whole row, and the cells after it must then leave it alone.
    // If another column is drawn without column 0 having been drawn in this pass, it draws the
    // label itself, so a partial repaint does not lose it.
    if (ACol == 0) {
      DrawLabelRow(ARow);
      drawn = true;
    } else if (!drawn) {
      DrawLabelRow(ARow);
    }
    return;
  }
  const rtl::Integer hour = CellHour(ACol, ARow);
  // Hours 0 and 12 both show as 12, and 13 shows as 1. The selection test below still uses the
  // 24-hour value, so the two halves of the day are not confused.
  const rtl::Integer shown = hour % 12 == 0 ? 12 : hour % 12;
  PaintViewCell(ARect, IsHotTrack(State), hour == rtl::HourOf(DateTime()), {}, gfx::clNone, rtl::IntToStr(shown));
}

void THours12CalendarViewVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                            const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                            const gfx::TPoint& InCellPos) {
  THours24CalendarViewVd::CellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  TDateTimeCalendarPickerVd* calendar = Calendar();
  const TCalendarDateTimeUnitsVd units = calendar->TimeUnits();
  if (Button == ui::mbLeft && CellHour(Cell.X, Cell.Y) >= 0) {
    if (units.Contains(cdtuMinuteVd))
      calendar->ShowCalendarView(calendar->MinutesView(), true, true);
    else if (units.Contains(cdtuSecondVd))
      calendar->ShowCalendarView(calendar->SecondsView(), true, true);
    else
      calendar->ShowCalendarView(calendar->TimeView(), false, true);
  } else if (Button == ui::mbRight) {
    calendar->ShowCalendarView(calendar->TimeView(), false, true);
  }
}

// --- Minutes and seconds.

void TMinutesCalendarViewVd::Construct() {
  TTimeUnitCalendarViewVd::Construct();
  SetSelectNextViewOnClick(false);
  // Twelve cells in steps of five cover 0 to 55. The seconds grid takes over the same layout.
  SetColCount(4);
  SetRowCount(3);
  SetDateTime(rtl::Now());
}

// UnitOf, WithUnit and IncUnit are the points where the seconds grid differs. Stepping, hit
// testing and painting below use them and so serve both grids.
rtl::Integer TMinutesCalendarViewVd::UnitOf(rtl::TDateTime ADateTime) const { return rtl::MinuteOf(ADateTime); }

rtl::TDateTime TMinutesCalendarViewVd::WithUnit(rtl::TDateTime ADateTime, rtl::Integer Value) const {
  return TimesReplace(ADateTime, -1, Value, -1);
}

rtl::TDateTime TMinutesCalendarViewVd::IncUnit(rtl::TDateTime ADateTime, rtl::Integer Count) const {
  return rtl::IncMinute(ADateTime, Count);
}

// Rounds to the nearest multiple of five and keeps the seconds: minute 37 is 7.4 fives and gives
// 35, 38 is 7.6 and gives 40, and 58 gives 60, which is carried into the hour.
rtl::TDateTime TMinutesCalendarViewVd::RoundToFiveMinutes(rtl::TDateTime ADateTime) const {
  // Spelled out rather than through the unit operations: the seconds view overrides those
  // and must still round the minute here.
  const auto rounded = static_cast<rtl::Integer>(rtl::Round(rtl::MinuteOf(ADateTime) / 60.0 * 12)) * 5;
  if (rounded < 60) return TimesReplace(ADateTime, -1, rounded, -1);
  // 60 is the next whole hour unless that lies beyond the range.
  const rtl::TDateTime carried = rtl::IncHour(TimesReplace(ADateTime, -1, 0, -1), 1);
  // In the last hour of the range the carry is dropped and the minute stays at 55.
  return carried <= rtl::MaxDateTime ? carried : TimesReplace(ADateTime, -1, 55, -1);
}

void TMinutesCalendarViewVd::StepHorz(bool Forward) {
  const rtl::TDateTime date = IncUnit(Calendar()->DateTime(), Forward ? 5 : -5);
  // The range is tested before RoundStep and again in TimesStepTo, because RoundStep may change
  // the value.
  if (TimesInRange(date)) TimesStepTo(Calendar(), RoundStep(date));
}

void TMinutesCalendarViewVd::StepVert(bool Forward) {
  // Twenty units is a row of four cells.
  const rtl::TDateTime date = IncUnit(Calendar()->DateTime(), Forward ? 20 : -20);
  if (TimesInRange(date)) TimesStepTo(Calendar(), RoundStep(date));
}

bool TMinutesCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  // The view covers one hour of one day.
  return rtl::SameDate(ADateTime, DateTime()) && rtl::HourOf(ADateTime) == rtl::HourOf(DateTime());
}

rtl::String TMinutesCalendarViewVd::GetDateInfoText() {
  return TimesShortDate(DateTime()) + u" " + rtl::FormatDateTime(u"HH", DateTime()) + u":(M)";
}

rtl::TDateTime TMinutesCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  const rtl::TDateTime date = rtl::IncMinute(ADateTime, MoveForward ? 60 : -60);
  return TimesInRange(date) ? date : ADateTime;
}

bool TMinutesCalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  // Column 3 of row 1 is (4 + 3) * 5 = 35. WithUnit decides whether that is a minute or a second.
  ADateTime = WithUnit(DateTime(), (Cell.Y * ColCount() + Cell.X) * 5);
  return true;
}

void TMinutesCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      TGridDrawState State) {
  const rtl::Integer value = (ARow * ColCount() + ACol) * 5;
  // The match is exact, so a value between the steps, such as 37, leaves no cell selected.
  PaintViewCell(ARect, IsHotTrack(State), value == UnitOf(DateTime()), {}, gfx::clNone, TimesTwoDigits(value));
}

void TMinutesCalendarViewVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                            const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                            const gfx::TPoint& InCellPos) {
  TTimeUnitCalendarViewVd::CellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  // The press has already set the value, so either button just returns.
  if (Button == ui::mbLeft || Button == ui::mbRight) Calendar()->ShowCalendarView(Calendar()->TimeView(), false, true);
}

void TSecondsCalendarViewVd::Construct() { TMinutesCalendarViewVd::Construct(); }

rtl::Integer TSecondsCalendarViewVd::UnitOf(rtl::TDateTime ADateTime) const { return rtl::SecondOf(ADateTime); }

rtl::TDateTime TSecondsCalendarViewVd::WithUnit(rtl::TDateTime ADateTime, rtl::Integer Value) const {
  return TimesReplace(ADateTime, -1, -1, Value);
}

rtl::TDateTime TSecondsCalendarViewVd::IncUnit(rtl::TDateTime ADateTime, rtl::Integer Count) const {
  return rtl::IncSecond(ADateTime, Count);
}

// Works like the minute rounding one unit lower: 12:59:58 rounds to 60 seconds and becomes
// 13:00:00.
rtl::TDateTime TSecondsCalendarViewVd::RoundToFiveSeconds(rtl::TDateTime ADateTime) const {
  const auto rounded = static_cast<rtl::Integer>(rtl::Round(rtl::SecondOf(ADateTime) / 60.0 * 12)) * 5;
  if (rounded < 60) return TimesReplace(ADateTime, -1, -1, rounded);
  // 60 is the next whole minute unless that lies beyond the range.
  const rtl::TDateTime carried = rtl::IncMinute(TimesReplace(ADateTime, -1, -1, 0), 1);
  // Within the last minute of the range the second stays at 55 instead of carrying.
  return carried <= rtl::MaxDateTime ? carried : TimesReplace(ADateTime, -1, -1, 55);
}

bool TSecondsCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  // The inherited test covers the day and the hour; the minute is added because this view spans a
  // single minute.
  return TMinutesCalendarViewVd::DateInViewRange(ADateTime) && rtl::MinuteOf(ADateTime) == rtl::MinuteOf(DateTime());
}

rtl::String TSecondsCalendarViewVd::GetDateInfoText() {
  return TimesShortDate(DateTime()) + u" " + rtl::FormatDateTime(u"HH:NN", DateTime()) + u":(S)";
}

rtl::TDateTime TSecondsCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  // 60 seconds moves to the neighbouring minute, the span of this view.
  const rtl::TDateTime date = rtl::IncSecond(ADateTime, MoveForward ? 60 : -60);
  return TimesInRange(date) ? date : ADateTime;
}

void TSecondsCalendarViewVd::CellMouseClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                            const gfx::TPoint&, const gfx::TPoint&) {
  // Any button goes back; the grid's own click event is not fired here.
  Calendar()->ShowCalendarView(Calendar()->TimeView(), false, true);
}

}  // namespace vd
