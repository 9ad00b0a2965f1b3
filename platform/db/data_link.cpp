// TDataLink: a control's view of a dataset through a data source, with its window of
// buffered rows and the notifications in the order the dataset sends them.

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

namespace db {

TDataLink::~TDataLink() { Detach(false); }

// Detaches with notifications while the overrides can still run. What a handler raises is
// swallowed; if RemoveDataLink had already cleared the source, the quiet Detach returns at once.
void TDataLink::Destroy() {
  FDataSourceFixed = false;
  try {
    Detach(true);
  } catch (...) {
    Detach(false);
  }
  rtl::TPersistent::Destroy();
}

void TDataLink::Detach(bool Notify) {
  if (FDataSource == nullptr) return;
  if (Notify) {
    FDataSource->RemoveDataLink(this);
    return;
  }
  // Quietly: no virtual notification may run from a destructor.
  TDataSource* source = FDataSource;
  // The fields are set directly because UpdateState would call ActiveChanged and EditingChanged.
  FDataSource = nullptr;
  FActive = false;
  FEditing = false;
  auto& links = source->FDataLinks;
  links.erase(std::remove(links.begin(), links.end(), this), links.end());
  if (source->DataSet() != nullptr) {
    try {
      // Runs after the link has left the list, so its window no longer counts. Exceptions stop
      // here, since this path also runs in the destructor.
      source->DataSet()->UpdateBufferCount();
    } catch (...) {
    }
  }
}

// FDataSource itself is set by RemoveDataLink and AddDataLink. An active link moved between two
// active sources therefore goes inactive first and then active again. A fixed source rules out
// detaching with nullptr too.
void TDataLink::SetDataSource(TDataSource* ADataSource) {
  if (ADataSource == FDataSource) return;
  if (FDataSourceFixed) DatabaseError(SDataSourceFixed, ADataSource != nullptr ? ADataSource : FDataSource);
  if (FDataSource != nullptr) FDataSource->RemoveDataLink(this);
  if (ADataSource != nullptr) ADataSource->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  UpdateState();
}

bool TDataLink::Modified() const {
  TDataSet* dataset = DataSet();
  return FActive && dataset != nullptr && dataset->Modified();
}

void TDataLink::UpdateState() {
  const bool active = FDataSource != nullptr && FDataSource->State() != dsInactive;
  SetActiveState(active);
  // Asked again and not kept from above, because ActiveChanged has just run and may have changed
  // the source or its state.
  const TDataSetState state = FDataSource != nullptr ? FDataSource->State() : dsInactive;
  SetEditingState((state == dsEdit || state == dsInsert || state == dsSetKey) && !FReadOnly);
}

void TDataLink::SetActiveState(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  // The window is settled before ActiveChanged, so an override can already read ActiveRecord and
  // RecordCount.
  if (Value)
    UpdateRange();
  else
    FFirstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditingState(bool Value) {
  if (Value == FEditing) return;
  FEditing = Value;
  EditingChanged();
}

// ---- The buffer window ---------------------------------------------------------------

void TDataLink::SetBufferCount(Integer Value) {
  if (Value < 1) Value = 1;
  if (Value == FBufferCount) return;
  FBufferCount = Value;
  if (TDataSet* dataset = DataSet(); FActive && dataset != nullptr) {
    // The dataset adjusts its buffers first, since UpdateRange works from its active record and
    // record count.
    dataset->UpdateBufferCount();
    UpdateRange();
  }
}

void TDataLink::UpdateRange() {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr) {
    FFirstRecord = 0;
    return;
  }
  const Integer active = dataset->FActiveRecord;
  // The lowest first row that still shows the active one: with a window of 5 and active row 7 it
  // is 3. The upper bound below is never less than low, as std::clamp requires.
  const Integer low = std::max(0, active - FBufferCount + 1);
  Integer first = std::clamp(FFirstRecord, low, std::max(low, active));
  // Show as many buffered rows as the window holds.
  if (first + FBufferCount > dataset->FRecordCount) first = std::max(low, dataset->FRecordCount - FBufferCount);
  // Example: 9 buffered records, window 5, active row 7 and first row 6. Rows 6 to 10 would run
  // past the end, so the window moves back to 4 and shows rows 4 to 8.
  FFirstRecord = std::max(0, first);
}

Integer TDataLink::ActiveRecord() const {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || !FActive || FDataSource->State() == dsSetKey) return 0;
  return dataset->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(Integer Value) {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || !FActive || FDataSource->State() == dsSetKey) return;
  // Turns a row of the window into a dataset buffer index, the reverse of ActiveRecord: with the
  // window starting at 4, row 3 is buffer 7.
  dataset->SetActiveRecord(Value + FFirstRecord);
}

Integer TDataLink::RecordCount() const {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || !FActive) return 0;
  // With 9 buffered records and a window of 10 starting at 4, the link sees 5 rows.
  return std::clamp(dataset->FRecordCount - FFirstRecord, 0, FBufferCount);
}

Integer TDataLink::MoveBy(Integer Distance) {
  TDataSet* dataset = DataSet();
  return dataset != nullptr ? dataset->MoveBy(Distance) : 0;
}

// ---- Operations ----------------------------------------------------------------------

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource != nullptr) FDataSource->Edit();
  // The source may have declined, for example with AutoEdit off, so the answer is the state the
  // link has actually reached.
  return FEditing;
}

void TDataLink::UpdateRecord() {
  FUpdating = true;
  // Restored even when UpdateData raises; otherwise the link would go on ignoring field and record
  // changes.
  rtl::ScopeExit restore([&] { FUpdating = false; });
  UpdateData();
}

void TDataLink::DataEvent(TDataEvent Event, std::intptr_t Info) {
  // Handled before the FActive test, because this is the event that makes an inactive link active.
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
    case deFieldListChange:
    case dePropertyChange: {
      Integer count = 0;
      TDataSet* dataset = DataSet();
      if (dataset != nullptr && FDataSource->State() != dsSetKey) {
        const Integer active = dataset->FActiveRecord;
        // On a scroll the buffered rows have shifted by Info, so the window first follows them and
        // then moves only as far as the active row needs. With first row 2, Info -1, window 3 and
        // active row 4, it covers 1 to 3, moves by 1 back to 2, and DataSetScrolled gets 1.
        const Integer first = FFirstRecord + (Event == deDataSetScroll ? static_cast<Integer>(Info) : 0);
        const Integer last = first + FBufferCount - 1;
        if (active > last)
          count = active - last;
        else if (active < first)
          count = active - first;
        FFirstRecord = std::max(0, first + count);
      }
      if (Event == deDataSetChange)
        DataSetChanged();
      else if (Event == deDataSetScroll)
        DataSetScrolled(count);
      else
        LayoutChanged();
      break;
    }
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(reinterpret_cast<TField**>(Info));
      break;
    default:
      break;
  }
}

}  // namespace db
