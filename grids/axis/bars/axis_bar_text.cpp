// How a bar turns a cell's value into text, decides whether the cell may change, and writes
// a value back to its field.

#include "components/tools/data/field_list_values.h"
#include "components/tools/data/field_text.h"
#include "components/tools/text/text_search.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_editor.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/data_source.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// Narrower than the list in DefaultWordWrap: ftFmtMemo wraps by default but is not treated as memo
// text here. The field must not be null.
bool BarTextIsMemoKind(const db::TField* Field) {
  const db::TFieldType type = Field->DataType();
  return type == db::ftMemo || type == db::ftOraClob || type == db::ftWideMemo;
}

// Memo text is edited with Windows line breaks, whatever the stored text uses.
rtl::String BarTextToCrLf(const rtl::String& Text) {
  rtl::String result;
  result.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const rtl::Char c = Text[i];
    if (c == u'\r') {
      result += u"\r\n";
      // Skips the second half of an existing pair, which would otherwise become another break:
      // "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
      if (i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      result += u"\r\n";
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

rtl::String FormatFieldTextVd(db::TField* Field, const rtl::String& Format) {
  if (Format.empty()) return Field->DisplayText();
  // Must precede the conversions, which read a null as zero, so an empty amount would appear as
  // 0.00.
  if (Field->IsNull()) return {};
  // Tested before TNumericField, its ancestor, because that branch would pass the decimal value
  // through floating point and could lose digits.
  if (dynamic_cast<db::TFMTBCDField*>(Field) != nullptr) return rtl::FormatCurr(Format, Field->AsBCD());
  if (dynamic_cast<db::TNumericField*>(Field) != nullptr) return rtl::FormatFloat(Format, Field->AsFloat());
  if (dynamic_cast<db::TDateTimeField*>(Field) != nullptr) {
    rtl::String text;
    rtl::DateTimeToString(text, Format, Field->AsDateTime());
    return text;
  }
  return {};
}

// An empty list counts as none, so merely calling KeyList(), which creates one, does not switch
// the bar to key translation.
bool TAxisBarVd::KeyListUsed() const { return FLists.FKeyList != nullptr && FLists.FKeyList->Count() > 0; }

rtl::String TAxisBarVd::DisplayText() {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr || !grid->DataSetActive()) return {};
  // An active lookup comes before everything else and needs no field of the bar's own; the key
  // list, memo text and display format follow in that order.
  if (FLists.FLookupParams->LookupActive() && grid->DataLink()->Active()) {
    if (FDropDown.FDropDownSpecRow->Visible()) {
      const rtl::Variant key = grid->DataLink()->DataSet()->GetFieldValue(FLists.FLookupParams->KeyFieldNames());
      // The special row's text stands in for the lookup value when the key equals the row's value,
      // or when the key fields are null and the row is set to show for missing keys.
      if (VarEqualsVd(key, FDropDown.FDropDownSpecRow->Value()) ||
          (FDropDown.FDropDownSpecRow->ShowIfNotInKeyList() && FLists.FLookupParams->KeyFieldsIsNull()))
        return FDropDown.FDropDownSpecRow->GetCellText(0);
    }
    return FieldValueToDisplayTextVd(FLists.FLookupParams->GetLookupValue(), FLists.FLookupParams->LookupDisplayField(),
                                     FDisplayFormat);
  }
  db::TField* field = GetField();
  if (field == nullptr || !BarKindOfVd(this).HasText) return {};
  if (KeyListUsed()) {
    rtl::TStrings* picks = PickList();
    // Keys and picks pair up by position. With keys "1", "2" and picks "Open", "Closed", a field
    // text of "2" is found at index 1 and shows "Closed"; "9" is not found and uses the
    // FNotInKeyListIndex entry if that is in range, else empty text.
    const rtl::Integer index = FLists.FKeyList->IndexOf(field->Text());
    if (index >= 0 && index < picks->Count()) return picks->Strings(index);
    if (FLists.FNotInKeyListIndex >= 0 && FLists.FNotInKeyListIndex < picks->Count()) return picks->Strings(FLists.FNotInKeyListIndex);
    return {};
  }
  if (grid->DrawMemoText() && BarTextIsMemoKind(field)) return field->AsString();
  return FormatFieldTextVd(field, FDisplayFormat);
}

// A non-null result means DisplayText() would give just the field's own display text, so a caller
// can take it from the field. A new case in DisplayText() needs a matching test here.
db::TField* TAxisBarVd::PlainTextField() {
  // DisplayText's own tests; the one bar kind without text needs an image list.
  if (!FDisplayFormat.empty() || FLists.FLookupParams->LookupActive() || KeyListUsed() || FLists.FImageList != nullptr)
    return nullptr;
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr || !grid->DataSetActive()) return nullptr;
  db::TField* field = GetField();
  if (field == nullptr || (grid->DrawMemoText() && BarTextIsMemoKind(field))) return nullptr;
  return field;
}

rtl::String TAxisBarVd::EditText() {
  const TAxisBarKindVd& kind = BarKindOfVd(this);
  db::TField* field = GetField();
  if (!kind.HasText) return {};
  if (field != nullptr) {
    if (KeyListUsed()) return DisplayText();
    if (Grid() != nullptr && Grid()->DrawMemoText() && BarTextIsMemoKind(field)) return field->AsString();
  }
  // Comes before the null test because a lookup bar can have display text without a field of its
  // own.
  if (kind.EditsDisplayText) return DisplayText();
  if (field == nullptr) return {};
  if (!field->EditMask().empty()) return FormatMaskTextVd(field->EditMask(), field->Text());
  return field->Text();
}

// Follows the order of EditText(), but a plain field keeps its variant type and a missing field
// gives Null instead of empty text.
rtl::Variant TAxisBarVd::EditValue() {
  db::TField* field = GetField();
  if (field != nullptr) {
    if (KeyListUsed()) return rtl::Variant(DisplayText());
    if (Grid() != nullptr && Grid()->DrawMemoText() && BarTextIsMemoKind(field)) return rtl::Variant(field->AsString());
  }
  if (BarKindOfVd(this).EditsDisplayText) return rtl::Variant(DisplayText());
  if (field == nullptr) return rtl::Variant::Null();
  return field->AsVariant();
}

rtl::String TAxisBarVd::GetTextValue(bool IsDisplayText) { return IsDisplayText ? DisplayText() : EditText(); }

bool TAxisBarVd::KeyValueInListDataSet(const rtl::Variant& KeyValue) {
  db::TDataSet* list = GetDropDownListDataSet();
  if (GetField() == nullptr || list == nullptr || !list->Active()) return false;
  // A match leaves the list dataset on the found record, so this test can move its cursor. Case is
  // ignored: "ab" finds "AB".
  return list->Locate(FLists.FLookupParams->LookupKeyFieldNames(), KeyValue, {db::loCaseInsensitive});
}

void TAxisBarVd::GetEditText() {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr) return;
  rtl::String text;
  if (grid->DataLink()->Active()) {
    db::TField* field = GetField();
    if (FLists.FLookupParams->LookupIsSetUp() && !FLists.FLookupParams->KeyFieldNames().empty()) {
      const rtl::Variant key = grid->DataLink()->DataSet()->GetFieldValue(FLists.FLookupParams->KeyFieldNames());
      // Shows the special row for its own value or, if the row allows it, for a key the list does
      // not contain. The list is searched only when the cheaper tests have not decided.
      if (FDropDown.FDropDownSpecRow->Visible() &&
          (VarEqualsVd(key, FDropDown.FDropDownSpecRow->Value()) ||
           (FDropDown.FDropDownSpecRow->ShowIfNotInKeyList() && !KeyValueInListDataSet(key))))
        grid->SetEditKeyValue(FDropDown.FDropDownSpecRow->Value());
      else
        grid->SetEditKeyValue(key);
      text = DisplayText();
    } else if (field != nullptr) {
      // Clears any key left from an earlier cell; only the key list branch puts one back.
      grid->SetEditKeyValue(rtl::Variant::Null());
      if (KeyListUsed()) {
        // The editor shows the pick text, so the stored key is kept separately in the grid.
        grid->SetEditKeyValue(rtl::Variant(field->Text()));
        const rtl::Integer index = FLists.FKeyList->IndexOf(field->Text());
        if (index >= 0 && index < PickList()->Count()) text = PickList()->Strings(index);
      } else if (grid->DrawMemoText() && BarTextIsMemoKind(field)) {
        text = BarTextToCrLf(field->AsString());
      } else {
        text = field->Text();
      }
    }
  }
  TAxisColCellParamsVd* params = grid->CreateColCellParams();
  // Frees the parameters on every way out, including an exception from GetColCellParams.
  rtl::ScopeExit freeParams([&params] { rtl::FreeAndNil(params); });
  params->SetText(text);
  params->SetFont(grid->Canvas()->Font());
  GetColCellParams(true, params);
  // Uses the text held in the parameters after GetColCellParams, so a change made there reaches
  // the editor.
  grid->SetEditText(params->Text());
}

void TAxisBarVd::SetEditText(const rtl::String& Text) {
  if (Grid() != nullptr) Grid()->SetEditText(Text);
}

rtl::String TAxisBarVd::GetEditMask() {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr || !grid->DataLink()->Active()) return {};
  if (!FEditMask.empty()) return FEditMask;
  db::TField* field = GetField();
  // With a key list the editor holds pick texts, which the field's mask would not fit; a mask set
  // on the bar itself still applies.
  if (field == nullptr || KeyListUsed()) return {};
  return field->EditMask();
}

bool TAxisBarVd::ModifyAllowedByRules() {
  TCustomDBAxisGridVd* grid = Grid();
  bool allowed = grid == nullptr ||
                 (!grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly());
  allowed = allowed && !ReadOnly();
  db::TField* testField = nullptr;
  if (FLists.FLookupParams->LookupActive()) {
    // A lookup bar writes its key fields, so each of them must be modifiable: with two keys, one
    // read-only key blocks the bar.
    std::vector<db::TField*> keys;
    db::TDataSet* data = grid != nullptr ? grid->DataLink()->DataSet() : nullptr;
    const rtl::String names = FLists.FLookupParams->KeyFieldNames();
    if (data != nullptr) data->GetFieldList(keys, names);
    if (!keys.empty()) testField = keys.front();
    allowed = allowed && !keys.empty() && !names.empty();
    for (db::TField* key : keys) allowed = allowed && key->CanModify();
  } else {
    testField = GetField();
    allowed = allowed && testField != nullptr;
  }
  if (allowed) {
    const bool drawsMemo = grid != nullptr && grid->DrawMemoText() && BarTextIsMemoKind(testField);
    // testField is not null here, since both branches clear allowed without a field. A blob passes
    // only with an OnSetText handler or when the grid draws it as memo text.
    allowed = testField->CanModify() && (!testField->IsBlob() || testField->OnSetText() || drawsMemo) &&
              (grid == nullptr || grid->CanEditByAllowedOperations());
  }
  return allowed;
}

bool TAxisBarVd::CanModify(bool TryEdit) {
  TCustomDBAxisGridVd* grid = Grid();
  bool allowed = ModifyAllowedByRules();
  if (FCheckModifyColCellParamsVd != nullptr) {
    FillColCellParams(FCheckModifyColCellParamsVd.get());
    // The parameters start from the rules' answer and whatever GetColCellParams leaves in them is
    // final, so it can refuse a cell the rules allow or allow one they refuse.
    FCheckModifyColCellParamsVd->SetReadOnly(!allowed);
    GetColCellParams(true, FCheckModifyColCellParamsVd.get());
    allowed = !FCheckModifyColCellParamsVd->ReadOnly();
  }
  if (TryEdit && allowed && grid != nullptr) {
    grid->DataLink()->Edit();
    // Asking for edit mode does not guarantee it, so the link's state gives the answer, and the
    // record is marked modified only once editing has begun.
    allowed = grid->DataLink()->Editing();
    if (allowed) grid->DataLink()->Modified();
  }
  return allowed;
}

// A looser test than CanModify(): it does not check the key fields, the grid's allowed operations
// or the cell parameters, so true here does not promise that a write is allowed.
bool TAxisBarVd::IsEditable() {
  TCustomDBAxisGridVd* grid = Grid();
  if (!FVisible || ReadOnly() || grid == nullptr || !grid->DataLink()->Active()) return false;
  if (FLists.FLookupParams->LookupActive()) return true;
  db::TField* field = GetField();
  return field != nullptr && !field->Calculated() && !LookupFieldReadOnlyVd(field);
}

void TAxisBarVd::CheckDataIsReadOnly(bool& ReadOnly) {
  // Passes false so that the question itself does not put the dataset into edit mode.
  ReadOnly = !CanModify(false);
  TCustomDBAxisGridVd* grid = Grid();
  // With AutoEdit off, typing must not start an edit, so the cell is writable only while the
  // dataset is already being edited.
  if (!ReadOnly && grid != nullptr && !grid->DataLink()->Editing() && grid->DataSource() != nullptr &&
      !grid->DataSource()->AutoEdit())
    ReadOnly = true;
}

bool TAxisBarVd::CanEditAcceptKey(rtl::Char Key) {
  db::TField* field = GetField();
  // Without a field only an FOnUpdateData handler could use the typed text.
  if (field == nullptr) return static_cast<bool>(FOnUpdateData);
  // The typed characters belong to a pick text, not to the field's value, so the field's own
  // character test does not apply.
  if (KeyListUsed()) return true;
  return field->IsValidChar(Key);
}

rtl::String TAxisBarVd::GetAcceptableEditText(const rtl::String& InputEditText) {
  rtl::String result;
  // Drops refused characters one by one and keeps the rest in order: for an integer field "12a3"
  // becomes "123".
  for (rtl::Char c : InputEditText)
    if (CanEditAcceptKey(c)) result += c;
  return result;
}

void TAxisBarVd::UpdateDataValues(const rtl::String& Text, const rtl::Variant& Value, bool UseText) {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr) return;
  TAxisGridDataLinkVd* link = grid->DataLink();
  // An FOnUpdateData handler may set the value again and re-enter this method. Only the outermost
  // call clears the flag, even after an exception, so an inner call does not end the update early.
  const bool outermost = !link->InUpdateData();
  if (outermost) link->SetInUpdateData(true);
  rtl::ScopeExit leaveUpdate([link, outermost] {
    if (outermost) link->SetInUpdateData(false);
  });
  // Working copies, because the handler may change the text, the value or which of the two is
  // used, or set handled to stop the write.
  rtl::String text = Text;
  rtl::Variant value = Value;
  bool useText = UseText;
  bool handled = false;
  grid->CallHandler(FOnUpdateData, this, text, value, useText, handled);
  db::TField* field = GetField();
  if (handled || (field == nullptr && !FLists.FLookupParams->LookupActive())) return;
  if (!useText) {
    if (FLists.FLookupParams->LookupActive())
      SetDataSetFieldValuesVd(link->DataSet(), FLists.FLookupParams->KeyFieldNames(), value);
    else
      field->SetAsVariant(value);
  } else if (field != nullptr) {
    // Drawn memo text is stored directly, matching the AsString it was read with; other fields go
    // through SetText, which applies the field's own text conversion.
    if (grid->DrawMemoText() && BarTextIsMemoKind(field))
      field->SetAsString(text);
    else
      field->SetText(text);
  }
  // Runs only after a write that was neither handled elsewhere nor failed, and remembers the text
  // as the handler left it. With no editor showing, nothing is added.
  if (FLists.FMRUList->AutoAdd() && FLists.FMRUList->Active() && ShownInplaceEditorVd(grid) != nullptr) FLists.FMRUList->Add(text);
}

void TAxisBarVd::SetValueAsText(const rtl::String& Text) { UpdateDataValues(Text, rtl::Variant(Text), true); }
// The handler receives empty text on this path and finds the data in the value.
void TAxisBarVd::SetValueAsVariant(const rtl::Variant& Value) { UpdateDataValues(rtl::String(), Value, false); }

rtl::Variant TAxisBarVd::GetValueAsVariant() {
  db::TField* field = GetField();
  return field != nullptr ? field->AsVariant() : rtl::Variant::Null();
}

// Turns the value into text first, so it is converted by the field's text rules rather than
// assigned as a variant.
void TAxisBarVd::SetValueFromVariantText(const rtl::Variant& Value) { SetValueAsText(rtl::VarToStr(Value)); }

}  // namespace vd
