// The decades, years and months views: twelve cells each, stepped by whole months.

#include "components/calendar/calendar_views.h"
#include "components/tools/text/date_units.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// The date with another year, or false when that date does not exist.
bool PeriodsWithYear(rtl::TDateTime ADateTime, rtl::Integer Year, rtl::TDateTime& Result) {
  // Tested before the cast to an unsigned word, where a negative year would wrap round. The edge
  // cells of the grids can ask for such years, for instance 10000 when the current year is 9999.
  if (Year < 1 || Year > 9999) return false;
  rtl::Word year = 0, month = 0, day = 0;
  rtl::DecodeDate(ADateTime, year, month, day);
  rtl::TDateTime date = 0;
  // Fails for 29 February in a year that is not a leap year. The caller then reports no date, and
  // a press on that cell leaves the selection alone.
  if (!rtl::TryEncodeDate(static_cast<rtl::Word>(Year), month, day, date)) return false;
  ReplaceTimeVd(date, ADateTime);
  Result = date;
  return true;
}

rtl::Integer PeriodsYear(rtl::TDateTime ADateTime) { return rtl::YearOf(ADateTime); }

}  // namespace

// --- Decades.

void TDecadesCalendarViewVd::Construct() {
  TCustomCalendarViewVd::Construct();
  // Twelve cells hold the ten decades of a century with one neighbouring decade at each end.
  SetColCount(4);
  SetRowCount(3);
  SetDateTime(rtl::Now());
}

// The -10 moves the century's first decade to the second cell. For 2024 the first cell is 2000 -
// 10 = 1990, the next 2000, and the last 2000 + 80 + 30 - 10 = 2100.
rtl::Integer TDecadesCalendarViewVd::CellFirstYear(rtl::Integer ACol, rtl::Integer ARow) const {
  return PeriodsYear(DateTime()) / 100 * 100 + 40 * ARow + 10 * ACol - 10;
}

void TDecadesCalendarViewVd::StepHorz(bool Forward) {
  // 120 months is ten years, one cell.
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 120 : -120));
}

void TDecadesCalendarViewVd::StepVert(bool Forward) {
  // 480 months is forty years, a row of four decades.
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 480 : -480));
}

bool TDecadesCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  // Integer division compares centuries by their leading digits, so 2000 to 2099 are in one view
  // and 2100 is in the next.
  return PeriodsYear(ADateTime) / 100 == PeriodsYear(DateTime()) / 100;
}

rtl::String TDecadesCalendarViewVd::GetDateInfoText() {
  const rtl::Integer first = PeriodsYear(DateTime()) / 100 * 100;
  return rtl::IntToStr(first) + u"-" + rtl::IntToStr(first + 99);
}

rtl::TDateTime TDecadesCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  // 1200 months moves by the hundred years that the view covers.
  return ShiftMonths(ADateTime, MoveForward ? 1200 : -1200);
}

bool TDecadesCalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  // Keeps the last digit of the year: from 2024, the cell for 1990 gives 1994.
  return PeriodsWithYear(DateTime(), CellFirstYear(Cell.X, Cell.Y) + PeriodsYear(DateTime()) % 10, ADateTime);
}

void TDecadesCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      TGridDrawState State) {
  const rtl::Integer year = PeriodsYear(DateTime());
  const rtl::Integer first = CellFirstYear(ACol, ARow);
  // Greys the neighbouring decades, with 2024 those starting in 1990 and 2100.
  const bool outside = first / 100 != year / 100;
  PaintViewCell(ARect, IsHotTrack(State), year >= first && year <= first + 9, {},
                outside ? PaintBuffer()->OutsidePeriodCellFontColor : gfx::clNone,
                rtl::IntToStr(first) + u"-\r\n" + rtl::IntToStr(first + 9) + u"  ");
}

// --- Years.

void TYearsCalendarViewVd::Construct() {
  TCustomCalendarViewVd::Construct();
  SetColCount(4);
  SetRowCount(3);
  SetDateTime(rtl::Now());
}

// The same layout as the decades, one year per cell: for 2024 the first cell is 2019, the second
// 2020 and the last 2020 + 8 + 3 - 1 = 2030.
rtl::Integer TYearsCalendarViewVd::CellYear(rtl::Integer ACol, rtl::Integer ARow) const {
  return PeriodsYear(DateTime()) / 10 * 10 + ARow * ColCount() + ACol - 1;
}

void TYearsCalendarViewVd::StepHorz(bool Forward) {
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 12 : -12));
}

void TYearsCalendarViewVd::StepVert(bool Forward) {
  // 48 months is four years, one row.
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 48 : -48));
}

bool TYearsCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  return PeriodsYear(ADateTime) / 10 == PeriodsYear(DateTime()) / 10;
}

rtl::String TYearsCalendarViewVd::GetDateInfoText() {
  const rtl::Integer first = PeriodsYear(DateTime()) / 10 * 10;
  return rtl::IntToStr(first) + u"-" + rtl::IntToStr(first + 9);
}

rtl::TDateTime TYearsCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  // 120 months moves to the neighbouring decade.
  return ShiftMonths(ADateTime, MoveForward ? 120 : -120);
}

bool TYearsCalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  // From 29 February a cell for a common year gives no date, as PeriodsWithYear does not shorten
  // the day.
  return PeriodsWithYear(DateTime(), CellYear(Cell.X, Cell.Y), ADateTime);
}

void TYearsCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                    TGridDrawState State) {
  const rtl::Integer index = ARow * ColCount() + ACol;
  // Decided by position: the first and last cells hold the years just before and after the decade.
  const bool outside = index == 0 || index == ColCount() * RowCount() - 1;
  const rtl::Integer year = CellYear(ACol, ARow);
  PaintViewCell(ARect, IsHotTrack(State), year == PeriodsYear(DateTime()), {},
                outside ? PaintBuffer()->OutsidePeriodCellFontColor : gfx::clNone, rtl::IntToStr(year));
}

// --- Months.

void TMonthsCalendarViewVd::Construct() {
  TCustomCalendarViewVd::Construct();
  SetColCount(4);
  SetRowCount(3);
  SetDateTime(rtl::Now());
}

void TMonthsCalendarViewVd::StepHorz(bool Forward) {
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 1 : -1));
}

void TMonthsCalendarViewVd::StepVert(bool Forward) {
  // Four months is one row. A step may cross into another year.
  Calendar()->SetDateTimeAnimated(ShiftMonths(Calendar()->DateTime(), Forward ? 4 : -4));
}

bool TMonthsCalendarViewVd::DateInViewRange(rtl::TDateTime ADateTime) {
  return PeriodsYear(ADateTime) == PeriodsYear(DateTime());
}

rtl::String TMonthsCalendarViewVd::GetDateInfoText() { return rtl::IntToStr(PeriodsYear(DateTime())); }

rtl::TDateTime TMonthsCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  return ShiftMonths(ADateTime, MoveForward ? 12 : -12);
}

bool TMonthsCalendarViewVd::TryDateFromCell(TGridCoord Cell, rtl::TDateTime& ADateTime) {
  rtl::Word year = 0, month = 0, day = 0;
  rtl::DecodeDate(DateTime(), year, month, day);
  // Months count from 1 and cells from 0: column 2 of row 1 gives 4 + 2 + 1 = 7, July. The cell
  // must lie within the 4 by 3 grid for the month to be valid.
  const auto cellMonth = static_cast<rtl::Word>(Cell.Y * ColCount() + Cell.X + 1);
  const rtl::Word lastDay = rtl::DaysInAMonth(year, cellMonth);
  // Unlike the year grids, this one shortens the day instead of refusing: from the 31st, a press
  // on April gives the 30th. So each cell of the grid yields a date.
  rtl::TDateTime date = rtl::EncodeDate(year, cellMonth, day < lastDay ? day : lastDay);
  ReplaceTimeVd(date, DateTime());
  ADateTime = date;
  return true;
}

void TMonthsCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                     TGridDrawState State) {
  const rtl::Integer month = ARow * ColCount() + ACol + 1;
  // No cell gets the outside colour, because the twelve cells are exactly the months of the shown
  // year.
  PaintViewCell(ARect, IsHotTrack(State), month == rtl::MonthOf(DateTime()), {}, gfx::clNone,
                rtl::FormatSettings().ShortMonthNames[static_cast<std::size_t>(month - 1)]);
}

}  // namespace vd
