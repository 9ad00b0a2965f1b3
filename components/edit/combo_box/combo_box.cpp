// TCustomDBComboBoxVd: the settings, the plain and key-based modes, value and text, and
// locating typed text in the list.

#include "components/edit/combo_box/combo_box.h"

#include <algorithm>

#include "components/edit/edit_services.h"
#include "components/tools/text/text_search.h"
#include "platform/rtl/strings.h"
#include "platform/win/keys.h"

namespace vd {

// Only another drop-down box can supply these settings. A source of any other type, or null, goes
// to the base Assign, and the fields here stay as they were.
void TDropDownBoxVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TDropDownBoxVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  FAlign = source->FAlign;
  FAutoDrop = source->FAutoDrop;
  FRows = source->FRows;
  FSizable = source->FSizable;
  FWidth = source->FWidth;
}

// The base Construct runs before either list exists, so overrides it may reach, such as
// LimitTextToListValues and DataChanged, test FKeyItems for null. Items ignore case because users
// type them, while keys must match exactly because they are stored values.
void TCustomDBComboBoxVd::Construct() {
  TCustomDBEditVd::Construct();
  FItems.reset(rtl::Create<rtl::TStringList>());
  FItems->SetCaseSensitive(false);
  FItems->SetOnChange(rtl::TNotifyEvent(this, &TCustomDBComboBoxVd::ItemsChanged));
  FKeyItems.reset(rtl::Create<TStringListVd>());
  FKeyItems->SetCaseSensitive(true);
  FKeyItems->SetOnChange(rtl::TNotifyEvent(this, &TCustomDBComboBoxVd::KeyItemsChanged));
  FVarValue = rtl::Variant::Null();
  FDropDownBox = CreateDropDownBox();
  FItemIndex = -1;
  FCaseInsensitiveTextSearch = true;
}

void TCustomDBComboBoxVd::Destroy() {
  // A list still open goes quietly now: the focus the edit loses while its window goes
  // would close it through parts already freed, and no handler hears of a half-gone edit.
  if (FListVisible) {
    // Cleared before the list is hidden, so code that runs during the hiding already sees the list
    // as closed and SyncPopupListItemIndex leaves it alone.
    FListVisible = false;
    if (FPopupListbox != nullptr) FPopupListbox->SetVisible(false);
    ResetDroppedDownState();
  }
  SetDataSource(nullptr);
  rtl::Free(std::exchange(FDropDownBox, nullptr));
  // The handlers come off before the base teardown, so a late change to a list can't call back
  // into a combo that is partly gone.
  FKeyItems->SetOnChange(nullptr);
  FItems->SetOnChange(nullptr);
  TCustomDBEditVd::Destroy();
}

TDropDownBoxVd* TCustomDBComboBoxVd::CreateDropDownBox() {
  auto* box = rtl::Create<TDropDownBoxVd>();
  box->SetRows(7);
  return box;
}

TEditButtonVd* TCustomDBComboBoxVd::CreateEditButton() {
  auto* button = rtl::Create<TVisibleEditButtonVd>(this);
  button->SetShortCut(ui::ShortCut(win::VK_DOWN, {ui::ssAlt}));
  return button;
}

void TCustomDBComboBoxVd::SetCaseInsensitiveTextSearch(bool Value) {
  FCaseInsensitiveTextSearch = Value;
  // The list's own lookup must follow the setting too: IndexOf on Items decides the item index in
  // UpdateItemIndexFromText and InternalSetText, outside LocateText.
  FItems->SetCaseSensitive(!Value);
}

bool TCustomDBComboBoxVd::LimitTextToListValues() const {
  if (FLimitTextToListValuesStored) return FLimitTextToListValues;
  // The edit base asks while the combo's lists are still being made.
  return FKeyItems != nullptr && FKeyItems->Count() > 0 && !FOnNotInList;
}

void TCustomDBComboBoxVd::SetLimitTextToListValues(bool Value) {
  FLimitTextToListValues = Value;
  FLimitTextToListValuesStored = true;
  UpdateEditReadOnly();
}

void TCustomDBComboBoxVd::SetLimitTextToListValuesStored(bool Value) {
  // The value in force is captured before the flag turns on, because the getter computes its
  // answer only while the flag is off. A combo with keys and no handler thus keeps true when it
  // becomes stored, instead of an old field value.
  if (Value) FLimitTextToListValues = LimitTextToListValues();
  FLimitTextToListValuesStored = Value;
  UpdateEditReadOnly();
}

// --- The two modes.

void TCustomDBComboBoxVd::UpdateItemsState() {
  // FItemsCount and FKeyBased are caches that the index checks rely on, so both lists' change
  // handlers must come through here before any lookup.
  FItemsCount = FItems->Count();
  FKeyBased = FKeyItems->Count() > 0;
  if (FKeyBased) {
    // Only indexes that have both a text and a key are usable. With 5 items and 3 keys the count
    // is 3, and the items at 3 and 4 can't be chosen by index.
    FItemsCount = std::min(FItems->Count(), FKeyItems->Count());
    SetBaseText(rtl::String());
  }
  UpdateEditReadOnly();
}

void TCustomDBComboBoxVd::ItemsChanged(rtl::TObject*) {
  UpdateItemsState();
  UpdateItemIndexFromText();
  ResetMaxLength();
}

void TCustomDBComboBoxVd::KeyItemsChanged(rtl::TObject*) {
  ItemsChanged(nullptr);
  // The keys change what the value shows, and so what the label may say.
  DataChange(nullptr);
}

void TCustomDBComboBoxVd::ResetMaxLength() {
  if (MaxLength() <= 0) return;
  // In key mode the edit shows item texts, whose length has nothing to do with the length of the
  // stored key, so the limit is lifted.
  if (FKeyBased)
    SetMaxLength(0);
  else
    TCustomDBEditVd::ResetMaxLength();
}

// The combo itself writes the text of a list held to its values.
void TCustomDBComboBoxVd::UpdateEditReadOnly() {
  if (LimitTextToListValues()) {
    Perform(win::EM_SETREADONLY, 1, 0);
    return;
  }
  TCustomDBEditVd::UpdateEditReadOnly();
}

rtl::TAlignment TCustomDBComboBoxVd::DefaultAlignment() const {
  return FKeyBased ? rtl::taLeftJustify : TCustomDBEditVd::DefaultAlignment();
}

// In key mode the characters typed belong to an item's text and not to the value, so the base's
// check of valid characters doesn't apply.
bool TCustomDBComboBoxVd::IsValidChar(char16_t Key) { return FKeyBased || TCustomDBEditVd::IsValidChar(Key); }

void TCustomDBComboBoxVd::UpdateImageIndex() {
  // The item index serves as the image index unless the handler changes it. This must be settled
  // before the base call, as DefaultImageIndex returns this field.
  FDefaultItemIndex = FItemIndex;
  if (FOnGetItemImageIndex) FOnGetItemImageIndex(this, FItemIndex, FDefaultItemIndex);
  TCustomDBEditVd::UpdateImageIndex();
}

// --- Item index, value and text.

void TCustomDBComboBoxVd::ItemsListNeeded() {
  // The handler is asked only while the list is empty, so a filled list isn't fetched again, but a
  // handler that adds nothing is called at each request.
  if (FItems->Count() == 0 && FOnGetItemsList) FOnGetItemsList(this);
}

void TCustomDBComboBoxVd::SyncPopupListItemIndex() {
  if (FListVisible && FPopupListbox != nullptr) FPopupListbox->SetItemIndex(FItemIndex);
}

void TCustomDBComboBoxVd::UpdateItemIndexFromText() {
  // The whole text is looked up, not a prefix. FVarValue is left alone, so in key mode the callers
  // have to set the key themselves.
  FItemIndex = FItems->IndexOf(Text());
  SyncPopupListItemIndex();
  UpdateImageIndex();
}

void TCustomDBComboBoxVd::InternalSetItemIndex(rtl::Integer Index) {
  if (Index == FItemIndex) return;
  // The list may be filled by this call, which also renews FItemsCount, so the range check has to
  // come after it.
  ItemsListNeeded();
  // An index out of range clears the choice instead of failing. With 4 items and 3 keys, index 3
  // gives -1, a null value and an empty text.
  if (Index < 0 || Index >= FItemsCount) {
    FItemIndex = -1;
    FVarValue = rtl::Variant::Null();
  } else {
    FItemIndex = Index;
    if (FKeyBased) FVarValue = rtl::Variant(FKeyItems->Strings(Index));
  }
  UpdateImageIndex();
  SyncPopupListItemIndex();
  SetBaseText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : rtl::String());
}

void TCustomDBComboBoxVd::SetItemIndex(rtl::Integer Value) {
  // In the designer a data-bound combo ignores the index, so laying out a form doesn't edit
  // records.
  if (ComponentState().Contains(rtl::csDesigning) && !IsDataIndependent()) return;
  if (!IsDataIndependent() && DataSource() != nullptr && DataSource()->DataSet() != nullptr)
    DataSource()->DataSet()->Edit();
  // The dataset is asked to enter edit mode before the combo changes, and the new choice is then
  // written through the data link by UpdateData.
  InternalSetItemIndex(Value);
  DataLink()->UpdateOrReset([this] { UpdateData(); });
}

rtl::Variant TCustomDBComboBoxVd::InternalGetValue() {
  return FKeyBased ? FVarValue : TCustomDBEditVd::InternalGetValue();
}

void TCustomDBComboBoxVd::InternalSetValue(const rtl::Variant& AValue) {
  if (!FKeyBased) {
    TCustomDBEditVd::InternalSetValue(AValue);
    UpdateItemIndexFromText();
    return;
  }
  // The value is kept even when no key matches. With keys A, B and items Red, Green, the value B
  // gives index 1 and Green; X gives index -1 and an empty text, yet Value still returns X.
  FVarValue = AValue;
  rtl::Integer index = -1;
  // Null skips the lookup, so it can't select an item whose key happens to be an empty text.
  if (!rtl::VarIsNull(AValue)) index = FKeyItems->IndexOf(VarToStrSafeVd(AValue));
  if (index >= 0 && index < FItemsCount) {
    FItemIndex = index;
    SetBaseText(FItems->Strings(index));
  } else {
    FItemIndex = -1;
    SetBaseText(rtl::String());
  }
  UpdateImageIndex();
  SyncPopupListItemIndex();
}

void TCustomDBComboBoxVd::InternalSetText(const rtl::String& AText) {
  if (!FKeyBased) {
    SetBaseText(AText);
    UpdateItemIndexFromText();
    return;
  }
  const rtl::Integer index = FItems->IndexOf(AText);
  // In key mode a text without a usable key has no value to stand for it, so the call changes
  // nothing: text, index and value all stay.
  if (index < 0 || index >= FItemsCount) return;
  FItemIndex = index;
  UpdateImageIndex();
  SyncPopupListItemIndex();
  FVarValue = rtl::Variant(FKeyItems->Strings(index));
  SetBaseText(AText);
}

void TCustomDBComboBoxVd::InternalUpdatePostData() {
  if (DataSource() != nullptr || FKeyBased)
    DataLink()->SetText(VarToStrSafeVd(Value()));
  else
    TCustomDBEditVd::InternalUpdatePostData();
}

void TCustomDBComboBoxVd::DataChanged() {
  // The base may report data before the lists are made, and clearing the data source in Destroy
  // may report it again; neither time is there a list to look in.
  if (ComponentState().Contains(rtl::csDestroying) || FKeyItems == nullptr) return;
  TCustomDBEditVd::DataChanged();
  if (FKeyBased) {
    if (Field() != nullptr)
      InternalSetValue(Field()->IsNull() ? rtl::Variant::Null() : rtl::Variant(Field()->Text()));
    else if (IsDataIndependent())
      InternalSetValue(DataLink()->DataIndependentValue);
    else
      InternalSetValue(rtl::Variant::Null());
  } else {
    UpdateItemIndexFromText();
  }
  // Comes last, so that text and value set while loading don't count as a change made by the user.
  SetModified(false);
}

// A text that is not in the list: the handler may add it and ask for it to be looked up
// again, so the entry the user made is the one stored.
void TCustomDBComboBoxVd::UpdateData() {
  if (FOnNotInList && FItemIndex == -1) {
    // The text is copied before the handler runs: adding to a list triggers ItemsChanged, which in
    // key mode empties the edit.
    const rtl::String typed = Text();
    bool recheck = false;
    FOnNotInList(this, typed, recheck);
    if (recheck) {
      const rtl::Integer index = FItems->IndexOf(typed);
      // In key mode the handler must add a key as well as an item. With 3 of each, a new item
      // alone lands at index 3 while the count stays 3, so it isn't taken.
      if (index >= 0 && index < FItemsCount) {
        FItemIndex = index;
        if (FKeyBased) FVarValue = rtl::Variant(FKeyItems->Strings(index));
        SetBaseText(FItems->Strings(index));
        UpdateImageIndex();
        SyncPopupListItemIndex();
      }
    }
  }
  TCustomDBEditVd::UpdateData();
}

void TCustomDBComboBoxVd::Clear() {
  if (FKeyBased)
    SetValue(rtl::Variant::Null());
  else
    TCustomDBEditVd::Clear();
}

rtl::String TCustomDBComboBoxVd::GetDisplayTextForPaintCopy() {
  db::TField* field = Field();
  const bool designing = ComponentState().Contains(rtl::csDesigning) && !FDataLink->Active();
  if (!FKeyBased || field == nullptr || designing || !ControlState().Contains(ui::csPaintCopy))
    return TCustomDBEditVd::GetDisplayTextForPaintCopy();
  // A paint copy draws the field's current value and not the combo's own, so the key is looked up
  // anew without touching FItemIndex. An unknown key paints as empty text.
  const rtl::Integer index = FKeyItems->IndexOf(field->Text());
  return CharCased(index >= 0 && index < FItemsCount ? FItems->Strings(index) : rtl::String());
}

// --- Locating.

bool TCustomDBComboBoxVd::LocateText(const rtl::String& AText, bool Partial) {
  if (!EditCanModify()) return false;
  const rtl::Integer old = FItemIndex;
  try {
    db::TLocateOptions options;
    if (Partial) options.Include(db::loPartialKey);
    // The first pass respects case, so an item in the case typed wins over an earlier one that
    // differs only in case.
    rtl::Integer found = StringsLocateVd(FItems.get(), AText, options);
    if (found < 0 && FCaseInsensitiveTextSearch) {
      options.Include(db::loCaseInsensitive);
      found = StringsLocateVd(FItems.get(), AText, options);
    }
    if (found >= FItemsCount) found = -1;
    if (found < 0) {
      // Free text may match no item, so the index is taken from the text again. When input is held
      // to the list, the previous choice stays.
      if (!LimitTextToListValues()) UpdateItemIndexFromText();
      return false;
    }
    InternalSetItemIndex(found);
    // Needed although InternalSetItemIndex also writes the text, because that call returns at once
    // when the index is unchanged, even if the edit shows something else.
    SetBaseText(FItems->Strings(found));
    SetSelStart(static_cast<int>(EditText().size()));
    // The length is negative, so the selection runs back from the end. For "ap" completed to
    // "apple" it is 2 - 5 = -3, which selects "ple" and leaves the typed part in front of it.
    SetSelLength(static_cast<int>(AText.size()) - SelStart());
    return found != old;
  } catch (const rtl::Exception&) {
    InternalSetItemIndex(old);
    return false;
  }
}

bool TCustomDBComboBoxVd::InputTextWithinList(const rtl::String& AText) {
  if ((Field() == nullptr && !IsDataIndependent()) || !EditCanModify()) return false;
  if (AText == u"\b") {
    const int length = static_cast<int>(EditText().size());
    // Backspace deletes nothing; it widens the selection at the end by one. In "apple" with "ple"
    // selected it becomes 4, leaving "a" as the prefix. When everything is selected it starts over
    // with the last character.
    const int selected = SelLength() == length ? 1 : std::min(SelLength() + 1, length);
    SetSelStart(length - selected);
    SetSelLength(selected);
    return false;
  }
  // What follows the selection start is replaced: "apple" with "ple" selected and "r" typed gives
  // "apr". It is built before ItemsListNeeded, since filling a list in key mode empties the edit.
  const rtl::String prefix = EditText().substr(0, static_cast<std::size_t>(SelStart())) + AText;
  ItemsListNeeded();
  return !prefix.empty() && LocateText(prefix, true);
}

}  // namespace vd
