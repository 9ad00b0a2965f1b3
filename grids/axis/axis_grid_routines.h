#pragma once
// Free routines the axis grid, its bars, its editor and the data grid share: a light colour
// blend, saving and restoring a font's data, a field read as an Integer when it fits, a
// text-overflow test for cell hints, the read-only test of lookup fields and the date-time
// units a bar edits.

#include "components/grid/grid_types.h"
#include "components/tools/text/date_units.h"
#include "platform/db/fields.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"

namespace vd {

class TAxisBarVd;
class TCustomGridVd;

struct TFontDataVd {
  rtl::Integer Height = 0;
  gfx::TFontPitch Pitch = gfx::fpDefault;
  gfx::TFontStyles Style;
  gfx::TFontCharset Charset = 0;
  rtl::String Name;
  gfx::TColor Color = 0;
};

// Each channel: the mean of the two, 60 % of the way towards 225, and with Ungray a further
// quarter of its distance from 122 away from it.
gfx::TColor BlendLightColorsVd(gfx::TColor Color1, gfx::TColor Color2, bool Ungray);
void SaveFontDataVd(gfx::TFont* Font, TFontDataVd& Data);
// Sets only what differs, so an unchanged font hears no change.
void RestoreFontDataVd(const TFontDataVd& Data, gfx::TFont* Font);
// The field's value when it is a whole number within the Integer range, else Default.
rtl::Integer FieldValueAsIntegerVd(db::TField* Field, rtl::Integer Default);
TGridRect MakeGridRectVd(rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom);
rtl::Integer MinIntVd(rtl::Integer A, rtl::Integer B);
// Whether the grid draws the line of that side of the cell, as its border parameters say.
bool IsCellBorderVisibleVd(TCustomGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd Side);
[[noreturn]] void RaiseInvalidGridOperationVd(const rtl::String& Msg);
// Whether Text, measured as the cell would draw it, is wider or taller than Rect leaves.
bool CellTextOverflowsVd(unsigned Flags, gfx::TCanvas* Canvas, rtl::Integer Indent, bool EndEllipsis, bool Aligned,
                         rtl::Integer& TextHeight, rtl::Integer& TextWidth, bool SingleLine, bool WordWrap,
                         const gfx::TRect& Rect, const rtl::String& Text, rtl::Integer Interlinear);
// A lookup field is read-only when every one of its key fields is.
bool LookupFieldReadOnlyVd(db::TField* Field);
TCalendarDateTimeUnitsVd DateTimeEditUnitsVd(TAxisBarVd* AxisBar);

}  // namespace vd
