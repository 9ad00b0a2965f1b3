/*
 * Small helpers that keep no state of their own: each works only on the colours, fonts, fields,
 * grid or text it is given. The field reader converts a value only after testing it against the
 * Integer bounds, and falls back on the caller's default otherwise. The overflow test measures
 * text without drawing it and hands the measured size back. The lookup test walks the field's key
 * names through its dataset.
 */
#include "grids/axis/axis_grid_routines.h"

#include <algorithm>
#include <limits>

#include "components/grid/grid.h"
#include "platform/db/dataset.h"
#include "platform/db/field_lists.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

constexpr long double kRoutinesIntMin = std::numeric_limits<rtl::Integer>::min();
constexpr long double kRoutinesIntMax = std::numeric_limits<rtl::Integer>::max();

// Both bounds count as fitting. A NaN fails both comparisons, so a float field holding one ends in
// the caller's default.
bool RoutinesFitsInteger(long double Value) { return Value >= kRoutinesIntMin && Value <= kRoutinesIntMax; }

// For 0 and 100 the mean is 50 and the lightened value 50 + 175 * 0.6 = 155; Ungray makes it 155 +
// 33 * 0.25 = 163.25, rounded to 163. The clamp matters at the bright end: two channels of 255
// give 237, which Ungray raises to 265.75.
int RoutinesBlendChannel(int C1, int C2, bool Ungray) {
  long double m = C1 + (C2 - C1) * 0.5L;
  long double l = m + (225 - m) * 0.6L;
  if (Ungray) l = l - (122 - l) * 0.25L;
  return static_cast<int>(std::clamp<rtl::Int64>(rtl::Round(l), 0, 255));
}

}  // namespace

gfx::TColor BlendLightColorsVd(gfx::TColor Color1, gfx::TColor Color2, bool Ungray) {
  // System colours are turned into real RGB values first, since the channels are mixed as numbers.
  const auto c1 = static_cast<rtl::Cardinal>(gfx::ColorToRGB(Color1));
  const auto c2 = static_cast<rtl::Cardinal>(gfx::ColorToRGB(Color2));
  return gfx::RGB(RoutinesBlendChannel(gfx::GetRValue(c1), gfx::GetRValue(c2), Ungray),
                  RoutinesBlendChannel(gfx::GetGValue(c1), gfx::GetGValue(c2), Ungray),
                  RoutinesBlendChannel(gfx::GetBValue(c1), gfx::GetBValue(c2), Ungray));
}

void SaveFontDataVd(gfx::TFont* Font, TFontDataVd& Data) {
  Data.Height = Font->Height();
  Data.Pitch = Font->Pitch();
  Data.Style = Font->Style();
  Data.Charset = Font->Charset();
  Data.Name = Font->Name();
  Data.Color = Font->Color();
}

void RestoreFontDataVd(const TFontDataVd& Data, gfx::TFont* Font) {
  if (Font->Height() != Data.Height) Font->SetHeight(Data.Height);
  if (Font->Pitch() != Data.Pitch) Font->SetPitch(Data.Pitch);
  if (Font->Style() != Data.Style) Font->SetStyle(Data.Style);
  if (Font->Charset() != Data.Charset) Font->SetCharset(Data.Charset);
  if (Font->Name() != Data.Name) Font->SetName(Data.Name);
  if (Font->Color() != Data.Color) Font->SetColor(Data.Color);
}

// The first matching class decides how the value is read, and a field of no listed class gives
// Default. A fraction passes the range test, so AsInteger decides how it becomes whole.
rtl::Integer FieldValueAsIntegerVd(db::TField* Field, rtl::Integer Default) {
  // The wide integer classes derive from the Integer field here, so they are asked first:
  // their values may not fit.
  if (dynamic_cast<db::TLargeintField*>(Field) != nullptr || dynamic_cast<db::TLongWordField*>(Field) != nullptr) {
    if (Field->IsNull()) return Default;
    // Read in the wide type so that the range test sees the full value; with a 32-bit Integer,
    // 3000000000 gives Default instead of a wrapped number.
    const rtl::Int64 v = Field->AsLargeInt();
    return RoutinesFitsInteger(static_cast<long double>(v)) ? static_cast<rtl::Integer>(v) : Default;
  }
  if (dynamic_cast<db::TIntegerField*>(Field) != nullptr) return Field->AsInteger();
  if (dynamic_cast<db::TCurrencyField*>(Field) != nullptr)
    return RoutinesFitsInteger(Field->AsCurrency().ToExtended()) ? Field->AsInteger() : Default;
  if (dynamic_cast<db::TFloatField*>(Field) != nullptr)
    return RoutinesFitsInteger(Field->AsFloat()) ? Field->AsInteger() : Default;
  if (dynamic_cast<db::TBCDField*>(Field) != nullptr) {
    if (Field->IsNull()) return Default;
    return RoutinesFitsInteger(Field->AsCurrency().ToExtended()) ? Field->AsInteger() : Default;
  }
  return Default;
}

TGridRect MakeGridRectVd(rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom) {
  TGridRect r;
  r.Left = Left;
  r.Top = Top;
  r.Right = Right;
  r.Bottom = Bottom;
  return r;
}

rtl::Integer MinIntVd(rtl::Integer A, rtl::Integer B) { return A < B ? A : B; }

bool IsCellBorderVisibleVd(TCustomGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd Side) {
  return Grid->IsCellBorderVisible(ACol, ARow, Side);
}

void RaiseInvalidGridOperationVd(const rtl::String& Msg) { throw EInvalidGridOperationVd(Msg); }

bool CellTextOverflowsVd(unsigned Flags, gfx::TCanvas* Canvas, rtl::Integer Indent, bool EndEllipsis, bool Aligned,
                         rtl::Integer& TextHeight, rtl::Integer& TextWidth, bool SingleLine, bool WordWrap,
                         const gfx::TRect& Rect, const rtl::String& Text, rtl::Integer Interlinear) {
  // DT_CALCRECT makes DrawText size the rectangle instead of painting, and DT_NOPREFIX makes an
  // ampersand count as an ordinary character.
  unsigned flags = Flags | gfx::DT_CALCRECT | gfx::DT_NOPREFIX;
  // Wrapping wins when both WordWrap and SingleLine are set.
  if (WordWrap)
    flags |= gfx::DT_WORDBREAK;
  else if (SingleLine)
    flags |= gfx::DT_SINGLELINE;
  // A Rect 100 wide with an Indent of 6 leaves 90, or 87 when EndEllipsis and Aligned are both
  // set. In a very narrow cell this can be zero or negative; the measuring rectangle then still
  // gets a width of 1, while the comparison below uses the real figure.
  const rtl::Integer available = Rect.Width() - Indent - 4;
  gfx::TRect measured{0, 0, std::max<rtl::Integer>(available, 1), 0};
  gfx::DrawText(Canvas->Handle(), Text, measured, flags);
  TextWidth = measured.Width();
  TextHeight = measured.Height();
  const rtl::Integer width = EndEllipsis && Aligned ? available - 3 : available;
  // With a Rect 20 high and an Interlinear of 2, text 19 high still fits and 20 overflows.
  const rtl::Integer height = Rect.Height() - Interlinear + 1;
  return TextWidth > width || TextHeight > height;
}

bool LookupFieldReadOnlyVd(db::TField* Field) {
  if (Field->ReadOnly()) return true;
  if (Field->FieldKind() == db::fkLookup && !Field->KeyFields().empty()) {
    if (Field->DataSet() == nullptr) return true;
    // A key name that names no field does not make the lookup writable.
    const rtl::String& names = Field->KeyFields();
    // Positions count from 1, and ExtractFieldName moves pos past the name and its separator,
    // which is what ends the loop: for "A;B" pos goes 1, 3, 4.
    rtl::Integer pos = 1;
    while (pos <= static_cast<rtl::Integer>(names.size())) {
      db::TField* key = Field->DataSet()->FindField(db::ExtractFieldName(names, pos));
      if (key != nullptr && !key->ReadOnly()) return false;
    }
    return true;
  }
  return false;
}

}  // namespace vd
