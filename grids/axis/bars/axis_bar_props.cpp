/*
 * Keeps a bar's own property values on top of defaults taken from its grid, field or kind. A
 * setter stores into FOwn and marks the property in FAssignedValues; the mark, not the value,
 * tells an own setting from a default, and the two store helpers differ in when they set it.
 * Setters that affect the display then call Changed or InvalidateGrid, while purely behavioural
 * ones store silently. Button, title and lookup properties are passed on to the objects that hold
 * them.
 */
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

// Without a grid the bar's own font is its default; Font() tests for this so that it does not copy
// the font onto itself.
gfx::TFont* TAxisBarVd::DefaultFont() { return Grid() != nullptr ? Grid()->Font() : FOwn.FFont.get(); }

bool TAxisBarVd::DefaultReadOnly() {
  db::TField* field = GetField();
  // Either one is enough: a read-only grid makes the bar read-only even over a writable field.
  return (Grid() != nullptr && Grid()->ReadOnly()) || (field != nullptr && field->ReadOnly());
}

// Without a grid the held value is its own default, so SetImeMode then stores an unassigned mode
// only if it differs from the one held.
ui::TImeMode TAxisBarVd::DefaultImeMode() { return Grid() != nullptr ? Grid()->ImeMode() : FOwn.FImeMode; }

ui::TImeName TAxisBarVd::DefaultImeName() { return Grid() != nullptr ? Grid()->ImeName() : FOwn.FImeName; }

bool TAxisBarVd::DefaultWordWrap() {
  // A bar outside a grid does not wrap by default, even when a field is bound.
  db::TField* field = Grid() != nullptr ? GetField() : nullptr;
  if (field == nullptr) return false;
  // Wraps the text types listed here; numbers, dates and other types stay on one line.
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

rtl::String TAxisBarVd::DefaultLookupDisplayFields() { return FLists.FLookupParams->LookupDisplayFieldName(); }

bool TAxisBarVd::DefaultCheckboxes() {
  db::TField* field = GetField();
  return field != nullptr && field->DataType() == db::ftBoolean;
}

bool TAxisBarVd::DefaultAlwaysShowEditButton() {
  // Without a grid the answer is false, as for the other flags below that come from
  // AxisBarDefValues.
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

ui::TBiDiMode TAxisBarVd::DefaultBiDiMode() { return Grid() != nullptr ? Grid()->BiDiMode() : FOwn.FBiDiMode; }

bool TAxisBarVd::DefaultTextEditing() {
  return BarKindOfVd(this).TextEditingByDefault;
}

bool TAxisBarVd::DefaultLimitTextToListValues() {
  // Only a bar whose value is a key limits its text to the list, and an FOnNotInList handler lifts
  // that limit.
  return BarKindOfVd(this).ValueIsKey && !FOnNotInList;
}

// --- Writes.

namespace {

// Nothing when the flag is set and the value held is the same; else store and flag.
template <class T>
bool BarPropsStoreUsual(TAxisBarVdValues& Assigned, TAxisBarVdValue Flag, T& Field, const T& Value) {
  // A first assignment counts as a change even when it equals the held value: with the flag clear,
  // storing false over false sets the flag and returns true, and storing false again returns
  // false.
  if (Assigned.Contains(Flag) && Field == Value) return false;
  Field = Value;
  Assigned.Include(Flag);
  return true;
}

// The value and the flag only when the flag is already set or the value is not the default.
template <class T>
void BarPropsStoreUnlessDefault(TAxisBarVdValues& Assigned, TAxisBarVdValue Flag, T& Field, const T& Value,
                                const T& Default) {
  // Assigning the default to an unassigned property leaves it unassigned, so it goes on following
  // the grid. Once the flag is set, the default is stored like any other value and the flag stays.
  if (Assigned.Contains(Flag) || Value != Default) {
    Field = Value;
    Assigned.Include(Flag);
  }
}

}  // namespace

gfx::TFont* TAxisBarVd::Font() {
  if (!FAssignedValues.Contains(cvFont)) {
    gfx::TFont* def = DefaultFont();
    // An unassigned font is refreshed from the default when read. Equal handles mean the same
    // font, which spares the copy on most reads.
    if (def != FOwn.FFont.get() && def->Handle() != FOwn.FFont->Handle()) CopyDefaultFont(def);
  }
  return FOwn.FFont.get();
}

void TAxisBarVd::SetFont(gfx::TFont* Value) {
  // One change for the copy, whatever the copy changes.
  CopyDefaultFont(Value);
  // Reports the change once the copy is complete; Font() makes the same copy on a mere read and
  // does not make this call.
  FontChanged(FOwn.FFont.get());
}

void TAxisBarVd::SetColor(gfx::TColor Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvColor, FOwn.FColor, Value)) Changed(false);
}

void TAxisBarVd::SetAlignment(rtl::TAlignment Value) {
  // A default bar keeps no alignment of its own: the value goes to the field, where
  // DefaultAlignment() reads it back. Without an active link or a field nothing changes.
  if (IsDefaultBar()) {
    if (GridLinkActive() && GetField() != nullptr) GetField()->SetAlignment(Value);
    return;
  }
  if (BarPropsStoreUsual(FAssignedValues, cvAlignment, FOwn.FAlignment, Value)) Changed(false);
}

void TAxisBarVd::SetReadOnly(bool Value) {
  // Takes the same route as alignment, so the flag lands on the field and DefaultReadOnly() sees
  // it there.
  if (IsDefaultBar()) {
    if (GridLinkActive() && GetField() != nullptr) GetField()->SetReadOnly(Value);
    return;
  }
  if (BarPropsStoreUsual(FAssignedValues, cvReadOnly, FOwn.FReadonly, Value)) Changed(false);
}

void TAxisBarVd::SetImeMode(ui::TImeMode Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvImeMode, FOwn.FImeMode, Value, DefaultImeMode());
  // Called even when the helper stored nothing, unlike in the setters that test
  // BarPropsStoreUsual.
  Changed(false);
}

void TAxisBarVd::SetImeName(const ui::TImeName& Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvImeName, FOwn.FImeName, Value, DefaultImeName());
  Changed(false);
}

void TAxisBarVd::SetWordWrap(bool Value) {
  // Read before the store, so a first assignment of the value already in effect pins it without a
  // Changed call.
  const bool old = WordWrap();
  FOwn.FWordWrap = Value;
  FAssignedValues.Include(cvWordWrap);
  if (old != Value) Changed(false);
}

void TAxisBarVd::SetLookupDisplayFields(const rtl::String& Value) {
  BarPropsStoreUnlessDefault(FAssignedValues, cvLookupDisplayFields, FOwn.FLookupDisplayFields, Value,
                             DefaultLookupDisplayFields());
  // An existing list box gets the new fields at once, even when the value equals the default and
  // was not stored.
  if (FDropDown.FDataListBox != nullptr) FDropDown.FDataListBox->SetListField(Value);
  Changed(false);
}

void TAxisBarVd::SetCheckboxes(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvCheckboxes, FOwn.FCheckboxes, Value)) Changed(false);
}

void TAxisBarVd::SetAlwaysShowEditButton(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvAlwaysShowEditButton, FOwn.FAlwaysShowEditButton, Value)) Changed(false);
}

void TAxisBarVd::SetEndEllipsis(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvEndEllipsis, FOwn.FEndEllipsis, Value)) Changed(false);
}

void TAxisBarVd::SetAutoDropDown(bool Value) {
  // The helper's result is ignored on purpose of no redraw: the value is stored without a Changed
  // call, as in the similar setters below.
  BarPropsStoreUsual(FAssignedValues, cvAutoDropDown, FOwn.FAutoDropDown, Value);
}

void TAxisBarVd::SetDblClickNextVal(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDblClickNextVal, FOwn.FDblClickNextVal, Value);
}

void TAxisBarVd::SetToolTips(bool Value) { BarPropsStoreUsual(FAssignedValues, cvToolTips, FOwn.FToolTips, Value); }

void TAxisBarVd::SetDropDownSizing(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDropDownSizing, FOwn.FDropDownSizing, Value);
}

void TAxisBarVd::SetDropDownShowTitles(bool Value) {
  BarPropsStoreUsual(FAssignedValues, cvDropDownShowTitles, FOwn.FDropDownShowTitles, Value);
}

void TAxisBarVd::SetLayout(ui::TTextLayout Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvLayout, FOwn.FLayout, Value)) Changed(false);
}

void TAxisBarVd::SetHighlightRequired(bool Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvHighlightRequired, FOwn.FHighlightRequired, Value)) Changed(false);
}

void TAxisBarVd::SetBiDiMode(ui::TBiDiMode Value) {
  if (BarPropsStoreUsual(FAssignedValues, cvBiDiMode, FOwn.FBiDiMode, Value)) Changed(false);
}

void TAxisBarVd::SetTextEditing(bool Value) {
  const bool loading = Grid() != nullptr && Grid()->ComponentState().Contains(rtl::csLoading);
  // While the grid is loading the value is stored even if it equals the default of the moment, so
  // a default that comes out differently later does not replace it.
  if (FAssignedValues.Contains(cvTextEditing) || Value != DefaultTextEditing() || loading) {
    FOwn.FTextEditing = Value;
    FAssignedValues.Include(cvTextEditing);
  }
  Changed(false);
}

void TAxisBarVd::SetLimitTextToListValues(bool Value) {
  // The mark for this property is a separate flag beside the value, not a member of
  // FAssignedValues.
  if (FOwn.FLimitTextToListValuesStored && FOwn.FLimitTextToListValues == Value) return;
  FOwn.FLimitTextToListValues = Value;
  FOwn.FLimitTextToListValuesStored = true;
}

void TAxisBarVd::SetLimitTextToListValuesStored(bool Value) {
  if (FOwn.FLimitTextToListValuesStored == Value) return;
  FOwn.FLimitTextToListValuesStored = Value;
  // The held value becomes the default in both directions: switching on starts from it, and
  // switching off discards what was set before.
  FOwn.FLimitTextToListValues = DefaultLimitTextToListValues();
}

void TAxisBarVd::SetAlignmentStored(bool Value) {
  if (Value == FAssignedValues.Contains(cvAlignment)) return;
  if (Value) {
    // Freezes the default of the moment as the bar's own value. On a right-aligned field the bar
    // takes right alignment, and later changes to the field no longer reach the stored value.
    FOwn.FAlignment = DefaultAlignment();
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
  if (FDropDown.FDropDownWidth == Value) return;
  FDropDown.FDropDownWidth = Value;
  Changed(false);
}

void TAxisBarVd::SetShowImageAndText(bool Value) {
  if (FLists.FShowImageAndText == Value) return;
  FLists.FShowImageAndText = Value;
  Changed(false);
}

void TAxisBarVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // A hidden bar moves the bars after it in a layout: the next bar added lays out them all.
  if (!Value && AxisBars() != nullptr) AxisBars()->ForgetAppend();
  Changed(true);
}

void TAxisBarVd::MarkUnstored() {
  // From here on IsDefaultBar() holds, so alignment and read-only writes go to the field.
  FStored = false;
  // A layout deletes an unstored bar that comes before a stored one.
  if (AxisBars() != nullptr) AxisBars()->ForgetAppend();
}

void TAxisBarVd::SetNotInKeyListIndex(rtl::Integer Value) {
  // DisplayText() shows the pick list entry at this index for a key missing from the key list; a
  // negative or too large index shows empty text.
  if (FLists.FNotInKeyListIndex == Value) return;
  FLists.FNotInKeyListIndex = Value;
  InvalidateGrid();
}

rtl::TStrings* TAxisBarVd::PickList() {
  // Created at the first request, so callers get a list to fill even when none was set.
  if (FLists.FPickList == nullptr) FLists.FPickList.reset(rtl::Create<rtl::TStringList>());
  return FLists.FPickList.get();
}

void TAxisBarVd::SetPickList(rtl::TStrings* Value) {
  // Null destroys the list, so pointers obtained earlier from PickList() must not be used again;
  // the next call creates an empty one.
  if (Value == nullptr) {
    FLists.FPickList.reset();
    return;
  }
  PickList()->Assign(Value);
}

rtl::TStrings* TAxisBarVd::KeyList() {
  if (FLists.FKeyList == nullptr) {
    FLists.FKeyList.reset(rtl::Create<rtl::TStringList>());
    // Keys that differ only in case, such as "a" and "A", stay distinct; a string list ignores
    // case unless told otherwise.
    FLists.FKeyList->SetCaseSensitive(true);
  }
  return FLists.FKeyList.get();
}

void TAxisBarVd::SetKeyList(rtl::TStrings* Value) {
  if (Value == nullptr) {
    FLists.FKeyList.reset();
    return;
  }
  KeyList()->Assign(Value);
  InvalidateGrid();
}

void TAxisBarVd::SetImageList(gfx::TCustomImageList* Value) {
  // Done before the pointer is replaced, or the old list would keep notifying this bar through the
  // change link.
  if (FLists.FImageList != nullptr) FLists.FImageList->UnRegisterChanges(FLists.FImageChangeLink.get());
  FLists.FImageList = Value;
  if (FLists.FImageList != nullptr) {
    FLists.FImageList->RegisterChanges(FLists.FImageChangeLink.get());
    // The bar holds only a pointer to the list, so the grid asks to be told when the list is
    // destroyed.
    if (Grid() != nullptr) FLists.FImageList->FreeNotification(Grid());
  }
  InvalidateGrid();
}

void TAxisBarVd::SetPopupMenu(ui::TPopupMenu* Value) {
  // Setting null makes GetPopupMenu() fall back to the system menu.
  FMenus.FPopupMenu = Value;
  if (Value != nullptr && Grid() != nullptr) Value->FreeNotification(Grid());
}

// The bar keeps no copy of these button properties; this and the forwarding methods below read and
// write the main edit button directly.
TCellButtonStyleVd TAxisBarVd::ButtonStyle() { return FButtons.FEditButton->AxisBarButtonStyle(); }

void TAxisBarVd::SetButtonStyle(TCellButtonStyleVd Value) { FButtons.FEditButton->SetAxisBarButtonStyle(Value); }

TDropDownFormCallParamsVd* TAxisBarVd::DropDownFormParams() const { return FButtons.FEditButton->DropDownFormParams(); }

const TButtonClickEventVd& TAxisBarVd::OnEditButtonClick() const { return FButtons.FEditButton->OnClick(); }

void TAxisBarVd::SetOnEditButtonClick(TButtonClickEventVd Value) { FButtons.FEditButton->SetOnClick(std::move(Value)); }

const TButtonDownEventVd& TAxisBarVd::OnEditButtonDown() const { return FButtons.FEditButton->OnDown(); }

namespace {

TDBAxisGridInplaceEdit* PropsEditorOfBar(TAxisBarVd* Bar) {
  TDBAxisGridInplaceEdit* editor = Bar->Grid() != nullptr ? Bar->Grid()->AxisInplaceEditor() : nullptr;
  // The grid's editor may be standing on another bar. Without this test one column would report or
  // change the pressed state of another column's button.
  return editor != nullptr && editor->GetAxisBar() == Bar ? editor : nullptr;
}

}  // namespace

bool TAxisBarVd::EditButtonPressed() {
  TDBAxisGridInplaceEdit* editor = PropsEditorOfBar(this);
  return editor != nullptr && editor->EditButtonPressed();
}

void TAxisBarVd::SetEditButtonPressed(bool Value) {
  // The request is dropped when the editor is not on this bar.
  if (TDBAxisGridInplaceEdit* editor = PropsEditorOfBar(this)) editor->SetEditButtonPressed(Value);
}

void TAxisBarVd::SetOnEditButtonDown(TButtonDownEventVd Value) { FButtons.FEditButton->SetOnDown(std::move(Value)); }

// Assign copies the settings into the bar's own title and leaves the argument with the caller; the
// setters below work the same way.
void TAxisBarVd::SetTitle(TAxisBarTitleVd* Value) { FTitle->Assign(Value); }

void TAxisBarVd::SetEditButton(TAxisBarMainEditButtonVd* Value) { FButtons.FEditButton->Assign(Value); }

void TAxisBarVd::SetEditButtons(TAxisBarEditButtonsVd* Value) { FButtons.FEditButtons->Assign(Value); }

void TAxisBarVd::SetCellButtons(TCellButtonsVd* Value) { FButtons.FCellButtons->Assign(Value); }

void TAxisBarVd::SetLookupParams(TDBLookupDataVd* Value) { FLists.FLookupParams->Assign(Value); }

}  // namespace vd
