#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"

namespace vd {

// --- Defaults, computed at each read so that a bar follows the grid as it changes.

rtl::TAlignment TAxisBarVd::DefaultAlignment() {
  db::TField* field = GetField();
  return field != nullptr ? field->Alignment() : rtl::taLeftJustify;
}

gfx::TColor TAxisBarVd::DefaultColor() { return Grid() != nullptr ? Grid()->Color() : gfx::clWindow; }

gfx::TFont* TAxisBarVd::DefaultFont() { return Grid() != nullptr ? Grid()->Font() : FFont; }

bool TAxisBarVd::DefaultReadOnly() {
  db::TField* field = GetField();
  return (Grid() != nullptr && Grid()->ReadOnly()) || (field != nullptr && field->ReadOnly());
}

ui::TImeMode TAxisBarVd::DefaultImeMode() { return Grid() != nullptr ? Grid()->ImeMode() : FImeMode; }

ui::TImeName TAxisBarVd::DefaultImeName() { return Grid() != nullptr ? Grid()->ImeName() : FImeName; }

bool TAxisBarVd::DefaultWordWrap() {
  db::TField* field = Grid() != nullptr ? GetField() : nullptr;
  if (field == nullptr) return false;
  switch (field->DataType()) {
    case db::ftString:
    case db::ftMemo:
    case db::ftFmtMemo:
    case db::ftWideString:
    case db::ftOraClob:
    case db::ftWideMemo:
      return true;
    default:
      return false;
  }
}

rtl::String TAxisBarVd::DefaultLookupDisplayFields() { return FLookupParams->LookupDisplayFieldName(); }

bool TAxisBarVd::DefaultCheckboxes() {
  db::TField* field = GetField();
  return field != nullptr && field->DataType() == db::ftBoolean;
}

bool TAxisBarVd::DefaultAlwaysShowEditButton() {
  return Grid() != nullptr && Grid()->AxisBarDefValues()->AlwaysShowEditButton();
}

bool TAxisBarVd::DefaultEndEllipsis() { return Grid() != nullptr && Grid()->AxisBarDefValues()->EndEllipsis(); }

bool TAxisBarVd::DefaultAutoDropDown() { return Grid() != nullptr && Grid()->AxisBarDefValues()->AutoDropDown(); }

bool TAxisBarVd::DefaultDblClickNextVal() { return Grid() != nullptr && Grid()->AxisBarDefValues()->DblClickNextVal(); }

bool TAxisBarVd::DefaultToolTips() { return Grid() != nullptr && Grid()->AxisBarDefValues()->ToolTips(); }

bool TAxisBarVd::DefaultDropDownSizing() { return Grid() != nullptr && Grid()->AxisBarDefValues()->DropDownSizing(); }

bool TAxisBarVd::DefaultDropDownShowTitles() {
  return Grid() != nullptr && Grid()->AxisBarDefValues()->DropDownShowTitles();
}

ui::TTextLayout TAxisBarVd::DefaultLayout() {
  return Grid() != nullptr ? Grid()->AxisBarDefValues()->Layout() : ui::tlTop;
}

bool TAxisBarVd::DefaultHighlightRequired() {
  return Grid() != nullptr && Grid()->AxisBarDefValues()->HighlightRequired();
}

ui::TBiDiMode TAxisBarVd::DefaultBiDiMode() { return Grid() != nullptr ? Grid()->BiDiMode() : FBiDiMode; }

bool TAxisBarVd::DefaultTextEditing() {
  return BarKindOfVd(this).TextEditingByDefault;
}

bool TAxisBarVd::DefaultLimitTextToListValues() {
  return BarKindOfVd(this).ValueIsKey && !FOnNotInList;
}

// --- Writes.

namespace {

// Nothing when the flag is set and the value held is the same; else store and flag.
template <class T>
bool BarPropsStoreUsual(TAxisBarVdValues& Assigned, TAxisBarVdValue Flag, T& Field, const T& Value) {
  if (Assigned.Contains(Flag) && Field == Value) return false;
  Field = Value;
  Assigned.Include(Flag);
  return true;
}

// The value and the flag only when the flag is already set or the value is not the default.
template <class T>
void BarPropsStoreUnlessDefault(TAxisBarVdValues& Assigned, TAxisBarVdValue Flag, T& Field, const T& Value,
                                const T& Default) {
  if (Assigned.Contains(Flag) || Value != Default) {
    Field = Value;
    Assigned.Include(Flag);
  }
}

}  // namespace

gfx::TFont* TAxisBarVd::Font() {
  if (!FAssignedValues.Contains(cvFont)) {
    gfx::TFont* def = DefaultFont();
    if (def != FFont && def->Handle() != FFont->Handle()) CopyDefaultFont(def);
  }
  return FFont;
}

void TAxisBarVd::SetFont(gfx::TFont* Value) {
  // One change for the copy, whatever the copy changes.
  CopyDefaultFont(Value);
  FontChanged(FFont);
}

void TAxisBarVd::SetColor(gfx::TColor Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvColor, FColor, Value)) Changed(false);
}

void TAxisBarVd::SetAlignment(rtl::TAlignment Value) {
  if (IsDefaultBar()) {
    if (GridLinkActive() && GetField() != nullptr) GetField()->SetAlignment(Value);
    return;
  }
  if (BarPropsStoreUsual(FAssignedValues, cvAlignment, FAlignment, Value)) Changed(false);
}

void TAxisBarVd::SetReadOnly(bool Value) {
  if (IsDefaultBar()) {
    if (GridLinkActive() && GetField() != nullptr) GetField()->SetReadOnly(Value);
    return;
  }
  if (BarPropsStoreUsual(FAssignedValues, cvReadOnly, FReadonly, Value)) Changed(false);
}

void TAxisBarVd::SetImeMode(ui::TImeMode Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvImeMode, FImeMode, Value, DefaultImeMode());
  Changed(false);
}

void TAxisBarVd::SetImeName(const ui::TImeName& Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvImeName, FImeName, Value, DefaultImeName());
  Changed(false);
}

void TAxisBarVd::SetWordWrap(bool Value) {
  const bool old = WordWrap();
  FWordWrap = Value;
  FAssignedValues.Include(cvWordWrap);
  if (old != Value) Changed(false);
}

void TAxisBarVd::SetLookupDisplayFields(const rtl::String& Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvLookupDisplayFields, FLookupDisplayFields, Value,
                             DefaultLookupDisplayFields());
  if (FDataListBox != nullptr) FDataListBox->SetListField(Value);
  Changed(false);
}

void TAxisBarVd::SetCheckboxes(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvCheckboxes, FCheckboxes, Value)) Changed(false);
}

void TAxisBarVd::SetAlwaysShowEditButton(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvAlwaysShowEditButton, FAlwaysShowEditButton, Value)) Changed(false);
}

void TAxisBarVd::SetEndEllipsis(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvEndEllipsis, FEndEllipsis, Value)) Changed(false);
}

void TAxisBarVd::SetAutoDropDown(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvAutoDropDown, FAutoDropDown, Value);
}

void TAxisBarVd::SetDblClickNextVal(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDblClickNextVal, FDblClickNextVal, Value);
}

void TAxisBarVd::SetToolTips(bool Value) { BarPropsStoreUsual(FAssignedValues, cvToolTips, FToolTips, Value); }

void TAxisBarVd::SetDropDownSizing(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDropDownSizing, FDropDownSizing, Value);
}

void TAxisBarVd::SetDropDownShowTitles(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDropDownShowTitles, FDropDownShowTitles, Value);
}

void TAxisBarVd::SetLayout(ui::TTextLayout Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvLayout, FLayout, Value)) Changed(false);
}

void TAxisBarVd::SetHighlightRequired(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvHighlightRequired, FHighlightRequired, Value)) Changed(false);
}

void TAxisBarVd::SetBiDiMode(ui::TBiDiMode Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvBiDiMode, FBiDiMode, Value)) Changed(false);
}

void TAxisBarVd::SetTextEditing(bool Value) {
  const bool loading = Grid() != nullptr && Grid()->ComponentState().Contains(rtl::csLoading);
  if (FAssignedValues.Contains(cvTextEditing) || Value != DefaultTextEditing() || loading) {
    FTextEditing = Value;
    FAssignedValues.Include(cvTextEditing);
  }
  Changed(false);
}

void TAxisBarVd::SetLimitTextToListValues(bool Value) {
  if (FLimitTextToListValuesStored && FLimitTextToListValues == Value) return;
  FLimitTextToListValues = Value;
  FLimitTextToListValuesStored = true;
}

void TAxisBarVd::SetLimitTextToListValuesStored(bool Value) {
  if (FLimitTextToListValuesStored == Value) return;
  FLimitTextToListValuesStored = Value;
  FLimitTextToListValues = DefaultLimitTextToListValues();
}

void TAxisBarVd::SetAlignmentStored(bool Value) {
  if (Value == FAssignedValues.Contains(cvAlignment)) return;
  if (Value) {
    FAlignment = DefaultAlignment();
    FAssignedValues.Include(cvAlignment);
  } else {
    FAssignedValues.Exclude(cvAlignment);
  }
  Changed(false);
}

// --- Plain properties.

void TAxisBarVd::SetDisplayFormat(const rtl::String& Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  Changed(false);
}

void TAxisBarVd::SetEditMask(const rtl::String& Value) {
  if (FEditMask == Value) return;
  FEditMask = Value;
  Changed(false);
}

void TAxisBarVd::SetDropDownWidth(rtl::Integer Value) {
  if (FDropDownWidth == Value) return;
  FDropDownWidth = Value;
  Changed(false);
}

void TAxisBarVd::SetShowImageAndText(bool Value) {
  if (FShowImageAndText == Value) return;
  FShowImageAndText = Value;
  Changed(false);
}

void TAxisBarVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed(true);
}

void TAxisBarVd::SetNotInKeyListIndex(rtl::Integer Value) {
  if (FNotInKeyListIndex == Value) return;
  FNotInKeyListIndex = Value;
  InvalidateGrid();
}

rtl::TStrings* TAxisBarVd::PickList() {
  if (FPickList == nullptr) FPickList = rtl::Create<rtl::TStringList>();
  return FPickList;
}

void TAxisBarVd::SetPickList(rtl::TStrings* Value) {
  if (Value == nullptr) {
    rtl::FreeAndNil(FPickList);
    return;
  }
  PickList()->Assign(Value);
}

rtl::TStrings* TAxisBarVd::KeyList() {
  if (FKeyList == nullptr) {
    FKeyList = rtl::Create<rtl::TStringList>();
    FKeyList->SetCaseSensitive(true);
  }
  return FKeyList;
}

void TAxisBarVd::SetKeyList(rtl::TStrings* Value) {
  if (Value == nullptr) {
    rtl::FreeAndNil(FKeyList);
    return;
  }
  KeyList()->Assign(Value);
  InvalidateGrid();
}

void TAxisBarVd::SetImageList(gfx::TCustomImageList* Value) {
  if (FImageList != nullptr) FImageList->UnRegisterChanges(FImageChangeLink);
  FImageList = Value;
  if (FImageList != nullptr) {
    FImageList->RegisterChanges(FImageChangeLink);
    if (Grid() != nullptr) FImageList->FreeNotification(Grid());
  }
  InvalidateGrid();
}

void TAxisBarVd::SetPopupMenu(ui::TPopupMenu* Value) {
  FPopupMenu = Value;
  if (Value != nullptr && Grid() != nullptr) Value->FreeNotification(Grid());
}

TCellButtonStyleVd TAxisBarVd::ButtonStyle() { return FEditButton->AxisBarButtonStyle(); }

void TAxisBarVd::SetButtonStyle(TCellButtonStyleVd Value) { FEditButton->SetAxisBarButtonStyle(Value); }

TDropDownFormCallParamsVd* TAxisBarVd::DropDownFormParams() const { return FEditButton->DropDownFormParams(); }

const TButtonClickEventVd& TAxisBarVd::OnEditButtonClick() const { return FEditButton->OnClick(); }

void TAxisBarVd::SetOnEditButtonClick(TButtonClickEventVd Value) { FEditButton->SetOnClick(std::move(Value)); }

const TButtonDownEventVd& TAxisBarVd::OnEditButtonDown() const { return FEditButton->OnDown(); }

namespace {

TDBAxisGridInplaceEdit* PropsEditorOfBar(TAxisBarVd* Bar) {
  TDBAxisGridInplaceEdit* editor = Bar->Grid() != nullptr ? Bar->Grid()->AxisInplaceEditor() : nullptr;
  return editor != nullptr && editor->GetAxisBar() == Bar ? editor : nullptr;
}

}  // namespace

bool TAxisBarVd::EditButtonPressed() {
  TDBAxisGridInplaceEdit* editor = PropsEditorOfBar(this);
  return editor != nullptr && editor->EditButtonPressed();
}

void TAxisBarVd::SetEditButtonPressed(bool Value) {
  if (TDBAxisGridInplaceEdit* editor = PropsEditorOfBar(this)) editor->SetEditButtonPressed(Value);
}

void TAxisBarVd::SetOnEditButtonDown(TButtonDownEventVd Value) { FEditButton->SetOnDown(std::move(Value)); }

void TAxisBarVd::SetTitle(TAxisBarTitleVd* Value) { FTitle->Assign(Value); }

void TAxisBarVd::SetEditButton(TAxisBarMainEditButtonVd* Value) { FEditButton->Assign(Value); }

void TAxisBarVd::SetEditButtons(TAxisBarEditButtonsVd* Value) { FEditButtons->Assign(Value); }

void TAxisBarVd::SetCellButtons(TCellButtonsVd* Value) { FCellButtons->Assign(Value); }

void TAxisBarVd::SetLookupParams(TDBLookupDataVd* Value) { FLookupParams->Assign(Value); }

}  // namespace vd
