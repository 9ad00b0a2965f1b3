// The picker as a window: creation, the layout of header, views and footer, painting of the
// picker and of its header and footer controls, keys, mouse and wheel, and the calendar font.

#include <algorithm>

#include "components/base/language_consts.h"
#include "components/calendar/calendar_picker.h"
#include "components/calendar/calendar_views.h"
#include "components/calendar/image_transformator.h"
#include "components/calendar/time_calendar_view.h"
#include "components/tools/painting/cell_text.h"
#include "platform/gfx/style.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace vd {

namespace {

// The header's metrics from the control's font: the text height, the header's height,
// the views' side margin, the buttons' width and the buttons' top.
struct PickerMetrics {
  int h, a, b, w, t;
};

PickerMetrics PickerMetricsOf(TDateTimeCalendarPickerVd* Picker, gfx::TCanvas* Canvas) {
  Canvas->Font()->Assign(Picker->Font());
  PickerMetrics m{};
  m.h = Canvas->TextHeight(u"Wg");
  m.a = static_cast<int>(rtl::Round(1.5 * m.h));
  m.b = Canvas->TextWidth(u"0") / 2;
  m.w = Canvas->TextWidth(u"000");
  m.t = (2 * m.h - m.a) / 2;
  return m;
}

// The background of a header or footer control: the hot-track look while the mouse is over
// it, else the normal brush.
void PickerPaintLabelBack(TEditButtonControlVd* Control, TDateTimeCalendarPickerVd* Picker) {
  Picker->UpdatePaintBuffer();
  gfx::TCanvas* canvas = Control->Canvas();
  const gfx::TRect rect = Control->ClientRect();
  if (Control->MouseInControl()) {
    canvas->Brush()->SetColor(Picker->PaintBuffer()->HotTrackCellBrushColor);
    DateTimeCalendarPickerDrawStyleVd()->DrawCalendarViewCellBackgraund(nullptr, canvas, rect,
                                                                         TCalendarViewDrawStateVd{cvdsHotTrackVd});
  } else {
    canvas->Brush()->SetColor(Picker->PaintBuffer()->NormalCellBrushColor);
    canvas->FillRect(rect);
  }
}

void PickerSetLabelFont(TEditButtonControlVd* Control) {
  gfx::TCanvas* canvas = Control->Canvas();
  canvas->Font()->Assign(Control->Font());
  canvas->Font()->SetColor(gfx::StyleServices()->GetSystemColor(Control->Font()->Color()));
  canvas->Brush()->SetStyle(gfx::bsClear);
}

}  // namespace

// --- Header and footer controls.

void TDateTimePickCalendarButtonVd::Paint() {
  PickerPaintLabelBack(this, PickCalendar());
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindowText));
  const int left = (Width() - 4) / 2;
  const int top = (Height() - 7) / 2;
  // Four strokes, 7, 5, 3 and 1 pixels, from the arrow's base to its point.
  for (int i = 0; i < 4; ++i) {
    const int x = FStyle == cmpsNextPeriodVd ? left + i : left + 3 - i;
    canvas->FillRect(gfx::TRect{x, top + i, x + 1, top + 7 - i});
  }
}

void TDateTimePickCalendarDateInfoLabelVd::Paint() {
  TDateTimeCalendarPickerVd* picker = PickCalendar();
  PickerPaintLabelBack(this, picker);
  if (picker->CurrentCalendarView() == nullptr) return;
  PickerSetLabelFont(this);
  WriteCellTextVd(Canvas(), ClientRect(), false, 0, 0, picker->CurrentCalendarView()->GetDateInfoText(),
                  rtl::taCenter, ui::tlCenter, false, false, 0, 0, false, true);
}

rtl::String TDateTimePickCalendarTodayInfoLabelVd::TodayText() const {
  return VoDidLanguageConsts()->TodayVd() + u": " + rtl::DateToStr(rtl::Date()) + u" ";
}

void TDateTimePickCalendarTodayInfoLabelVd::Paint() {
  TDateTimeCalendarPickerVd* picker = PickCalendar();
  picker->UpdatePaintBuffer();
  gfx::TCanvas* canvas = Canvas();
  const gfx::TRect rect = ClientRect();
  canvas->Brush()->SetColor(MouseInControl() ? picker->PaintBuffer()->HotTrackCellBrushColor
                                             : picker->PaintBuffer()->NormalCellBrushColor);
  canvas->FillRect(rect);
  PickerSetLabelFont(this);
  const rtl::String text = TodayText();
  const int textWidth = canvas->TextWidth(text);
  WriteCellTextVd(canvas, rect, false, 0, 0, text, rtl::taRightJustify, ui::tlCenter, false, false, 0, 0, false,
                  true);
  // The box is a day's cell as the days view shows it (its rows and columns share its size,
  // not the grid's defaults), never taller than the label.
  TDaysCalendarViewVd* days = picker->DaysView();
  const int cellWidth = days->ColWidths(days->ColCount() - 1);
  const int cellHeight = std::min(days->RowHeights(days->RowCount() - 1) - 1, Height() - 2);
  const int left = Width() - textWidth - cellWidth - 5;
  const int top = (Height() - cellHeight) / 2 + 1;
  TCalendarViewDrawStateVd state{cvdsNowVd};
  if (MouseInControl()) state.Include(cvdsHotTrackVd);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  DateTimeCalendarPickerDrawStyleVd()->DrawCalendarViewCellBackgraund(
      nullptr, canvas, gfx::TRect{left, top, left + cellWidth, top + cellHeight}, state);
}

// --- The window.

void TDateTimeCalendarPickerVd::CreateParams(ui::TCreateParams& Params) {
  TCustomControlVd::CreateParams(Params);
  Params.Style |= win::WS_CLIPCHILDREN | win::WS_BORDER;
}

void TDateTimeCalendarPickerVd::CreateWnd() {
  TCustomControlVd::CreateWnd();
  AdjustSizeToRecommended();
}

// The recommended size is the client's: the frame comes on top of it.
void TDateTimeCalendarPickerVd::AdjustSizeToRecommended() {
  rtl::Integer width = Width();
  rtl::Integer height = Height();
  CalcRecommendedSize(width, height);
  ui::TCreateParams params;
  CreateParams(params);
  gfx::TRect frame{0, 0, 0, 0};
  win::AdjustWindowRectEx(frame, params.Style, false, params.ExStyle);
  SetBounds(Left(), Top(), width + frame.Width(), height + frame.Height());
}

void TDateTimeCalendarPickerVd::CancelViewMode() {
  if (FCurrentCalendarView != nullptr)
    FCurrentCalendarView->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(this));
}

void TDateTimeCalendarPickerVd::WndProc(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_GETDLGCODE:
      Message.Result = win::DLGC_WANTARROWS;
      return;
    case win::WM_THEMECHANGED:
      TCustomControlVd::WndProc(Message);
      Invalidate();
      return;
    case win::CM_SHOWINGCHANGED:
      TCustomControlVd::WndProc(Message);
      CancelViewMode();
      return;
    case win::CM_FONTCHANGED:
      DeriveCalendarFont();
      TCustomControlVd::WndProc(Message);
      return;
    case win::CM_PARENTFONTCHANGED: {
      // The parent's font arrives through a font change, which derives while the flag is on.
      const bool saved = FInternalFontSet;
      FInternalFontSet = true;
      rtl::ScopeExit restore([this, saved] { FInternalFontSet = saved; });
      TCustomControlVd::WndProc(Message);
      return;
    }
    default:
      TCustomControlVd::WndProc(Message);
  }
}

void TDateTimeCalendarPickerVd::Resize() {
  TCustomControlVd::Resize();
  if (!HandleAllocated() || FDaysView == nullptr) return;
  const PickerMetrics m = PickerMetricsOf(this, Canvas());
  const gfx::TRect client = ClientRect();
  const int cw = client.Right;
  const int ch = client.Bottom;
  for (TWinControl* view :
       std::initializer_list<ui::TWinControl*>{FDecadesView, FYearsView, FMonthsView, FDaysView, FHours24View,
                                               FHours12View, FMinutesView, FSecondsView, FTimeView, FImageTrans})
    view->SetBounds(m.b, 2 * m.h, cw - 2 * m.b, ch - 2 * m.h - m.a);
  FPriorPeriodButton->SetBounds(5, m.t, m.w, m.a);
  FNextPeriodButton->SetBounds(cw - m.w - 5, m.t, m.w, m.a);
  FDateInfo->SetBounds(m.w + 5, m.t, cw - 2 * (m.w + 5), m.a);
  FTodayInfo->SetBounds(m.w + 5, ch - m.a, cw - 2 * (m.w + 5), m.a - 5);
}

void TDateTimeCalendarPickerVd::Paint() {
  UpdatePaintBuffer();
  Canvas()->Brush()->SetStyle(gfx::bsSolid);
  Canvas()->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindow));
  Canvas()->FillRect(ClientRect());
}

// --- Input.

void TDateTimeCalendarPickerVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  // Every key belongs to the current view; the picker's own key event stays silent.
  SetInputMethod(iimKeyboardVd);
  if (FCurrentCalendarView != nullptr) FCurrentCalendarView->KeyDown(Key, Shift);
}

void TDateTimeCalendarPickerVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  SetInputMethod(iimMouseVd);
  TCustomControlVd::MouseDown(Button, Shift, X, Y);
  CancelViewMode();
}

void TDateTimeCalendarPickerVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  if (FMousePos.X != X || FMousePos.Y != Y) {
    FMousePos = gfx::TPoint{X, Y};
    SetInputMethod(iimMouseVd);
  }
  TCustomControlVd::MouseMove(Shift, X, Y);
}

bool TDateTimeCalendarPickerVd::WheelStep(bool Down, ui::TShiftState Shift) {
  if (FCurrentCalendarView == nullptr) return true;
  if (Shift.Contains(ui::ssCtrl)) {
    FCurrentCalendarView->ZoomCalendarView(!Down, true);
    return true;
  }
  // Of a fast turn only the last notch slides; the earlier ones step at once.
  const bool animated = FWheelAccumulator == 0;
  if (Down)
    NextPeriod(animated);
  else
    PriorPeriod(animated);
  return true;
}

bool TDateTimeCalendarPickerVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheelDown(Shift, MousePos)) return true;
  return WheelStep(true, Shift);
}

bool TDateTimeCalendarPickerVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheelUp(Shift, MousePos)) return true;
  return WheelStep(false, Shift);
}

// --- The calendar font.

void TDateTimeCalendarPickerVd::DeriveCalendarFont() {
  if (!FInternalFontSet) return;
  gfx::TFont* font = Font();
  const rtl::TNotifyEvent onChange = font->OnChange();
  font->SetOnChange(nullptr);
  rtl::ScopeExit reattach([font, &onChange] { font->SetOnChange(onChange); });
  DateTimeCalendarPickerDrawStyleVd()->SetCalendarFontData(this, GetMasterFont(), font);
}

void TDateTimeCalendarPickerVd::ResetCalendarFont() {
  FInternalFontSet = true;
  {
    rtl::ScopeExit clear([this] { FInternalFontSet = false; });
    DeriveCalendarFont();
  }
  Perform(win::CM_FONTCHANGED, 0, 0);
}

}  // namespace vd
