/*
 * Derives the calendar's colours and fonts from the active style and paints the cell backgrounds.
 * One global draw style object serves the calendars, and a replacement can be installed because
 * its colour methods are virtual and build on one another. CanDrawSelectionByStyle decides between
 * two ways of painting: either theme elements show selection and hot tracking over a
 * window-coloured cell, or the brush and font colours show them. The unit's start creates the
 * shared bitmap and the default style, and its end frees both.
 */
#include "components/calendar/calendar_draw_style.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "components/base/text_drawing.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/input_routines.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Both are null until the unit is initialized and again after it is finalized; the unit owns
// whatever style is installed at the end.
TDateTimeCalendarPickerDrawStyleVd* g_calendarDrawStyle = nullptr;
gfx::TBitmap* g_calendarSharedBitmap = nullptr;

// Maps a system colour such as clWindow to the one the active style uses, so the results follow a
// style change.
gfx::TColor CalendarStyleColor(gfx::TColor Color) { return gfx::StyleServices()->GetSystemColor(Color); }

}  // namespace

void TDateTimeCalendarPickerDrawStyleVd::SetHolidayBaseFontColor(gfx::TColor Value) {
  // Setting the same colour again posts no message and so causes no repaint.
  if (FHolidayBaseFontColor == Value) return;
  FHolidayBaseFontColor = Value;
  // The application hands a theme change to every form, so every calendar repaints.
  PostMessageOnceVd(win::WM_THEMECHANGED, 0, 0);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HolidayBaseFontColor() { return FHolidayBaseFontColor; }

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HolidayFontColor() {
  const gfx::TColor base =
      CalendarStyleColor(HolidayBaseFontColor() == gfx::clDefault ? gfx::clRed : HolidayBaseFontColor());
  // Light text means a dark window: the red is lightened to stay readable.
  return ColorWithLightnessVd(base, ColorLuminanceVd(NormalCellFontColor()) > 127 ? 160 : 100);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HolidayOutsidePeriodFontColor() {
  // About two thirds of the way from the holiday colour to the muted text of days outside the
  // period, so such a holiday keeps a tint of its own.
  return MixColorsByPercentVd(HolidayFontColor(), OutsidePeriodCellFontColor(), 66);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HolidaySelectedFontColor() {
  // Starts from red itself, not from HolidayBaseFontColor. Selected text with a luminance of 100
  // or more gives the light variant, anything darker the dark one.
  return ColorWithLightnessVd(CalendarStyleColor(gfx::clRed),
                              ColorLuminanceVd(SelectedCellFontColor()) > 99 ? 180 : 60);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HotTrackCellBrushColor() {
  // The theme element drawn later shows the hot state, so the cell beneath it stays
  // window-coloured.
  if (CanDrawSelectionByStyle()) return CalendarStyleColor(gfx::clWindow);
  const gfx::TColor w = CalendarStyleColor(gfx::clWindow);
  const gfx::TColor hl = CalendarStyleColor(gfx::clHighlight);
  // The mixed colour is kept with the two colours it came from. A style change alters one of them
  // and so forces a new calculation; the clNone starting values do the same for the first call.
  if (w == FHotTrackCellBrushColor1 && hl == FHotTrackCellBrushColor2) return FHotTrackCellBrushColor;
  const rtl::Integer a = ColorLuminanceVd(w);
  const rtl::Integer b = ColorLuminanceVd(hl);
  // The contrast in per cent of the luminance of white: the weaker it is, the further
  // the brush moves toward the highlight so that the hot cell still shows.
  const auto contrast = static_cast<rtl::Integer>(std::trunc(std::abs(a - b) / 255.0 * 100));
  // Window 255 and highlight 120 give a contrast of 52, so d stays 15. A dark window of 30 with a
  // highlight of 80 gives 19.6, cut to 19, so d becomes 50, and the 10 added for dark windows
  // makes it 60.
  rtl::Integer d = 15;
  if (contrast <= 19)
    d = 50;
  else if (contrast <= 25)
    d = 40;
  else if (contrast <= 31)
    d = 30;
  FHotTrackCellBrushColor = MixColorsByPercentVd(w, hl, a > 127 ? d : d + 10);
  FHotTrackCellBrushColor1 = w;
  FHotTrackCellBrushColor2 = hl;
  return FHotTrackCellBrushColor;
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::HotTrackCellFontColor() {
  return CalendarStyleColor(gfx::clWindowText);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::InsideHorzFrameColor() {
  // A small share of the text colour over the window colour gives a faint line on light and dark
  // styles alike.
  return MixColorsByPercentVd(CalendarStyleColor(gfx::clWindow), CalendarStyleColor(gfx::clWindowText), 8);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::InsideVertFrameColor() {
  return MixColorsByPercentVd(CalendarStyleColor(gfx::clWindow), CalendarStyleColor(gfx::clWindowText), 8);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::NormalCellBrushColor() { return CalendarStyleColor(gfx::clWindow); }

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::NormalCellFontColor() { return CalendarStyleColor(gfx::clWindowText); }

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::OutsidePeriodCellFontColor() {
  return MixColorsByPercentVd(CalendarStyleColor(gfx::clWindow), CalendarStyleColor(gfx::clWindowText), 50);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::SelectedCellBrushColor() {
  // Must follow the same test as SelectedCellFontColor: highlight text on a window-coloured cell,
  // or the reverse, could be unreadable.
  return CalendarStyleColor(CanDrawSelectionByStyle() ? gfx::clWindow : gfx::clHighlight);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::SelectedCellFontColor() {
  return CalendarStyleColor(CanDrawSelectionByStyle() ? gfx::clWindowText : gfx::clHighlightText);
}

gfx::TColor TDateTimeCalendarPickerDrawStyleVd::TodayCellFrameColor() {
  return MixColorsByPercentVd(CalendarStyleColor(gfx::clHighlight), CalendarStyleColor(gfx::clWindowText), 66);
}

bool TDateTimeCalendarPickerDrawStyleVd::CanDrawSelectionByStyle() {
  // The brush and font colours and the cell painting all ask this method, so an override switches
  // them together.
  return VistaStyleEnabledVd() && !gfx::TStyleManager::IsCustomStyleActive();
}

void TDateTimeCalendarPickerDrawStyleVd::DrawCalendarViewCellBackgraund(TCustomCalendarViewVd*, gfx::TCanvas* Canvas,
                                                                        gfx::TRect ARect,
                                                                        TCalendarViewDrawStateVd State) {
  // Fills with the brush the caller has set; this is the whole background when no theme element is
  // drawn, and the base beneath it otherwise.
  Canvas->FillRect(ARect);
  if (CanDrawSelectionByStyle()) {
    gfx::TThemedMonthCal element = gfx::tmcBackground;
    // The combined state is tested first, because each of the single tests after it would match it
    // too. The pressed and holiday states do not affect the background.
    if (State.Contains(cvdsSelectedVd) && State.Contains(cvdsHotTrackVd))
      element = gfx::tmcGridCellBackgroundSelectedHot;
    else if (State.Contains(cvdsSelectedVd))
      element = gfx::tmcGridCellBackgroundSelected;
    else if (State.Contains(cvdsHotTrackVd))
      element = gfx::tmcGridCellBackgroundHot;
    gfx::TCustomStyleServices* style = gfx::StyleServices();
    style->DrawElement(Canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(element), ARect);
    // Today is drawn as a second element on top, so that it shows together with selection or hot
    // tracking.
    if (State.Contains(cvdsNowVd))
      style->DrawElement(Canvas->Handle(),
                         gfx::TCustomStyleServices::GetElementDetails(gfx::tmcGridCellBackgroundToday), ARect);
  } else if (State.Contains(cvdsNowVd)) {
    // FrameRect draws its border with the brush, so the brush borrows the frame colour and then
    // gets back the one the caller had set.
    const gfx::TColor brush = Canvas->Brush()->Color();
    Canvas->Brush()->SetColor(TodayCellFrameColor());
    Canvas->FrameRect(ARect);
    Canvas->Brush()->SetColor(brush);
  }
}

void TDateTimeCalendarPickerDrawStyleVd::SetCalendarFontData(TDateTimeCalendarPickerVd*, gfx::TFont* MasterFont,
                                                             gfx::TFont* CalendarFont) {
  const double size = GetFontSizeVd(nullptr, MasterFont);
  // Assign copies every font property, so it has to come before the name, size and colour that
  // replace the copied ones.
  CalendarFont->Assign(MasterFont);
  CalendarFont->SetName(u"Segoe UI");
  // A tenth larger than the master font: size 9 gives 9.9 and becomes 10.
  CalendarFont->SetSize(static_cast<rtl::Integer>(rtl::Round(size + size * 0.1)));
  // Asks the installed global style rather than this object, so a style must be installed when
  // this runs.
  CalendarFont->SetColor(DateTimeCalendarPickerDrawStyleVd()->NormalCellFontColor());
}

void TDateTimeCalendarPickerDrawStyleVd::SetCalendarWeekNoFontData(TDateTimeCalendarPickerVd*, gfx::TFont* CalendarFont,
                                                                   gfx::TFont* CalendarWeekNoFont) {
  const rtl::Integer calendarSize = CalendarFont->Size();
  CalendarWeekNoFont->Assign(CalendarFont);
  // Size 10 gives 8. Size 2 gives 1.6, which rounds back to 2 and is then lowered to 1.
  auto size = static_cast<rtl::Integer>(rtl::Round(0.8 * calendarSize));
  // Small fonts would round back to the same size; the week numbers stay visibly smaller.
  if (size == calendarSize) --size;
  CalendarWeekNoFont->SetSize(size);
}

// The buffer creates and owns the week-number font; callers fill it through the pointer they get
// and must not free it.
TDateTimePickCalendarPaintBufferVd::TDateTimePickCalendarPaintBufferVd()
    : FCalendarWeekNoFont(rtl::Create<gfx::TFont>()) {}

TDateTimeCalendarPickerDrawStyleVd* DateTimeCalendarPickerDrawStyleVd() { return g_calendarDrawStyle; }

TDateTimeCalendarPickerDrawStyleVd* SetDateTimeCalendarPickerDrawStyleVd(TDateTimeCalendarPickerDrawStyleVd* Style) {
  TDateTimeCalendarPickerDrawStyleVd* previous = g_calendarDrawStyle;
  g_calendarDrawStyle = Style;
  return previous;
}

gfx::TBitmap* DateTimeCalendarPickersSharedBitmapVd() { return g_calendarSharedBitmap; }

void InitializeDateTimeCalendarPickersVd() {
  // The bitmap doubles as the started flag, so a second call leaves an installed style alone.
  if (g_calendarSharedBitmap != nullptr) return;
  g_calendarSharedBitmap = rtl::Create<gfx::TBitmap>();
  // Frees the style that was installed before, if there was one.
  rtl::Free(SetDateTimeCalendarPickerDrawStyleVd(rtl::Create<TDateTimeCalendarPickerDrawStyleVd>()));
}

void FinalizeDateTimeCalendarPickersVd() {
  if (g_calendarSharedBitmap == nullptr) return;
  // The global is cleared before the old style is freed, so the accessor never hands out a freed
  // object; the bitmap below goes the same way.
  rtl::Free(SetDateTimeCalendarPickerDrawStyleVd(nullptr));
  rtl::Free(std::exchange(g_calendarSharedBitmap, nullptr));
}

}  // namespace vd
