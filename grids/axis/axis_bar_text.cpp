// How a bar turns a cell's value into text, decides whether the cell may change, and writes
// a value back to its field.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

rtl::String TAxisBarVd::EditText() { return {}; }
rtl::Variant TAxisBarVd::EditValue() { return rtl::Variant::Null(); }
// Picks between two readings of the same cell: true gives DisplayText, false gives EditText.
rtl::String TAxisBarVd::GetTextValue(bool IsDisplayText) { return IsDisplayText ? DisplayText() : EditText(); }
void TAxisBarVd::GetEditText() {}
// The text is kept in the grid, not in the bar, so a later call for another bar of the same grid
// replaces it. A bar without a grid drops the text.
void TAxisBarVd::SetEditText(const rtl::String& Text) {
  if (Grid() != nullptr) Grid()->FEditText = Text;
}
rtl::String TAxisBarVd::GetEditMask() { return {}; }
bool TAxisBarVd::CanModify(bool) { return false; }
bool TAxisBarVd::IsEditable() { return false; }
void TAxisBarVd::CheckDataIsReadOnly(bool& ReadOnly) { ReadOnly = true; }
bool TAxisBarVd::CanEditAcceptKey(rtl::Char) { return false; }
rtl::String TAxisBarVd::GetAcceptableEditText(const rtl::String&) { return {}; }
void TAxisBarVd::UpdateDataValues(const rtl::String&, const rtl::Variant&, bool) {}
// Text travels in both forms with the flag true: "12" is passed on as the string "12" and as a
// variant holding that string, with no conversion to a number here.
void TAxisBarVd::SetValueAsText(const rtl::String& Text) { UpdateDataValues(Text, rtl::Variant(Text), true); }
// The counterpart for typed values: the flag is false and the string argument is just an empty
// filler.
void TAxisBarVd::SetValueAsVariant(const rtl::Variant& Value) { UpdateDataValues(rtl::String(), Value, false); }
rtl::Variant TAxisBarVd::GetValueAsVariant() { return rtl::Variant::Null(); }
void TAxisBarVd::SetValueFromVariantText(const rtl::Variant&) {}

rtl::String FormatFieldTextVd(db::TField* Field, const rtl::String&) { return Field->DisplayText(); }
bool TextInValueListVd(const rtl::String&, const rtl::String&) { return false; }

}  // namespace vd
