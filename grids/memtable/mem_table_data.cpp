/*
 * Keeps an in-memory table's structure, records and counter together and relays their events to
 * the bound notificators. Binding runs through SetMemTableData, which registers with the table and
 * asks for a free notification, so either side may be destroyed first. Restructuring edits a copy
 * of the structure that is assigned back on commit. A shadow table shares its master's structure
 * but has its own records and notificator list.
 */
#include "grids/memtable/mem_table_data.h"

#include "platform/rtl/exceptions.h"

namespace vd {

void TAutoIncrementVd::SetInitValue(rtl::Integer Value) {
  // With both values at -1, setting 100 moves both to 100; a counter already at -3 stays there.
  if (FCurValue == FInitValue) FCurValue = Value;
  FInitValue = Value;
}

rtl::Integer TAutoIncrementVd::Promote() {
  // The value is returned before the step is added: with the defaults, the first calls give -1,
  // then -2.
  const rtl::Integer result = FCurValue;
  FCurValue += FStep;
  return result;
}

void TAutoIncrementVd::Assign(rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TAutoIncrementVd*>(Source)) {
    SetStep(source->Step());
    // The source's current value is not copied; this counter follows the new first value only if
    // it has not moved yet.
    SetInitValue(source->InitValue());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TMemTableDataVd::Construct() {
  rtl::TComponent::Construct();
  FDataStruct = rtl::Create<TMTDataStructVd>(this);
  FDataStruct->SetName(u"DataStruct");
  FNewDataStruct.reset(rtl::Create<TMTDataStructVd>(nullptr));
  FRecordsList = CreateRecordsList();
  FRecordsList->SetName(u"RecordsList");
  FAutoIncrement = rtl::MakeOwned<TAutoIncrementVd>();
}

void TMemTableDataVd::Destroy() {
  // Each unbinding takes the notificator out of the list, which is what ends this loop. It runs
  // while the records and structure still exist, because unbinding sends events.
  while (FNotificators.Count() > 0)
    static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(0))->SetMemTableData(nullptr);
  rtl::FreeAndNil(FRecordsList);
  // The structure goes as an owned component; nothing is left to hear of it.
  TMTDataStructVd* structure = FDataStruct;
  FDataStruct = nullptr;
  rtl::Free(structure);
  FNewDataStruct.reset();
  FAutoIncrement.reset();
  rtl::TComponent::Destroy();
}

TRecordsListVd* TMemTableDataVd::CreateRecordsList() { return rtl::Create<TRecordsListVd>(this); }

void TMemTableDataVd::RegisterNotificator(TMemTableDataNotificatorVd* Notificator) { FNotificators.Add(Notificator); }

void TMemTableDataVd::UnregisterNotificator(TMemTableDataNotificatorVd* Notificator) {
  FNotificators.Remove(Notificator);
}

void TMemTableDataVd::ApplyDeltaToNotificators(TMemTableDataVd* Table) {
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i) {
    auto* notificator = static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i));
    if (notificator->OnApplyUpdates()) notificator->OnApplyUpdates()(Table);
  }
}

bool TMemTableDataVd::HasApplyHandlers() const {
  // Only this table's own list is searched, so a new shadow, with nothing bound to it, has no
  // handlers.
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i)
    if (static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i))->OnApplyUpdates()) return true;
  return false;
}

void TMemTableDataVd::FieldNameChanging(TMTDataFieldVd*, const rtl::String&) {}

void TMemTableDataVd::RecordChanged(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) {
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i)
    static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i))->RecordChanged(Rec, Index, Kind);
}

void TMemTableDataVd::RecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex) {
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i)
    static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i))->RecordMoved(Rec, CurIndex, NewIndex);
}

void TMemTableDataVd::SetAutoIncrement(TAutoIncrementVd* Value) { FAutoIncrement->Assign(Value); }

void TMemTableDataVd::SetAutoIncValues(TMemoryRecordVd* Rec) {
  TMTDataStructVd* structure = DataStruct();
  bool drawn = false;
  rtl::Integer value = 0;
  for (rtl::Integer i = 0; i < structure->Count(); ++i) {
    TMTDataFieldVd* field = structure->DataFields(i);
    if (field->DataType() != db::ftAutoInc && !field->AutoIncrement()) continue;
    // The number is drawn at the first matching field and shared by the rest. Two such fields both
    // get -1 and the next record gets -2; a table without any leaves the counter alone.
    if (!drawn) {
      value = FAutoIncrement->Promote();
      drawn = true;
    }
    Rec->SetDataValue(i, dvvValueVd, rtl::Variant(value));
  }
}

void TMemTableDataVd::DataStructChanged() {
  // The keys are read again from the converted records, before anyone bound hears of it.
  if (FRecordsList != nullptr) FRecordsList->Indexes()->DataStructChanged();
  FIncFieldIndexes.clear();
  TMTDataStructVd* structure = DataStruct();
  for (rtl::Integer i = 0; i < structure->Count(); ++i)
    if (structure->DataFields(i)->DataType() == db::ftAutoInc) FIncFieldIndexes.push_back(i);
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i)
    static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i))->DataStructChanged(this);
}

TMTDataStructVd* TMemTableDataVd::BeginRestruct() {
  if (FRestructMode) throw rtl::Exception(u"MemTableData already in RestructMode.");
  FNewDataStruct->Clear();
  TMTDataStructVd* structure = DataStruct();
  for (rtl::Integer i = 0; i < structure->Count(); ++i) FNewDataStruct->CreateFieldCopy(structure->DataFields(i));
  // Set last, so a failed copy does not leave the mode switched on.
  FRestructMode = true;
  return FNewDataStruct.get();
}

rtl::Integer TMemTableDataVd::FetchRecords(rtl::Integer Count) {
  rtl::Integer fetched = 0;
  for (rtl::Integer i = 0; i < FNotificators.Count(); ++i)
    fetched += static_cast<TMemTableDataNotificatorVd*>(FNotificators.Items(i))->FetchRecords(Count);
  return fetched;
}

void TMemTableDataVd::CancelRestruct() {
  FRestructMode = false;
  FNewDataStruct->Clear();
}

void TMemTableDataVd::CommitRestruct() {
  // Assigned before the copy is cleared and the mode ended, so a throw here keeps the edited
  // structure for another try.
  DataStruct()->Assign(FNewDataStruct.get());
  FNewDataStruct->Clear();
  FRestructMode = false;
}

void TMemTableDataVd::DestroyTable() {
  // Records go first, while the structure that describes their values is still there.
  ResetRecords();
  DataStruct()->Clear();
}

void TMemTableDataVd::ResetRecords() {
  FRecordsList->Indexes()->Clear();
  FRecordsList->Clear();
  FAutoIncrement->Reset();
}

void TMemTableDataVd::CalculateRecordFields(TMemoryRecordVd* Rec) {
  if (!FOnFieldCalculation) return;
  TMTDataStructVd* structure = DataStruct();
  TVariantArrayVd values(static_cast<std::size_t>(structure->Count()));
  FOnFieldCalculation(Rec, values);
  // The handler receives the array by reference and may resize it, so both lengths bound the loop.
  // Values for fields that are not calculated are ignored, and an entry left empty is stored as
  // Null.
  for (rtl::Integer i = 0; i < structure->Count() && i < static_cast<rtl::Integer>(values.size()); ++i) {
    if (!structure->DataFields(i)->Calculated()) continue;
    const rtl::Variant& value = values[static_cast<std::size_t>(i)];
    Rec->SetDataValue(i, dvvValueVd, rtl::VarIsEmpty(value) ? rtl::Variant::Null() : value);
  }
}

void TMemTableDataVd::SetOnFieldCalculation(const TMemoryRecordEventVd& Value) {
  if (FOnFieldCalculation == Value) return;
  FOnFieldCalculation = Value;
  for (rtl::Integer i = 0; i < FRecordsList->Count(); ++i) CalculateRecordFields(FRecordsList->Rec(i));
  // Index keys may rest on calculated fields, so the rebuild waits until every record is
  // recomputed.
  FRecordsList->Indexes()->UpdateIndexes();
}

void TMemTableDataVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent != this)
    if (auto* notificator = dynamic_cast<TMemTableDataNotificatorVd*>(AComponent)) UnregisterNotificator(notificator);
}

// Anything that asks through this method sees the master's fields, so record values can be copied
// across by position.
TMTDataStructVd* TMemTableDataShadowVd::DataStruct() const { return FMasterTable->DataStruct(); }

// Empty so that a replayed record keeps the numbers copied from the master and draws no new ones.
void TMemTableDataShadowVd::SetAutoIncValues(TMemoryRecordVd*) {}

void TMemTableDataNotificatorVd::Destroy() {
  // Going away is no change of binding to announce: the table only forgets it.
  if (FMemTableData != nullptr) {
    FMemTableData->UnregisterNotificator(this);
    FMemTableData->RemoveFreeNotification(this);
    FMemTableData = nullptr;
  }
  rtl::TComponent::Destroy();
}

void TMemTableDataNotificatorVd::SetMemTableData(TMemTableDataVd* Value) {
  if (Value == FMemTableData) return;
  // Sent while the old table is still bound; the closing notice goes out once the new one is in
  // place. Rebinding to the same table sends neither.
  RecordChanged(nullptr, -1, kMTKindBindingChanging);
  if (FMemTableData != nullptr) {
    FMemTableData->UnregisterNotificator(this);
    FMemTableData->RemoveFreeNotification(this);
  }
  if (Value != nullptr) {
    Value->RegisterNotificator(this);
    Value->FreeNotification(this);
  }
  FMemTableData = Value;
  RecordChanged(nullptr, -1, kMTKindDataChanged);
}

void TMemTableDataNotificatorVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // The table is already going away, so the pointer is just dropped, without unregistering.
  if (Operation == rtl::opRemove && AComponent == FMemTableData) FMemTableData = nullptr;
}

}  // namespace vd
