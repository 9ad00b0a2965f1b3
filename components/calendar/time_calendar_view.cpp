// The time page's layout and painting: the column types and widths for the units shown
// and the clock, the rows, the values, arrows and the OK cell.

#include "components/calendar/time_calendar_view.h"

#include "components/tools/painting/cell_text.h"
#include "platform/gfx/style.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

struct TTimeLayout {
  std::vector<TTimeCalendarViewColTypeVd> Types;
  rtl::Integer OkCol;
  std::vector<TTimeCalendarViewActiveRegionVd> Regions;
  std::vector<rtl::Integer> Narrow;
};

const TTimeLayout& TimeLayoutFor(bool Seconds, bool Minutes, bool AmPm12) {
  constexpr TTimeCalendarViewColTypeVd B = tcvctBlankVd, H = tcvctHourVd, M = tcvctMinuteVd, S = tcvctSecondVd,
                                       A = tcvctAmPmVd, C = tcvctColonVd;
  static const TTimeLayout hms24{
      {B, H, C, M, C, S, B}, 5, {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}, {0, 2, 4, 6}};
  static const TTimeLayout hms12{
      {B, H, C, M, C, S, B, A, B}, 7, {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}, {0, 2, 4, 6, 8}};
  static const TTimeLayout hm24{{B, B, H, C, M, B, B}, 5, {tcarHoursVd, tcarMinutesVd, tcarOKButtonVd}, {0, 3, 6}};
  static const TTimeLayout hm12{{B, H, C, M, A, B}, 4, {tcarHoursVd, tcarMinutesVd, tcarOKButtonVd}, {0, 2, 5}};
  static const TTimeLayout h24{{B, B, B, H, B, B, B}, 5, {tcarHoursVd, tcarOKButtonVd}, {0, 2, 4, 6}};
  static const TTimeLayout h12{{B, B, H, A, B, B}, 4, {tcarHoursVd, tcarOKButtonVd}, {0, 5}};
  if (Seconds) return AmPm12 ? hms12 : hms24;
  if (Minutes) return AmPm12 ? hm12 : hm24;
  return AmPm12 ? h12 : h24;
}

rtl::String TimeTwoDigits(rtl::Integer Value) { return (Value < 10 ? u"0" : u"") + rtl::IntToStr(Value); }

}  // namespace

void TTimeCalendarViewVd::Construct() {
  TCustomCalendarViewVd::Construct();
  // Quick presses on an arrow are single presses.
  SetControlStyle(ControlStyle() - ui::TControlStyle{ui::csDoubleClicks});
  GetLocaleTimeFormatVd(FHoursFormat, FAmPmPos);
  ResetGrid();
  SetSelectNextViewOnClick(false);
  FTimer = rtl::Create<ui::TTimer>(this);
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this](rtl::TObject* Sender) { RepeatTimerTick(Sender); });
  FRegionProcList = {[this](rtl::Integer Action) { HoursRegionAction(Action); },
                     [this](rtl::Integer Action) { MinutesRegionAction(Action); },
                     [this](rtl::Integer Action) { SecondsRegionAction(Action); },
                     [this](rtl::Integer Action) { OKButtonRegionAction(Action); }};
  FActiveRegion = tcarHoursVd;
  SetDateTime(rtl::Now());
}

void TTimeCalendarViewVd::ResetGrid() {
  SetFixedColCount(0);
  SetFixedRowCount(0);
  SetRowCount(6);
  const TCalendarDateTimeUnitsVd units = Calendar()->TimeUnits();
  const bool seconds = units.Contains(cdtuSecondVd);
  const bool minutes = units.Contains(cdtuMinuteVd);
  // Units no layout covers take the smallest layout that holds them all; with none of
  // the three the layout stays as it was.
  if (seconds || minutes || units.Contains(cdtuHourVd)) {
    const TTimeLayout& layout = TimeLayoutFor(seconds, minutes, AmPm12());
    SetColCount(static_cast<rtl::Integer>(layout.Types.size()));
    FColTypes = layout.Types;
    FOkButtonCol = layout.OkCol;
    FVisibleRegions = layout.Regions;
  }
  UpdateCellSizes();
}

void TTimeCalendarViewVd::ResetRegion() {
  FActiveRegion = tcarHoursVd;
  Invalidate();
}

TTimeCalendarViewColTypeVd TTimeCalendarViewVd::ColType(rtl::Integer ACol) const {
  if (ACol < 0 || ACol >= static_cast<rtl::Integer>(FColTypes.size())) return tcvctBlankVd;
  return FColTypes[static_cast<std::size_t>(ACol)];
}

bool TTimeCalendarViewVd::IsUnitCol(rtl::Integer ACol) const {
  const TTimeCalendarViewColTypeVd type = ColType(ACol);
  return type == tcvctHourVd || type == tcvctMinuteVd || type == tcvctSecondVd;
}

void TTimeCalendarViewVd::UpdateCellSizes() {
  if (!HandleAllocated() || FColTypes.empty()) return;
  Canvas()->Font()->Assign(Font());
  const int w = Canvas()->TextWidth(u"00");
  const TCalendarDateTimeUnitsVd units = Calendar()->TimeUnits();
  const bool seconds = units.Contains(cdtuSecondVd);
  const TTimeLayout& layout = TimeLayoutFor(seconds, units.Contains(cdtuMinuteVd), AmPm12());
  const auto cols = static_cast<rtl::Integer>(FColTypes.size());
  std::vector<bool> narrow(static_cast<std::size_t>(cols), false);
  for (rtl::Integer c : layout.Narrow)
    if (c < cols) narrow[static_cast<std::size_t>(c)] = true;
  rtl::Integer narrowCount = 0;
  for (bool n : narrow) narrowCount += n ? 1 : 0;
  const rtl::Integer wideCount = cols - narrowCount;
  const int rest = ClientWidth() - narrowCount * w;
  const int each = wideCount > 0 ? rest / wideCount : 0;
  const int remainder = wideCount > 0 ? rest % wideCount : 0;
  rtl::Integer wideIndex = 0;
  for (rtl::Integer c = 0; c < cols; ++c) {
    if (narrow[static_cast<std::size_t>(c)]) {
      SetColWidths(c, w);
      continue;
    }
    // With all three units the wide columns are the odd ones, and the column index
    // itself decides the extra pixel.
    const rtl::Integer order = seconds ? c : wideIndex;
    SetColWidths(c, each + (order < remainder ? 1 : 0));
    ++wideIndex;
  }
  if (seconds && AmPm12()) {
    // The blank column before the designator hands its width to the three values.
    const int d = static_cast<int>(w / 3.0);
    const int e = static_cast<int>(w / 3.0 + w / 3.0);
    SetColWidths(1, ColWidths(1) + d);
    SetColWidths(3, ColWidths(3) + e - d);
    SetColWidths(5, ColWidths(5) + w - e);
    SetColWidths(6, 0);
  }
  const int height = ClientHeight();
  for (rtl::Integer r = 0; r < 6; ++r) SetRowHeights(r, height / 6 + (r < height % 6 ? 1 : 0));
  const int half = height / 6 / 2;
  SetRowHeights(4, RowHeights(4) - half);
  SetRowHeights(5, RowHeights(5) + half);
}

void TTimeCalendarViewVd::Dispatch(ui::TMessage& Message) {
  TCustomCalendarViewVd::Dispatch(Message);
  if (Message.Msg == win::CM_WININICHANGE) UpdateHoursFormat();
}

void TTimeCalendarViewVd::UpdateHoursFormat() {
  THoursTimeFormatVd hoursFormat = FHoursFormat;
  TAmPmPosVd amPmPos = FAmPmPos;
  GetLocaleTimeFormatVd(hoursFormat, amPmPos);
  if (hoursFormat == FHoursFormat && amPmPos == FAmPmPos) return;
  FHoursFormat = hoursFormat;
  FAmPmPos = amPmPos;
  ResetGrid();
}

rtl::String TTimeCalendarViewVd::GetDateInfoText() {
  return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, DateTime());
}

rtl::TDateTime TTimeCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool MoveForward) {
  const rtl::TDateTime date = rtl::IncHour(ADateTime, MoveForward ? 24 : -24);
  return date >= rtl::MinDateTime && date <= rtl::MaxDateTime ? date : ADateTime;
}

void TTimeCalendarViewVd::DrawSpinArrow(const gfx::TRect& ARect, bool Up) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindowText));
  const int left = ARect.Left + (ARect.Right - ARect.Left - 7) / 2;
  const int top = ARect.Top + (ARect.Bottom - ARect.Top - 4) / 2;
  // Strokes of 7, 5, 3 and 1 pixels from the base to the point.
  for (int i = 0; i < 4; ++i) {
    const int y = Up ? top + 3 - i : top + i;
    canvas->FillRect(gfx::TRect{left + i, y, left + 7 - i, y + 1});
  }
}

void TTimeCalendarViewVd::DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                   TGridDrawState State) {
  const TTimeCalendarViewColTypeVd type = ColType(ACol);
  const bool okCell = ARow == 5 && ACol == FOkButtonCol;
  const bool keyboard = Calendar()->InputMethod() == iimKeyboardVd;
  bool hot = IsHotTrack(State) && ((IsUnitCol(ACol) && ARow >= 1 && ARow <= 3) || okCell);
  rtl::String text;
  const rtl::TDateTime date = DateTime();
  if (ARow == 2) {
    switch (type) {
      case tcvctHourVd:
        if (AmPm12()) {
          const rtl::String hour = rtl::FormatDateTime(u"h AMPM", date);
          text = hour.substr(0, hour.size() > 1 && hour[1] == u' ' ? 1 : 2);
        } else {
          text = rtl::IntToStr(rtl::HourOf(date));
        }
        hot = hot || (keyboard && FActiveRegion == tcarHoursVd);
        break;
      case tcvctMinuteVd:
        text = TimeTwoDigits(rtl::MinuteOf(date));
        hot = hot || (keyboard && FActiveRegion == tcarMinutesVd);
        break;
      case tcvctSecondVd:
        text = TimeTwoDigits(rtl::SecondOf(date));
        hot = hot || (keyboard && FActiveRegion == tcarSecondsVd);
        break;
      case tcvctAmPmVd:
        text = rtl::FormatDateTime(u"AMPM", date);
        break;
      case tcvctColonVd:
        text = u":";
        break;
      case tcvctBlankVd:
        break;
    }
  } else if (okCell) {
    text = u"OK";
    hot = hot || (keyboard && FActiveRegion == tcarOKButtonVd);
  }
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  SetCellCanvasColors(hot, false);
  DateTimeCalendarPickerDrawStyleVd()->DrawCalendarViewCellBackgraund(
      this, canvas, ARect, hot ? TCalendarViewDrawStateVd{cvdsHotTrackVd} : TCalendarViewDrawStateVd{});
  if ((ARow == 1 || ARow == 3) && IsUnitCol(ACol))
    DrawSpinArrow(ARect, ARow == 1);
  else if (!text.empty())
    WriteCellTextVd(canvas, ARect, false, 0, 0, text, rtl::taCenter, ui::tlCenter, false, false, 0, 0, false, true);
}

}  // namespace vd
