// The days view: six weeks from the first weekday on or before the month's first day, a
// row of weekday names above and a column of ISO week numbers on the left.

#include <algorithm>

#include "components/calendar/calendar_views.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/text/date_units.h"
#include "components/tools/vd_manager.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/numbers.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Derives a month grid from one value, the start date, and handles its painting, sizing and
// stepping. A change of date recomputes FStartDate and then refills the list of 42 day records, so
// record i, day cell i and FStartDate plus i days all mean the same day. Painting reads the
// records for holidays, and TryDateFromCell uses the same index arithmetic to turn a cell back
// into a date. Arrow steps go to the picker's date, not to the view's own copy. A change of system
// settings or style goes through the same recalculation, since the first weekday may have moved.
constexpr rtl::Integer kDayCells = 42;

// Both ends of the range count as valid.
bool DaysInRange(rtl::TDateTime ADateTime) { return ADateTime >= rtl::MinDateTime && ADateTime <= rtl::MaxDateTime; }

// The locale's first weekday, 0 Monday ... 6 Sunday.
rtl::Integer DaysLocaleFirstWeekDay() {
  const rtl::String value = rtl::GetLocaleInfo(rtl::LOCALE_USER_DEFAULT, rtl::LOCALE_IFIRSTDAYOFWEEK);
  // Just the first character is read. An empty or unexpected value falls back to Monday, so the
  // result stays within 0 to 6, which the heading arithmetic in DrawWeekDayNameCell relies on.
  if (value.empty() || value[0] < u'0' || value[0] > u'6') return 0;
  return value[0] - u'0';
}

// Without a manager nothing is highlighted. Callers may use the manager freely once this has
// returned true.
bool DaysHighlightHolidays() {
  return VoDidManager() != nullptr && VoDidManager()->DateTimeCalendarPickerHighlightHolidays();
}

}  // namespace

void TDaysCalendarViewVd::Construct() {
  TCustomCalendarViewVd::Construct();
  FDatesInfoList = rtl::Create<TObjectListVd>();
  // The records must exist before SetDateTime below, because the date change ends in
  // UpdateDatesInfo, which fills all of them by index.
  for (rtl::Integer i = 0; i < kDayCells; ++i) FDatesInfoList->Add(CreateDayInfoItem());
  SetFixedColCount(1);
  SetFixedRowCount(1);
  // One week-number column plus seven days, and one heading row plus six weeks.
  SetColCount(8);
  SetRowCount(7);
  FFirstWeekDayNum = DaysLocaleFirstWeekDay();
  FStartDate = CalcStartDate(DateTime());
  SetDateTime(rtl::Now());
}

void TDaysCalendarViewVd::Destroy() {
  // The records are freed one by one before the list that holds them. The null check covers a view
  // whose construction stopped before the list was made.
  if (FDatesInfoList != nullptr) {
    for (rtl::Integer i = 0; i < FDatesInfoList->Count(); ++i) rtl::Free(FDatesInfoList->Items(i));
    rtl::FreeAndNil(FDatesInfoList);
  }
  TCustomCalendarViewVd::Destroy();
}

TDaysCalendarViewDayInfoItem* TDaysCalendarViewVd::DayInfo(rtl::Integer Index) const {
  return static_cast<TDaysCalendarViewDayInfoItem*>(FDatesInfoList->Items(Index));
}

// Takes the Monday of the week holding the first of the month, then moves back to the locale's
// first weekday. For a month that starts on a Friday the Monday is four days earlier; with Sunday
// first (6) the shift is 6 - 7 = -1, so the grid starts five days before the first.
rtl::TDateTime TDaysCalendarViewVd::CalcStartDate(rtl::TDateTime ADate) const {
  rtl::Word year = 0, month = 0, day = 0;
  rtl::DecodeDate(ADate, year, month, day);
  const rtl::TDateTime monday = rtl::StartOfTheWeek(rtl::EncodeDate(year, month, 1));
  return FFirstWeekDayNum == 0 ? monday : rtl::IncDay(monday, FFirstWeekDayNum - 7);
}

// The picker both creates the records and fills them in UpdateDatesInfo, but this view frees them.
// The owner must be set before Construct runs, as Calendar() is read from it.
TDaysCalendarViewDayInfoItem* TDaysCalendarViewVd::CreateDayInfoItem() { return Calendar()->CreateDayInfoItem(); }

// Moves the start date but does not refill the day records; Dispatch follows it with
// DateTimeChanged, which does.
void TDaysCalendarViewVd::UpdateFirstWeekDay() {
  const rtl::Integer value = DaysLocaleFirstWeekDay();
  if (value == FFirstWeekDayNum) return;
  FFirstWeekDayNum = value;
  FStartDate = CalcStartDate(DateTime());
  Invalidate();
}

// Must run after each change of FStartDate, or DrawDayCell would take a holiday mark from another
// day's record.
void TDaysCalendarViewVd::UpdateDatesInfo() {
  for (rtl::Integer i = 0; i < kDayCells; ++i) Calendar()->FillDayInfo(DayInfo(i), rtl::IncDay(FStartDate, i));
}

void TDaysCalendarViewVd::DateTimeChanged() {
  Invalidate();
  // The start date comes first because UpdateDatesInfo counts from it.
  FStartDate = CalcStartDate(DateTime());
  UpdateDatesInfo();
}

void TDaysCalendarViewVd::Dispatch(ui::TMessage& Message) {
  TCustomCalendarViewVd::Dispatch(Message);
  if (Message.Msg == win::CM_WININICHANGE || Message.Msg == win::CM_STYLECHANGED) {
    UpdateFirstWeekDay();
    // Called even when the first weekday is unchanged, so the day records are refilled after any
    // such message.
    DateTimeChanged();
  }
}

void TDaysCalendarViewVd::UpdateCellSizes() {
  if (!HandleAllocated()) return;
  // Painting leaves other fonts on the canvas, such as the week-number font, so the view's own
  // font is set before measuring.
  Canvas()->Font()->Assign(Font());
  const int weekNoWidth = Canvas()->TextWidth(u"000");
  SetColWidths(0, weekNoWidth);
  const int rest = ClientWidth() - weekNoWidth;
  // The pixels left over by the division go to the leftmost day columns, so the row fills the
  // client width exactly: 200 pixels give four columns of 29 and three of 28.
  for (rtl::Integer i = 1; i < ColCount(); ++i) SetColWidths(i, rest / 7 + (i - 1 < rest % 7 ? 1 : 0));
  const int height = ClientHeight();
  for (rtl::Integer i = 0; i < RowCount(); ++i)
    SetRowHeights(i, height / RowCount() + (i < height % RowCount() ? 1 : 0));
}

void TDaysCalendarViewVd::CalcRecommendedSize(rtl::Integer& RecClientWidth, rtl::Integer& RecClientHeight) {
  // Without a window handle there is no canvas to measure on, and the caller's values stay as they
  // were.
  if (!HandleAllocated()) return;
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  RecClientHeight = canvas->TextHeight(u"Wg") * RowCount();
  int widestName = 0;
  for (const rtl::String& name : rtl::FormatSettings().ShortDayNames)
    widestName = std::max(widestName, canvas->TextWidth(name));
  // Each column, the week numbers included, is counted at the same width: four digits, or the
  // widest day name with a space on either side, whichever is larger.
  RecClientWidth = ColCount() * std::max(canvas->TextWidth(u"0000"), widestName + 2 * canvas->TextWidth(u" "));
}

// Starts from the picker's date. A step past either end of the range does nothing.
void TDaysCalendarViewVd::StepHorz(bool Forward) {
  const rtl::TDateTime date = rtl::IncDay(Calendar()->DateTime(), Forward ? 1 : -1);
  if (DaysInRange(date)) Calendar()->SetDateTimeAnimated(date);
}

void TDaysCalendarViewVd::StepVert(bool Forward) {
  // Seven days is one row, so the selection stays in its column.
  const rtl::TDateTime date = rtl::IncDay(Calendar()->DateTime(), Forward ? 7 : -7);
  if (DaysInRange(date)) Calendar()->SetDateTimeAnimated(date);
}

bool TDaysCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  return rtl::YearOf(ADateTime) == rtl::YearOf(DateTime()) && rtl::MonthOf(ADateTime) == rtl::MonthOf(DateTime());
}

rtl::String TDaysCalendarViewVd::GetDateInfoText() { return rtl::FormatDateTime(u"MMMM YYYY", DateTime()); }

// ShiftMonths shortens the day where the target month is shorter and returns the date unchanged at
// the ends of the range.
rtl::TDateTime TDaysCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  return ShiftMonths(ADateTime, MoveForward ? 1 : -1);
}

bool TDaysCalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  // The heading row and the week-number column stand for no date. On false the caller's variable
  // is left untouched.
  if (Cell.X < 1 || Cell.Y < 1) return false;
  // Column 3 of row 2 gives 1 * 7 + 2 = 9, nine days after the start date.
  rtl::TDateTime date = rtl::IncDay(FStartDate, (Cell.Y - 1) * 7 + (Cell.X - 1));
  if (!DaysInRange(date)) return false;
  ReplaceTimeVd(date, DateTime());
  // Checked again because carrying over the time of day changes the value.
  if (!DaysInRange(date)) return false;
  ADateTime = date;
  return true;
}

void TDaysCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                   TGridDrawState State) {
  // The row is tested first, so the top left corner goes to the heading method, which merely fills
  // it.
  if (ARow == 0)
    DrawWeekDayNameCell(ACol, ARow, ARect, State);
  else if (ACol == 0)
    DrawWeekNoCell(ACol, ARow, ARect, State);
  else
    DrawDayCell(ACol, ARow, ARect, State);
}

void TDaysCalendarViewVd::DrawDayCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      TGridDrawState State) {
  // The same index as in TryDateFromCell and UpdateDatesInfo; all three must change together.
  const rtl::Integer index = (ARow - 1) * 7 + (ACol - 1);
  const rtl::TDateTime date = rtl::IncDay(FStartDate, index);
  if (!DaysInRange(date)) {
    // Days past the end of the range stand for nothing.
    PaintViewCell(ARect, false, false, {}, gfx::clNone, {});
    return;
  }
  const bool selected = rtl::SameDate(date, DateTime());
  const bool sameMonth = rtl::YearOf(date) == rtl::YearOf(DateTime()) && rtl::MonthOf(date) == rtl::MonthOf(DateTime());
  gfx::TColor fontColor = gfx::clNone;
  // A holiday colour takes precedence over the outside-month colour. The plain branch below needs
  // no test for selection, since the selected day lies in the shown month by definition.
  if (DaysHighlightHolidays() && DayInfo(index)->IsHoliday()) {
    if (selected)
      fontColor = PaintBuffer()->HolidaySelectedFontColor;
    else if (sameMonth)
      fontColor = PaintBuffer()->HolidayFontColor;
    else
      fontColor = PaintBuffer()->HolidayOutsidePeriodFontColor;
  } else if (!sameMonth) {
    fontColor = PaintBuffer()->OutsidePeriodCellFontColor;
  }
  TCalendarViewDrawStateVd drawState;
  // Compares with the system's current date, so today is marked whether or not it is selected.
  if (rtl::SameDate(date, rtl::Date())) drawState.Include(cvdsNowVd);
  PaintViewCell(ARect, IsHotTrack(State), selected, drawState, fontColor, rtl::IntToStr(rtl::DayOf(date)));
}

void TDaysCalendarViewVd::DrawWeekDayNameCell(rtl::Integer ACol, rtl::Integer, const gfx::TRect& ARect,
                                              TGridDrawState) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(PaintBuffer()->NormalCellBrushColor);
  canvas->FillRect(ARect);
  canvas->Font()->SetColor(PaintBuffer()->NormalCellFontColor);
  // The corner has its background by now and gets neither line nor name.
  if (ACol == 0) return;
  // The line under the names is inset at both ends of the row.
  const int width = ARect.Right - ARect.Left;
  // A column 40 pixels wide gives an inset of 6. Just the first and last day columns apply it, so
  // the pieces in between join into one line.
  const int inset = static_cast<int>(rtl::Round(width * 0.15));
  const gfx::TRect line{ARect.Left + (ACol == 1 ? inset : 0), ARect.Bottom - 1,
                        ARect.Right - (ACol == ColCount() - 1 ? inset : 0), ARect.Bottom};
  canvas->Brush()->SetColor(PaintBuffer()->InsideHorzFrameColor);
  canvas->FillRect(line);
  // With Monday first, column 1 gives 2 (Monday) and column 7 gives 8, which wraps to 1 (Sunday).
  // The largest sum is 7 + 6 + 1 = 14, so one subtraction is enough.
  rtl::Integer day = ACol + FFirstWeekDayNum + 1;
  if (day > 7) day -= 7;
  // day counts from 1 = Sunday; the working-day set from Monday.
  const auto weekDay = static_cast<TWeekDayVd>((day + 5) % 7);
  // DaysHighlightHolidays comes first because it also proves that the manager exists.
  if (DaysHighlightHolidays() && !VoDidManager()->WeekWorkingDays().Contains(weekDay))
    canvas->Font()->SetColor(PaintBuffer()->HolidayFontColor);
  // The text area ends one pixel above the bottom, clear of the line drawn there.
  WriteCellTextVd(canvas, gfx::TRect{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom - 1}, false, 0, 0,
                  rtl::FormatSettings().ShortDayNames[static_cast<std::size_t>(day - 1)], rtl::taCenter, ui::tlCenter,
                  false, false, 0, 0, false, true);
}

void TDaysCalendarViewVd::DrawWeekNoCell(rtl::Integer, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(PaintBuffer()->NormalCellBrushColor);
  canvas->FillRect(ARect);
  const int height = ARect.Bottom - ARect.Top;
  // A quarter of the row height, taken off the line at the top of the first week and at the bottom
  // of the last: 6 pixels for a row of 24.
  const int inset = static_cast<int>(rtl::Round(height * 0.25));
  canvas->Brush()->SetColor(PaintBuffer()->InsideVertFrameColor);
  canvas->FillRect(gfx::TRect{ARect.Right - 1, ARect.Top + (ARow == 1 ? inset : 0), ARect.Right,
                              ARect.Bottom - (ARow == RowCount() - 1 ? inset : 0)});
  // The font comes from the picker's buffer because the view's own buffer receives colours alone.
  // Assigning it replaces the colour too, so the colour is set afterwards.
  canvas->Font()->Assign(Calendar()->PaintBuffer()->CalendarWeekNoFont());
  canvas->Font()->SetColor(PaintBuffer()->NormalCellFontColor);
  const rtl::TDateTime first = rtl::IncDay(FStartDate, (ARow - 1) * 7);
  // The number is that of the row's first day. A row that starts past the end of the range is left
  // without one.
  const rtl::String text = first > rtl::MaxDateTime ? rtl::String() : rtl::IntToStr(rtl::WeekOfTheYear(first));
  WriteCellTextVd(canvas, ARect, false, 0, 0, text, rtl::taCenter, ui::tlCenter, false, false, 0, 0, false, true);
}

}  // namespace vd
