// TDataSet: life, open and close, states, the events to the data sources and the
// disabling of controls.

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/filter_expression.h"
#include "platform/db/lookup_index.h"
#include "platform/rtl/scope.h"

namespace db {

TDataSet::TDataSet(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TDataSet::~TDataSet() = default;

void TDataSet::Construct() {
  rtl::TComponent::Construct();
  FFields = rtl::Create<TFields>(this);
  FFields->SetOnChange(rtl::TNotifyEvent(this, &TDataSet::FieldsChanged));
  FFieldDefs = rtl::Create<TFieldDefs>(this);
}

void TDataSet::BeforeDestruction() {
  // An owner that frees its components cannot be refused; a program's own free can, before
  // anything of the dataset is gone.
  if (Fetching() && !ComponentState().Contains(rtl::csDestroying)) DatabaseError(SDataSetFreeWhileFetching, this);
  if (FNotifying > 0 && !ComponentState().Contains(rtl::csDestroying)) DatabaseError(SDataSetFreeWhileNotifying, this);
  if (FInOwnEvent > 0 && !ComponentState().Contains(rtl::csDestroying)) DatabaseError(SDataSetFreeInOwnEvent, this);
  rtl::TComponent::BeforeDestruction();
}

void TDataSet::Destroy() {
  Destroying();
  // Closing runs handlers and descendant code; whatever they raise must not escape a
  // destruction.
  try {
    SetActive(false);
  } catch (...) {
    FState = dsInactive;
  }
  while (!FDataSources.empty()) {
    TDataSource* source = FDataSources.back();
    FDataSources.pop_back();
    source->FDataSet = nullptr;
    // All links hear it, also those of controls a walk had disabled: they never heard the
    // close above, and would go on thinking the dataset open after it is gone.
    try {
      source->DataEvent(deUpdateState, 0, false);
    } catch (...) {
    }
  }
  if (FMasterSource != nullptr) FMasterSource->RemoveFreeNotification(this);
  FMasterSource = nullptr;
  FFilterExpr.reset();
  if (FFields != nullptr) FFields->SetOnChange(nullptr);
  rtl::FreeAndNil(FFields);
  rtl::FreeAndNil(FFieldDefs);
  rtl::TComponent::Destroy();
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(SDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(SDataSetOpen, this);
}

void TDataSet::DoEvent(const TDataSetNotifyEvent& Handler) {
  if (!Handler) return;
  ++FInOwnEvent;
  rtl::ScopeExit done([this]() noexcept { --FInOwnEvent; });
  Handler(this);
}

void TDataSet::SetState(TDataSetState Value) {
  if (FState == Value) return;
  FState = Value;
  FModified = false;
  DataEvent(deUpdateState, 0);
}

TDataSetState TDataSet::SetTempState(TDataSetState Value) {
  const TDataSetState saved = FState;
  FState = Value;
  return saved;
}

// ---- Open and close ----------------------------------------------------------------------

void TDataSet::SetActive(bool Value) {
  if (Value == Active()) return;
  if (Value) {
    if (ComponentState().Contains(rtl::csDestroying)) return;
    DoEvent(FBeforeOpen);
    try {
      OpenCursor();
    } catch (...) {
      FState = dsInactive;
      CloseCursor();
      throw;
    }
    SetState(dsBrowse);
    DoEvent(FAfterOpen);
    if (!IsEmpty()) DoAfterScroll();
  } else {
    if (Fetching() && !ComponentState().Contains(rtl::csDestroying)) DatabaseError(SDataSetCloseWhileFetching, this);
    if (!ComponentState().Contains(rtl::csDestroying)) DoEvent(FBeforeClose);
    // Pending changes are dropped: closing is not a request to store them.
    if (FState == dsEdit || FState == dsInsert) {
      try {
        InternalCancel();
      } catch (...) {
      }
    }
    SetState(dsInactive);
    CloseCursor();
    if (!ComponentState().Contains(rtl::csDestroying)) DoEvent(FAfterClose);
  }
}

void TDataSet::OpenCursor() {
  FState = dsOpening;
  FInternalOpenComplete = false;
  FDefaultFields = FieldCount() == 0;
  InternalOpen();
  InternalInitFieldDefs();
  if (FDefaultFields) CreateFields();
  BindFields(true);
  RebuildFilter();
  FInternalOpenComplete = true;
  DoInternalOpen();
}

void TDataSet::DoInternalOpen() {
  ClearBuffers();
  InternalFirst();
  UpdateBufferCount();
  if (FRecordCount == 0) GetNextRecords();
  FBOF = true;
}

void TDataSet::CloseCursor() {
  ++FCloseCount;
  FFilterExpr.reset();
  {
    rtl::ScopeExit unbind([&] {
      FInternalOpenComplete = false;
      BindFields(false);
      if (FDefaultFields) DestroyFields();
    });
    if (IsCursorOpen() || FInternalOpenComplete) InternalClose();
  }
  FDefaultFields = false;
  FBuffers.clear();
  FBufferCount = 0;
  FRecordCount = 0;
  FActiveRecord = 0;
  FCurrentRecord = -1;
  FBOF = true;
  FEOF = true;
}

// ---- Events to the data sources ------------------------------------------------------

void TDataSet::FieldsChanged(rtl::TObject*) {
  // A name may now stand for a field added, or for none.
  FNamedFields.clear();
  if (!ComponentState().Contains(rtl::csDestroying)) DataEvent(deFieldListChange, 0);
}

void TDataSet::PropertyChanged(TField*) {
  if (Active()) DataEvent(dePropertyChange, 0);
}

void TDataSet::FocusField(TField* Field) {
  if (!Active()) return;
  TField* target = Field;
  DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(&target));
}

void TDataSet::DataEvent(TDataEvent Event, std::intptr_t Info) {
  if (Event == deFieldChange) {
    const auto* field = reinterpret_cast<TField*>(Info);
    if (field != nullptr && (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)) FModified = true;
    if (HasCalcFields() && FState != dsSetKey) {
      if (TRecordBuffer* buffer = ActiveBuffer()) GetCalcFields(*buffer);
    }
  }
  if (!ControlsDisabled() && FState != dsBlockRead) {
    NotifySources(Event, Info, false);
    return;
  }
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
    case deFieldListChange:
    case dePropertyChange:
      FDisabledChange = true;
      break;
    default:
      break;
  }
  // Links that are not visual controls (master-detail, lookups) keep following the data.
  NotifySources(Event, Info, true);
}

void TDataSet::NotifySources(TDataEvent Event, std::intptr_t Info, bool NonVisualOnly) {
  // By index: a handler may attach or detach sources while they hear the event, and
  // every move sends events, so no copy of the list is made for them.
  ++FNotifying;
  rtl::ScopeExit done([this]() noexcept { --FNotifying; });
  for (std::size_t i = 0; i < FDataSources.size(); ++i) FDataSources[i]->DataEvent(Event, Info, NonVisualOnly);
}

void TDataSet::AddDataSource(TDataSource* Source) {
  FDataSources.push_back(Source);
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
  UpdateBufferCount();
}

// ---- Disabling controls --------------------------------------------------------------

void TDataSet::DisableControls() {
  if (FDisableCount == 0) {
    FDisableState = FState;
    FDisabledChange = false;
    NotifySources(deDisabledStateChange, 0, false);
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  --FDisableCount;
  if (FDisableCount != 0) return;
  NotifySources(deDisabledStateChange, 1, false);
  if (FDisableState != FState) DataEvent(deUpdateState, 0);
  if (FDisableState != dsInactive && FState != dsInactive && FDisabledChange) {
    FDisabledChange = false;
    DataEvent(deDataSetChange, 0);
  }
}

// ---- Links and master source ---------------------------------------------------------

bool TDataSet::IsLinkedTo(TDataSource* Source) const {
  // Bounded by the number of hops, so a cycle made behind our back cannot hang.
  for (int hops = 0; Source != nullptr && hops < 1000; ++hops) {
    TDataSet* dataset = Source->DataSet();
    if (dataset == nullptr) return false;
    if (dataset == this) return true;
    Source = dataset->DataSource();
  }
  return false;
}

void TDataSet::SetMasterSource(TDataSource* Value) {
  if (Value == FMasterSource) return;
  if (Value != nullptr && IsLinkedTo(Value)) DatabaseError(SCircularDataLink, this);
  if (FMasterSource != nullptr) FMasterSource->RemoveFreeNotification(this);
  FMasterSource = Value;
  if (FMasterSource != nullptr) FMasterSource->FreeNotification(this);
}

void TDataSet::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FMasterSource) FMasterSource = nullptr;
}

}  // namespace db
