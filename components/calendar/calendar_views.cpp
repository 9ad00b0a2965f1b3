// The common base of the calendar views: construction, the date copy, cell sizes, the
// paint buffer and cell painting, keys, mouse and zooming through the picker's list.

#include "components/calendar/calendar_views.h"

#include "components/base/platform_helpers.h"
#include "components/calendar/time_calendar_view.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/text/date_units.h"
#include "platform/rtl/datetime.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

// Supplies the shared behaviour of the views, which override the steps, the cell-to-date mapping
// and the painting. Each view keeps its own copy of the date, but user input changes the picker's
// date or asks the picker to show another view. A mouse press sets the date and the click after it
// zooms, so the two events have to arrive in that order. Each paint first copies the picker's
// colours into the view's buffer, and the cell painting reads them from there. The picker also
// records whether mouse or keyboard was used last, which decides whether hot cells are
// highlighted.
void TCustomCalendarViewVd::Construct() {
  TCustomGridVd::Construct();
  SetOptions(TGridOptionsVd{goDrawFocusSelectedVd});
  SetFixedColCount(0);
  SetFixedRowCount(0);
  SetParentFont(true);
  SetBorderStyle(ui::bsNone);
  HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
  VertScrollBar()->SetVisibleMode(sbNeverShowVd);
  FSelectNextViewOnClick = true;
  FPaintBuffer = rtl::Create<TCustomCalendarViewPaintBufferVd>();
  // A position outside the client area, so the first move over the view counts as a real one.
  FMousePos = {-1, -1};
}

void TCustomCalendarViewVd::Destroy() {
  // No tick reaches a view that is half taken down.
  SetGridTimer(false, 0);
  rtl::FreeAndNil(FPaintBuffer);
  TCustomGridVd::Destroy();
}

void TCustomCalendarViewVd::SetDateTime(rtl::TDateTime Value) {
  // Setting the same value again neither repaints nor recalculates. FDate is stored before
  // DateTimeChanged because overrides derive their state from it.
  if (FDate == Value) return;
  FDate = Value;
  DateTimeChanged();
}

// The cast is unchecked, so a view must be owned by a picker.
TDateTimeCalendarPickerVd* TCustomCalendarViewVd::Calendar() const {
  return static_cast<TDateTimeCalendarPickerVd*>(Owner());
}

// Records where the pointer is now, so that a move message for that same point is not taken for
// use of the mouse.
void TCustomCalendarViewVd::UpdateMousePos() { FMousePos = ScreenToClient(GetCursorPosVd()); }

// The neighbours are the entries beside this view in the picker's list, the next one for zooming
// in and the previous one for zooming out. The result is false at either end, or if the view is
// not in the list; callers take a failed zoom in as the final choice.
bool TCustomCalendarViewVd::ZoomCalendarView(bool ZoomIn, bool Animated) {
  TObjectListVd* list = Calendar()->CalendarViewList();
  const rtl::Integer index = list->IndexOf(this);
  if (index < 0) return false;
  const rtl::Integer neighbour = ZoomIn ? index + 1 : index - 1;
  if (neighbour < 0 || neighbour >= list->Count()) return false;
  Calendar()->ShowCalendarView(static_cast<TCustomCalendarViewVd*>(list->Items(neighbour)), ZoomIn, Animated);
  return true;
}

void TCustomCalendarViewVd::UpdateCellSizes() {
  if (!HandleAllocated()) return;
  const int width = ClientWidth();
  const int height = ClientHeight();
  const rtl::Integer cols = ColCount();
  const rtl::Integer rows = RowCount();
  // The remainder is spread one pixel each over the first columns, so no gap is left: 103 pixels
  // in four columns give 26, 26, 26 and 25. The rows work the same way.
  for (rtl::Integer i = 0; i < cols; ++i) SetColWidths(i, width / cols + (i < width % cols ? 1 : 0));
  for (rtl::Integer i = 0; i < rows; ++i) SetRowHeights(i, height / rows + (i < height % rows ? 1 : 0));
}

// Leaves the caller's sizes as they are; a view with its own recommendation overrides this.
void TCustomCalendarViewVd::CalcRecommendedSize(rtl::Integer&, rtl::Integer&) {}

void TCustomCalendarViewVd::DateTimeChanged() { Invalidate(); }

void TCustomCalendarViewVd::UpdatePaintBuffer() {
  // The picker refreshes its own buffer first, otherwise old colours would be copied. A colour
  // added to the view's buffer needs a line below as well.
  Calendar()->UpdatePaintBuffer();
  const TDateTimePickCalendarPaintBufferVd* from = Calendar()->PaintBuffer();
  TCustomCalendarViewPaintBufferVd* to = FPaintBuffer;
  to->HolidayFontColor = from->HolidayFontColor;
  to->HolidayOutsidePeriodFontColor = from->HolidayOutsidePeriodFontColor;
  to->HolidaySelectedFontColor = from->HolidaySelectedFontColor;
  to->HotTrackCellBrushColor = from->HotTrackCellBrushColor;
  to->HotTrackCellFontColor = from->HotTrackCellFontColor;
  to->InsideHorzFrameColor = from->InsideHorzFrameColor;
  to->InsideVertFrameColor = from->InsideVertFrameColor;
  to->NormalCellBrushColor = from->NormalCellBrushColor;
  to->NormalCellFontColor = from->NormalCellFontColor;
  to->OutsidePeriodCellFontColor = from->OutsidePeriod;
  to->SelectedCellBrushColor = from->SelectedCellBrushColor;
  to->SelectedCellFontColor = from->SelectedCellFontColor;
  to->TodayCellFrameColor = from->TodayCellFrameColor;
}

void TCustomCalendarViewVd::SetCellCanvasColors(bool HotTrack, bool Selected) {
  gfx::TCanvas* canvas = Canvas();
  // Selection takes precedence over the hot state when a cell has both.
  if (Selected) {
    canvas->Brush()->SetColor(FPaintBuffer->SelectedCellBrushColor);
    canvas->Font()->SetColor(FPaintBuffer->SelectedCellFontColor);
  } else if (HotTrack) {
    canvas->Brush()->SetColor(FPaintBuffer->HotTrackCellBrushColor);
    canvas->Font()->SetColor(FPaintBuffer->HotTrackCellFontColor);
  } else {
    canvas->Brush()->SetColor(FPaintBuffer->NormalCellBrushColor);
    canvas->Font()->SetColor(FPaintBuffer->NormalCellFontColor);
  }
}

void TCustomCalendarViewVd::StepHorz(bool) {}
void TCustomCalendarViewVd::StepVert(bool) {}

void TCustomCalendarViewVd::DateTimeSelected() { Calendar()->SelectionMade(7); }

bool TCustomCalendarViewVd::DateInViewRange(rtl::TDateTime) { return true; }

rtl::String TCustomCalendarViewVd::GetDateInfoText() { return u"TCustomCalendarViewVd.GetDateInfoText"; }

rtl::TDateTime TCustomCalendarViewVd::GetNextPeriodDate(rtl::TDateTime ADateTime, bool) { return ADateTime; }

bool TCustomCalendarViewVd::ShowTodayInfo() { return true; }

bool TCustomCalendarViewVd::TryDateFromCell(TGridCoord, rtl::TDateTime& ADateTime) {
  // The output is filled in although the result is false, so callers must go by the result.
  ADateTime = FDate;
  return false;
}

void TCustomCalendarViewVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  switch (Key) {
    case win::VK_RETURN:
      // Ctrl+Enter zooms out. Plain Enter zooms in and, where no finer view exists, completes the
      // selection.
      if (Shift.Contains(ui::ssCtrl))
        ZoomCalendarView(false, true);
      else if (!ZoomCalendarView(true, true))
        DateTimeSelected();
      return;
    case win::VK_PRIOR:
      Calendar()->PriorPeriod(true);
      break;
    case win::VK_NEXT:
      Calendar()->NextPeriod(true);
      break;
    case win::VK_LEFT:
      StepHorz(false);
      break;
    case win::VK_RIGHT:
      StepHorz(true);
      break;
    case win::VK_UP:
      StepVert(false);
      break;
    case win::VK_DOWN:
      StepVert(true);
      break;
    default:
      // Keys not handled here go to the grid, and the return keeps whatever it leaves in Key.
      TCustomGridVd::KeyDown(Key, Shift);
      return;
  }
  // Clearing the key marks it as handled. Enter returns earlier and keeps its value.
  Key = 0;
}

void TCustomCalendarViewVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  Calendar()->SetInputMethod(iimMouseVd);
  TCustomGridVd::MouseDown(Button, Shift, X, Y);
}

// A press on a cell has the grid start its timer whatever the press begins; in a plain
// state the timer has nothing to do, and nothing would stop it after the release.
void TCustomCalendarViewVd::SetGridTimer(bool Enabled, rtl::Integer Interval) {
  TCustomGridVd::SetGridTimer(Enabled && GridState() != gsNormalVd, Interval);
}

void TCustomCalendarViewVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  // Windows can send a move message when the pointer has not moved, for example after a window
  // changes beneath it. Comparing positions keeps such a message from switching the input back to
  // the mouse during keyboard use.
  if (FMousePos != gfx::TPoint{X, Y}) {
    FMousePos = {X, Y};
    Calendar()->SetInputMethod(iimMouseVd);
  }
  TCustomGridVd::MouseMove(Shift, X, Y);
}

void TCustomCalendarViewVd::CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                          const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                          const gfx::TPoint& InCellPos) {
  TCustomGridVd::CellMouseDown(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  rtl::TDateTime date = 0;
  // The date goes to the picker and not to this view's copy. Cells without a date, and the other
  // buttons, change nothing.
  if (Button == ui::mbLeft && TryDateFromCell(Cell, date)) Calendar()->SetDateTime(date);
}

void TCustomCalendarViewVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                           const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                           const gfx::TPoint& InCellPos) {
  TCustomGridVd::CellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
  // Views that clear this flag decide in their own override what a click leads to.
  if (!FSelectNextViewOnClick) return;
  // Clicks on headings and week numbers select nothing, while the right button zooms out from any
  // cell.
  if (Button == ui::mbLeft && Cell.X >= FixedColCount() && Cell.Y >= FixedRowCount()) {
    if (!ZoomCalendarView(true, true)) DateTimeSelected();
  } else if (Button == ui::mbRight) {
    ZoomCalendarView(false, true);
  }
}

void TCustomCalendarViewVd::Dispatch(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  if (Message.Msg == win::CM_SYSCOLORCHANGE || Message.Msg == win::CM_STYLECHANGED) Invalidate();
}

void TCustomCalendarViewVd::Paint() {
  // Must come before the cells are drawn, as they read their colours from the copied buffer.
  UpdatePaintBuffer();
  TCustomGridVd::Paint();
}

void TCustomCalendarViewVd::Resize() {
  TCustomGridVd::Resize();
  // The column widths and row heights depend on the client size, so they are worked out again
  // after the grid has handled the resize.
  UpdateCellSizes();
}

// The wheel is left to the picker.
bool TCustomCalendarViewVd::DoMouseWheelDown(ui::TShiftState, gfx::TPoint) { return false; }
bool TCustomCalendarViewVd::DoMouseWheelUp(ui::TShiftState, gfx::TPoint) { return false; }

// During keyboard use the cell under a resting pointer is not highlighted, so it cannot be
// mistaken for the selection.
bool TCustomCalendarViewVd::IsHotTrack(TGridDrawState State) const {
  return State.Contains(gdHotTrack) && Calendar()->InputMethod() == iimMouseVd;
}

void TCustomCalendarViewVd::PaintViewCell(const gfx::TRect& ARect, bool HotTrack, bool Selected,
                                          TCalendarViewDrawStateVd DrawState, gfx::TColor FontColor,
                                          const rtl::String& Text) {
  gfx::TCanvas* canvas = Canvas();
  // Assigning the font replaces its colour, so this has to come before the colours are set.
  canvas->Font()->Assign(Font());
  SetCellCanvasColors(HotTrack, Selected);
  if (Selected) DrawState.Include(cvdsSelectedVd);
  if (HotTrack) DrawState.Include(cvdsHotTrackVd);
  DateTimeCalendarPickerDrawStyleVd()->DrawCalendarViewCellBackgraund(this, canvas, ARect, DrawState);
  // Applied after the state colours, so a special colour such as a holiday's also wins on a
  // selected cell; clNone keeps the state colour.
  if (FontColor != gfx::clNone) canvas->Font()->SetColor(FontColor);
  WriteCellTextVd(canvas, ARect, false, 0, 0, Text, rtl::taCenter, ui::tlCenter, true, false, 0, 0, false, false);
}

rtl::TDateTime TCustomCalendarViewVd::ShiftMonths(rtl::TDateTime ADateTime, rtl::Integer Months) {
  rtl::Word year = 0, month = 0, day = 0;
  rtl::DecodeDate(ADateTime, year, month, day);
  // Counts months from year 0, so the year carries by itself. January 2024 plus one is 2024 * 12 +
  // 0 + 1 = 24289, which divides back into year 2024 and remainder 1, February.
  const rtl::Integer target = year * 12 + (month - 1) + Months;
  // 12 stands for January of year 1 and 119999 for December 9999. A shift beyond either returns
  // the date unchanged.
  if (target < 12 || target >= 10000 * 12) return ADateTime;
  const auto targetYear = static_cast<rtl::Word>(target / 12);
  const auto targetMonth = static_cast<rtl::Word>(target % 12 + 1);
  const rtl::Word lastDay = rtl::DaysInAMonth(targetYear, targetMonth);
  // The day is cut to the length of the target month, so 31 January 2024 plus one month is 29
  // February. Shifting back gives 29 January, not the 31st.
  rtl::TDateTime result = rtl::EncodeDate(targetYear, targetMonth, day < lastDay ? day : lastDay);
  // The encoded date has no time of day, so the original time is put back.
  ReplaceTimeVd(result, ADateTime);
  return result;
}

}  // namespace vd
