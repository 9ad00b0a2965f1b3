// The time page's input: stepping the units, the arrows with their repeat, clicks on the
// values and OK, the wheel and the keys.

#include "components/calendar/time_calendar_view.h"
#include "platform/rtl/datetime.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// +1 or -1 for the direction of N.
rtl::Integer TimeInputSign(rtl::Integer N) { return N > 0 ? 1 : -1; }

}  // namespace

void TTimeCalendarViewVd::IncrementHour(rtl::Integer N) {
  if (N == 0) return;
  const rtl::Integer h = rtl::HourOf(DateTime());
  rtl::Integer hour = h + N;
  if (hour >= 24)
    hour = 0;
  else if (hour < 0)
    hour += 24;
  Calendar()->SetDateTime(rtl::IncMinute(Calendar()->DateTime(), (hour - h) * 60));
}

void TTimeCalendarViewVd::IncrementMinute(rtl::Integer N) {
  if (N == 0) return;
  const rtl::Integer m = rtl::MinuteOf(DateTime());
  rtl::Integer minute = m + TimeInputSign(N);
  if (m + N >= 60)
    minute = 0;
  else if (m + N < 0)
    minute = 59;
  Calendar()->SetDateTime(rtl::IncMinute(Calendar()->DateTime(), minute - m));
}

void TTimeCalendarViewVd::IncrementSecond(rtl::Integer N) {
  if (N == 0) return;
  const rtl::Integer s = rtl::SecondOf(DateTime());
  rtl::Integer second = s + TimeInputSign(N);
  if (s + N >= 60)
    second = 0;
  else if (s + N < 0)
    second = 59;
  Calendar()->SetDateTime(rtl::IncSecond(Calendar()->DateTime(), second - s));
}

void TTimeCalendarViewVd::ShowHoursGrid() {
  if (AmPm12())
    Calendar()->ShowCalendarView(Calendar()->Hours12View(), true, true);
  else
    Calendar()->ShowCalendarView(Calendar()->Hours24View(), true, true);
}

void TTimeCalendarViewVd::HoursRegionAction(rtl::Integer Action) {
  if (Action == 2)
    ShowHoursGrid();
  else
    IncrementHour(Action == 1 ? 1 : -1);
}

void TTimeCalendarViewVd::MinutesRegionAction(rtl::Integer Action) {
  if (Action == 2)
    Calendar()->ShowCalendarView(Calendar()->MinutesView(), true, true);
  else
    IncrementMinute(Action == 1 ? 1 : -1);
}

void TTimeCalendarViewVd::SecondsRegionAction(rtl::Integer Action) {
  if (Action == 2)
    Calendar()->ShowCalendarView(Calendar()->SecondsView(), true, true);
  else
    IncrementSecond(Action == 1 ? 1 : -1);
}

void TTimeCalendarViewVd::OKButtonRegionAction(rtl::Integer Action) {
  if (Action == 2) Calendar()->SelectionMade(7);
}

void TTimeCalendarViewVd::RegionAction(TTimeCalendarViewActiveRegionVd Region, rtl::Integer Action) {
  FRegionProcList[static_cast<std::size_t>(Region)](Action);
}

void TTimeCalendarViewVd::MoveActiveRegion(bool Forward) {
  if (FVisibleRegions.empty()) return;
  const auto count = static_cast<rtl::Integer>(FVisibleRegions.size());
  rtl::Integer index = -1;
  for (rtl::Integer i = 0; i < count; ++i)
    if (FVisibleRegions[static_cast<std::size_t>(i)] == FActiveRegion) index = i;
  if (index < 0)
    index = Forward ? 0 : count - 1;
  else
    index = Forward ? (index + 1) % count : (index + count - 1) % count;
  FActiveRegion = FVisibleRegions[static_cast<std::size_t>(index)];
  Invalidate();
}

void TTimeCalendarViewVd::SetRepeatInterval(rtl::Cardinal Interval) {
  if (FTimer->Enabled() && FTimer->Interval() == Interval) return;
  FTimer->SetEnabled(false);
  FTimer->SetInterval(Interval);
  FTimer->SetEnabled(true);
}

void TTimeCalendarViewVd::StartButtonRepeat(TGridCoord Cell, TTimeCalendarViewPressedButtonTypeVd ButtonType) {
  FPressedButtonType = ButtonType;
  FPressedCell = Cell;
  SetRepeatInterval(400);
}

void TTimeCalendarViewVd::StopButtonRepeat() { FTimer->SetEnabled(false); }

void TTimeCalendarViewVd::StepPressedButton() {
  switch (FPressedButtonType) {
    case tcpbtHoursUpVd:
      IncrementHour(1);
      break;
    case tcpbtHoursDownVd:
      IncrementHour(-1);
      break;
    case tcpbtMinutesUpVd:
      IncrementMinute(1);
      break;
    case tcpbtMinutesDownVd:
      IncrementMinute(-1);
      break;
    case tcpbtSecondsUpVd:
      IncrementSecond(1);
      break;
    case tcpbtSecondsDownVd:
      IncrementSecond(-1);
      break;
    case tcpbtNoneVd:
      break;
  }
}

void TTimeCalendarViewVd::RepeatTimerTick(rtl::TObject*) {
  if (FTimer->Interval() == 400) SetRepeatInterval(100);
  // Off the arrow the steps pause; the timer keeps running until the mouse is released.
  if (NewHotTrackSpot()->Col() == FPressedCell.X && NewHotTrackSpot()->Row() == FPressedCell.Y) StepPressedButton();
}

void TTimeCalendarViewVd::CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                        const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                        const gfx::TPoint& InCellPos) {
  TCustomCalendarViewVd::CellMouseDown(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  if (Button != ui::mbLeft || !IsUnitCol(Cell.X) || (Cell.Y != 1 && Cell.Y != 3)) return;
  const bool up = Cell.Y == 1;
  TTimeCalendarViewPressedButtonTypeVd type = tcpbtNoneVd;
  switch (ColType(Cell.X)) {
    case tcvctHourVd:
      type = up ? tcpbtHoursUpVd : tcpbtHoursDownVd;
      FActiveRegion = tcarHoursVd;
      break;
    case tcvctMinuteVd:
      type = up ? tcpbtMinutesUpVd : tcpbtMinutesDownVd;
      FActiveRegion = tcarMinutesVd;
      break;
    default:
      type = up ? tcpbtSecondsUpVd : tcpbtSecondsDownVd;
      FActiveRegion = tcarSecondsVd;
      break;
  }
  FPressedButtonType = type;
  StepPressedButton();
  StartButtonRepeat(Cell, type);
}

void TTimeCalendarViewVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                         const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                         const gfx::TPoint& InCellPos) {
  TCustomCalendarViewVd::CellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  if (Button == ui::mbRight) {
    Calendar()->ShowCalendarView(Calendar()->DaysView(), false, true);
    return;
  }
  if (Button != ui::mbLeft) return;
  if (Cell.Y == 5 && Cell.X == FOkButtonCol) {
    Calendar()->SelectionMade(7);
    return;
  }
  if (Cell.Y != 2) return;
  switch (ColType(Cell.X)) {
    case tcvctHourVd:
      ShowHoursGrid();
      break;
    case tcvctMinuteVd:
      Calendar()->ShowCalendarView(Calendar()->MinutesView(), true, true);
      break;
    case tcvctSecondVd:
      Calendar()->ShowCalendarView(Calendar()->SecondsView(), true, true);
      break;
    default:
      break;
  }
}

void TTimeCalendarViewVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomCalendarViewVd::MouseUp(Button, Shift, X, Y);
  StopButtonRepeat();
}

bool TTimeCalendarViewVd::WheelStep(ui::TShiftState, gfx::TPoint MousePos, bool Up) {
  const gfx::TPoint client = ScreenToClient(MousePos);
  const TGridCoord cell = MouseCoord(client.X, client.Y);
  switch (ColType(cell.X)) {
    case tcvctHourVd:
      IncrementHour(Up ? 1 : -1);
      break;
    case tcvctMinuteVd:
      IncrementMinute(Up ? 1 : -1);
      break;
    case tcvctSecondVd:
      IncrementSecond(Up ? 1 : -1);
      break;
    default:
      break;
  }
  return true;
}

bool TTimeCalendarViewVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return WheelStep(Shift, MousePos, false);
}

bool TTimeCalendarViewVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return WheelStep(Shift, MousePos, true);
}

void TTimeCalendarViewVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  switch (Key) {
    case win::VK_RETURN:
      if (Shift.Contains(ui::ssCtrl))
        ZoomCalendarView(false, true);
      else
        RegionAction(FActiveRegion, 2);
      break;
    case win::VK_UP:
      RegionAction(FActiveRegion, 1);
      break;
    case win::VK_DOWN:
      RegionAction(FActiveRegion, 0);
      break;
    case win::VK_RIGHT:
      MoveActiveRegion(true);
      break;
    case win::VK_LEFT:
      MoveActiveRegion(false);
      break;
    default:
      TCustomCalendarViewVd::KeyDown(Key, Shift);
      return;
  }
  Key = 0;
}

}  // namespace vd
