#pragma once
// The look of the date-time calendar picker and its views: every colour derived from the
// active style's system colours, the cell backgrounds (the month-calendar elements where
// themed painting is available, plain fills and frames otherwise), the calendar fonts,
// and the buffers the picker and the views copy the colours into before they paint.

#include "components/grid/grid_types.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/rtl/object.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"
#include "platform/rtl/units.h"

namespace gfx {
class TBitmap;
}

namespace vd {

class TCustomCalendarViewVd;
class TDateTimeCalendarPickerVd;

enum TCalendarViewDrawStateItemVd { cvdsSelectedVd, cvdsHotTrackVd, cvdsPressedVd, cvdsNowVd, cvdsHolidayVd };
using TCalendarViewDrawStateVd = rtl::Set<TCalendarViewDrawStateItemVd>;

class TDateTimeCalendarPickerDrawStyleVd : public rtl::TObject {
  RTL_CLASS(TDateTimeCalendarPickerDrawStyleVd, rtl::TObject)
 public:
  TDateTimeCalendarPickerDrawStyleVd() = default;

  void SetHolidayBaseFontColor(gfx::TColor Value);

  virtual gfx::TColor HolidayBaseFontColor();
  virtual gfx::TColor HolidayFontColor();
  virtual gfx::TColor HolidayOutsidePeriodFontColor();
  virtual gfx::TColor HolidaySelectedFontColor();
  virtual gfx::TColor HotTrackCellBrushColor();
  virtual gfx::TColor HotTrackCellFontColor();
  virtual gfx::TColor InsideHorzFrameColor();
  virtual gfx::TColor InsideVertFrameColor();
  virtual gfx::TColor NormalCellBrushColor();
  virtual gfx::TColor NormalCellFontColor();
  virtual gfx::TColor OutsidePeriodCellFontColor();
  virtual gfx::TColor SelectedCellBrushColor();
  virtual gfx::TColor SelectedCellFontColor();
  virtual gfx::TColor TodayCellFrameColor();
  virtual bool CanDrawSelectionByStyle();
  // CalendarView may be null (the picker's labels). The caller has set the brush.
  virtual void DrawCalendarViewCellBackgraund(TCustomCalendarViewVd* CalendarView, gfx::TCanvas* Canvas,
                                              gfx::TRect ARect, TCalendarViewDrawStateVd State);
  virtual void SetCalendarFontData(TDateTimeCalendarPickerVd* Calendar, gfx::TFont* MasterFont,
                                   gfx::TFont* CalendarFont);
  virtual void SetCalendarWeekNoFontData(TDateTimeCalendarPickerVd* Calendar, gfx::TFont* CalendarFont,
                                         gfx::TFont* CalendarWeekNoFont);

 private:
  gfx::TColor FHolidayBaseFontColor = gfx::clDefault;
  gfx::TColor FHotTrackCellBrushColor = gfx::clNone;
  gfx::TColor FHotTrackCellBrushColor1 = gfx::clNone;
  gfx::TColor FHotTrackCellBrushColor2 = gfx::clNone;
};

// The thirteen colours a view paints with, copied from the picker before each paint.
class TCustomCalendarViewPaintBufferVd : public rtl::TPersistent {
  RTL_CLASS(TCustomCalendarViewPaintBufferVd, rtl::TPersistent)
 public:
  gfx::TColor HolidayFontColor = gfx::clNone;
  gfx::TColor HolidayOutsidePeriodFontColor = gfx::clNone;
  gfx::TColor HolidaySelectedFontColor = gfx::clNone;
  gfx::TColor HotTrackCellBrushColor = gfx::clNone;
  gfx::TColor HotTrackCellFontColor = gfx::clNone;
  gfx::TColor InsideHorzFrameColor = gfx::clNone;
  gfx::TColor InsideVertFrameColor = gfx::clNone;
  gfx::TColor NormalCellBrushColor = gfx::clNone;
  gfx::TColor NormalCellFontColor = gfx::clNone;
  gfx::TColor OutsidePeriodCellFontColor = gfx::clNone;
  gfx::TColor SelectedCellBrushColor = gfx::clNone;
  gfx::TColor SelectedCellFontColor = gfx::clNone;
  gfx::TColor TodayCellFrameColor = gfx::clNone;
};

// The picker's buffer: the same colours (the outside-period one named OutsidePeriod) and
// the week-number font.
class TDateTimePickCalendarPaintBufferVd : public rtl::TPersistent {
  RTL_CLASS(TDateTimePickCalendarPaintBufferVd, rtl::TPersistent)
 public:
  TDateTimePickCalendarPaintBufferVd();
  gfx::TFont* CalendarWeekNoFont() const { return FCalendarWeekNoFont.get(); }

  gfx::TColor HolidayFontColor = gfx::clNone;
  gfx::TColor HolidayOutsidePeriodFontColor = gfx::clNone;
  gfx::TColor HolidaySelectedFontColor = gfx::clNone;
  gfx::TColor HotTrackCellBrushColor = gfx::clNone;
  gfx::TColor HotTrackCellFontColor = gfx::clNone;
  gfx::TColor InsideHorzFrameColor = gfx::clNone;
  gfx::TColor InsideVertFrameColor = gfx::clNone;
  gfx::TColor NormalCellBrushColor = gfx::clNone;
  gfx::TColor NormalCellFontColor = gfx::clNone;
  gfx::TColor OutsidePeriod = gfx::clNone;
  gfx::TColor SelectedCellBrushColor = gfx::clNone;
  gfx::TColor SelectedCellFontColor = gfx::clNone;
  gfx::TColor TodayCellFrameColor = gfx::clNone;

 private:
  rtl::Owned<gfx::TFont> FCalendarWeekNoFont;
};

TDateTimeCalendarPickerDrawStyleVd* DateTimeCalendarPickerDrawStyleVd();
// Installs Style and hands back the one it replaces, which the caller then owns.
TDateTimeCalendarPickerDrawStyleVd* SetDateTimeCalendarPickerDrawStyleVd(TDateTimeCalendarPickerDrawStyleVd* Style);
// The bitmap the pickers share; exists while the unit is started.
gfx::TBitmap* DateTimeCalendarPickersSharedBitmapVd();

// The calendar unit: the pickers' shared bitmap, then the global draw style; both freed at
// the end.
void InitializeDateTimeCalendarPickersVd();
void FinalizeDateTimeCalendarPickersVd();
inline constexpr rtl::TUnit DateTimeCalendarPickersVdUnit{
    "DateTimeCalendarPickersVd", &InitializeDateTimeCalendarPickersVd, &FinalizeDateTimeCalendarPickersVd};

}  // namespace vd
