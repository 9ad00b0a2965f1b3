/*
 * Keeps texts in order of use, the oldest at index 0 and the newest at the end, so trimming
 * deletes from the front. Filtering reads either these kept items or a second list that a handler
 * fills with field values. FilterItemsTo does not fill that second list itself, so
 * PrepareActiveItems has to run first. Drop-down and close-up calls only pass on to the handlers
 * set from outside.
 */
#include "components/tools/text/mru_list.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace vd {

void TMRUListVd::Construct() {
  rtl::TPersistent::Construct();
  FAutogenItems.reset(rtl::Create<rtl::TStringList>());
  FItems.reset(rtl::Create<rtl::TStringList>());
}

void TMRUListVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TMRUListVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetActive(source->Active());
  // Items come before the limit, so a changed limit trims the copied texts and not the ones they
  // replace.
  SetItems(source->Items());
  SetLimit(source->Limit());
  SetRows(source->Rows());
  SetCaseSensitive(source->CaseSensitive());
}

void TMRUListVd::TrimToLimit() {
  // A negative limit keeps nothing, like 0; counting against it would delete from an
  // empty list.
  const rtl::Integer limit = std::max<rtl::Integer>(FLimit, 0);
  while (FItems->Count() > limit) FItems->Delete(0);
}

void TMRUListVd::Add(const rtl::String& S) {
  if (rtl::Trim(S).empty()) return;
  for (rtl::Integer i = 0; i < FItems->Count(); ++i) {
    const rtl::String& item = FItems->Strings(i);
    if (FCaseSensitive ? item == S : rtl::AnsiSameText(item, S)) {
      FItems->Move(i, FItems->Count() - 1);
      return;
    }
  }
  FItems->Add(S);
  TrimToLimit();
}

void TMRUListVd::SetLimit(rtl::Integer Value) {
  if (FLimit == Value) return;
  FLimit = Value;
  TrimToLimit();
}

void TMRUListVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (FOnActiveChanged) FOnActiveChanged(this);
}

rtl::TStrings* TMRUListVd::ActiveItems() const {
  return FListSourceKind == lskDataSetFieldValuesVd ? FAutogenItems.get() : FItems.get();
}

void TMRUListVd::PrepareActiveItems() {
  if (FListSourceKind == lskDataSetFieldValuesVd && FOnFillAutogenItems) FOnFillAutogenItems(this, FAutogenItems.get());
}

void TMRUListVd::DropDown() {
  if (FOnSetDropDown) FOnSetDropDown(this);
}

void TMRUListVd::CloseUp(bool Accept) {
  if (FOnSetCloseUpEvent) FOnSetCloseUpEvent(this, Accept);
}

bool TMRUListVd::FilterItemsTo(rtl::TStrings* FilteredItems, const rtl::String& MaskText) {
  return FilterItemsTo(FilteredItems, [this, &MaskText](const rtl::String& Item) {
    // With the mask "ab" and case ignored, "Abc" gives the head "Ab" and passes. An empty mask
    // gives an empty head, so the prefix test passes each item.
    const rtl::String head = Item.substr(0, MaskText.size());
    bool accept = FCaseSensitive ? rtl::AnsiCompareStr(head, MaskText) == 0 : rtl::AnsiCompareText(head, MaskText) == 0;
    // The handler gets the prefix result by reference and has the last word, either way.
    if (FOnFilterItem) FOnFilterItem(this, accept);
    return accept;
  });
}

bool TMRUListVd::FilterItemsTo(rtl::TStrings* FilteredItems,
                               const std::function<bool(const rtl::String& Item)>& Accept) {
  FilteredItems->BeginUpdate();
  // Also ends the update on the early return below and when Accept throws.
  rtl::ScopeExit endUpdate([FilteredItems] { FilteredItems->EndUpdate(); });
  FilteredItems->Clear();
  rtl::TStrings* items = ActiveItems();
  for (rtl::Integer i = 0; i < items->Count(); ++i) {
    const rtl::String item = items->Strings(i);
    if (Accept(item)) FilteredItems->Add(item);
    win::MSG msg{};
    // Looks after items 0, 100, 200 and so on. The key stays in the queue for its control, and
    // FilteredItems keeps what was found so far.
    if (i % 100 == 0 && FCancelIfKeyInQueue &&
        win::PeekMessage(msg, 0, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE))
      return false;
  }
  return true;
}

}  // namespace vd
