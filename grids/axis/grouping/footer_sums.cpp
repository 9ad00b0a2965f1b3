/*
 * Keeps sums, averages and counts over a dataset's records and adjusts them as records change. The
 * producer puts its own handlers on the dataset's events: edit and insert capture what the record
 * contributed, post swaps that for the new value, and delete takes it out. Opening, a changed
 * filter or a scroll of the master leads to RecalcAll, which takes the totals from a memory table
 * or walks the records. A total that cannot be held keeps an error until it is rebuilt. For
 * datasets without record numbers the walk also lists bookmarks, from which record number and
 * count are answered.
 */
#include "grids/axis/grouping/footer_sums.h"

#include <algorithm>
#include <utility>

#include "components/base/platform_helpers.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// A component in this state must not have its events set any more; nullptr counts as not being
// destroyed.
bool FooterSumsDestroying(const rtl::TComponent* Component) {
  return Component != nullptr && Component->ComponentState().Contains(rtl::csDestroying);
}

// The average of a running sum over a count, 0 without records.
rtl::Currency FooterSumsAverage(rtl::Currency Sum, rtl::Integer Count) {
  // The count is 0 for an empty dataset or one with only nulls, where a division would fail.
  return Count != 0 ? Sum / rtl::Currency(Count) : rtl::Currency();
}

// Step changes Sum's total unless the total has failed already. A value or a total past what
// an amount holds leaves the error in the sum instead of a wrong amount, and instead of
// failing the dataset operation whose event asked for the step.
template <typename TStep>
void FooterSumsStep(TDBSum* Sum, TStep&& Step) {
  // The first error sticks: later steps are skipped, since adding to a total that lost a value
  // would give a plausible but wrong amount.
  if (!Sum->Error.empty()) return;
  try {
    Step();
  } catch (const rtl::EMathError& e) {
    Sum->Error = e.Message();
    Sum->SumValue = rtl::Currency();
  }
}

}  // namespace

// ---- sum ----

void TDBSum::Assign(rtl::TPersistent* Source) {
  if (auto* sum = dynamic_cast<TDBSum*>(Source)) {
    FGroupOperation = sum->FGroupOperation;
    FFieldName = sum->FFieldName;
    Value = sum->Value;
    SumValue = sum->SumValue;
    Error = sum->Error;
    // Reports this one item, which reaches the producer through Update and starts a recalculation
    // there.
    Changed(false);
    return;
  }
  rtl::TCollectionItem::Assign(Source);
}

void TDBSum::SetFieldName(const rtl::String& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation Value) {
  if (Value == FGroupOperation) return;
  FGroupOperation = Value;
  Changed(false);
}

// ---- collection ----

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Owner) : rtl::TCollection(TDBSum::StaticClass()), FOwner(Owner) {}

// Field names are compared without regard to case. If two sums match, the one with the lower index
// is returned; nullptr means none does.
TDBSum* TDBSumCollection::GetSumByOpAndFName(TGroupOperation AGroupOperation, const rtl::String& AFieldName) const {
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TDBSum* sum = Items(i);
    if (sum->GroupOperation() == AGroupOperation && rtl::AnsiCompareText(sum->FieldName(), AFieldName) == 0) return sum;
  }
  return nullptr;
}

// A sum taken out changes no other sum's value, so it needs no recalculation. It must not run
// one either: a column's footer gives its sum back as the column is freed, and the program's
// sum handlers would then run inside the freeing, where an error they raise (a refusal to
// free the dataset) could not travel.
void TDBSumCollection::Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) {
  rtl::TCollection::Notify(Item, Action);
  // The flag is read by the Update that follows the removal. Inside a batch it stays false,
  // because the single Update at the end may stand for other changes too and has to recalculate.
  FOnlyExtracted = Action == rtl::cnExtracting && UpdateCount() == 0;
}

void TDBSumCollection::Update(rtl::TCollectionItem* Item) {
  rtl::TCollection::Update(Item);
  // Taken and reset in one step, so that one removal cannot hide a later change from the
  // recalculation.
  const bool onlyExtracted = std::exchange(FOnlyExtracted, false);
  if (FOwner == nullptr) return;
  if (onlyExtracted && Item == nullptr)
    FOwner->SumTakenOut({});
  else
    FOwner->SumCollectionChanged({});
}

rtl::TPersistent* TDBSumCollection::GetOwner() const { return FOwner; }

// The list keeps no dataset of its own but asks the producer, so it follows every SetDataSet.
db::TDataSet* TSLBookmarkListVd::GetDataSet() const {
  return FSumListProducer != nullptr ? FSumListProducer->DataSet() : nullptr;
}

// ---- producer: life ----

void TDBSumListProducer::Construct() {
  rtl::TPersistent::Construct();
  FSumCollection.reset(rtl::Create<TDBSumCollection>(this));
  FVirtualRecList.reset(rtl::Create<TSLBookmarkListVd>(this));
}

void TDBSumListProducer::Destroy() {
  // Gives the dataset its own handlers back; otherwise its events would go on calling a freed
  // producer.
  Deactivate(false);
  rtl::TPersistent::Destroy();
}

void TDBSumListProducer::Assign(rtl::TPersistent* Source) {
  auto* producer = dynamic_cast<TDBSumListProducer*>(Source);
  if (producer == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Each setter may recalculate by itself. OnRecalcAll and OnAfterRecalcAll are copied last, so
  // those recalculations still run this producer's earlier handlers.
  SetActive(producer->Active());
  SetDataSet(producer->DataSet());
  SetExternalRecalc(producer->ExternalRecalc());
  FSumCollection->Assign(producer->SumCollection());
  SumListChanged = producer->SumListChanged;
  SetVirtualRecords(producer->VirtualRecords());
  OnAfterRecalcAll = producer->OnAfterRecalcAll;
  OnRecalcAll = producer->OnRecalcAll;
}

bool TDBSumListProducer::OwnerLoading() const {
  return FOwner != nullptr && FOwner->ComponentState().Contains(rtl::csLoading);
}

// While this holds, Activate and SetDataSet only record what they were given and do not touch the
// dataset. A producer without an owner is never held back.
bool TDBSumListProducer::HeldBack() const {
  if (FOwner == nullptr) return false;
  return OwnerLoading() || (FOwner->ComponentState().Contains(rtl::csDesigning) && !FDesignTimeWork);
}

void TDBSumListProducer::Activate(bool ARecalcAll) {
  FActive = true;
  if (HeldBack()) return;
  // The hooks come first, because the scan in RecalcAll refuses to run without them.
  SetDataSetEvents();
  if (ARecalcAll) RecalcAll();
}

void TDBSumListProducer::Deactivate(bool AClearSumValues) {
  FActive = false;
  if (HeldBack()) return;
  RestoreDataSetEvents();
  // During a change of dataset the totals are left alone here, as SetDataSet rebuilds or clears
  // them itself afterwards.
  if (AClearSumValues && !FDataSetChanging) ClearSumValues();
}

void TDBSumListProducer::SetActive(bool Value) {
  if (Value == FActive) return;
  if (Value)
    Activate(true);
  else
    Deactivate(true);
}

void TDBSumListProducer::Loaded() {
  // Catches up on what was only recorded while the owner was loading.
  if (FDataSet != nullptr && FActive) Activate(true);
}

void TDBSumListProducer::SetDataSet(db::TDataSet* Value) {
  if (Value == FDataSet) {
    // Being given the same dataset again matters only when it is being destroyed: the producer
    // must then let go of it.
    if (FooterSumsDestroying(Value)) {
      RestoreDataSetEvents();
      FDataSet = nullptr;
      // A dataset freed while open says no close: its sums go with it all the same.
      ClearSumValues();
      if (FActive) DoSumListChanged();
    }
    return;
  }
  if (HeldBack()) {
    FDataSet = Value;
    return;
  }
  // Remembered because Deactivate resets FActive.
  const bool wasActive = FActive;
  FDataSetChanging = true;
  auto end = rtl::ScopeExit([&] { FDataSetChanging = false; });
  // Must come before FDataSet changes: RestoreDataSetEvents works on FDataSet and would otherwise
  // leave the old dataset hooked.
  Deactivate(false);
  FDataSet = Value;
  if (wasActive)
    Activate(true);
  else
    ClearSumValues();
}

void TDBSumListProducer::SetExternalRecalc(bool Value) {
  if (Value == FExternalRecalc) return;
  FExternalRecalc = Value;
  // Needed in both directions: switching on hands the totals to the OnRecalcAll handler, switching
  // off brings them back to the scan.
  RecalcAll();
}

void TDBSumListProducer::SetVirtualRecords(bool Value) {
  if (Value == FVirtualRecords) return;
  FVirtualRecords = Value;
  // The scan is what fills the bookmark list, so only switching on needs one.
  if (Value) RecalcAll();
}

void TDBSumListProducer::SumCollectionChanged(rtl::Passkey<TDBSumCollection>) {
  if (OwnerLoading() || FooterSumsDestroying(FOwner)) return;
  RecalcAll();
}

void TDBSumListProducer::SumTakenOut(rtl::Passkey<TDBSumCollection>) {
  if (OwnerLoading() || FooterSumsDestroying(FOwner) || !FActive) return;
  DoSumListChanged();
}

// ---- hooking ----

void TDBSumListProducer::SetDataSetEvents() {
  // Hooking twice would save the producer's own handlers as the old ones, and each would then call
  // itself without end.
  if (FDataSet == nullptr || FEventsOverloaded) return;
  // Only some datasets have a master, so the property is looked up by name. A scroll of the master
  // changes which detail records exist, which is why its event is hooked as well.
  FMasterPropInfo = rtl::GetPropInfo(FDataSet, u"MasterSource");
  FMasterDataset = FMasterPropInfo != nullptr ? GetDataSetOfDataSourcePropVd(FDataSet, FMasterPropInfo) : nullptr;
  OldAfterEdit = FDataSet->AfterEdit();
  OldAfterInsert = FDataSet->AfterInsert();
  OldAfterOpen = FDataSet->AfterOpen();
  OldAfterPost = FDataSet->AfterPost();
  OldAfterScroll = FDataSet->AfterScroll();
  OldBeforeDelete = FDataSet->BeforeDelete();
  OldAfterClose = FDataSet->AfterClose();
  OldAfterCancel = FDataSet->AfterCancel();
  FDataSet->SetAfterEdit(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterEdit));
  FDataSet->SetAfterInsert(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterInsert));
  FDataSet->SetAfterOpen(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterOpen));
  FDataSet->SetAfterPost(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterPost));
  FDataSet->SetAfterScroll(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterScroll));
  FDataSet->SetBeforeDelete(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleBeforeDelete));
  FDataSet->SetAfterClose(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterClose));
  FDataSet->SetAfterCancel(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterCancel));
  if (FMasterDataset != nullptr) {
    OldMasterAfterScroll = FMasterDataset->AfterScroll();
    FMasterDataset->SetAfterScroll(db::TDataSetNotifyEvent(this, &TDBSumListProducer::HandleMasterAfterScroll));
  }
  FEventsOverloaded = true;
}

// The saved handlers are put back as they were at hooking time, so anyone who hooks the dataset
// later has to unhook before this runs.
void TDBSumListProducer::RestoreDataSetEvents() {
  if (FDataSet == nullptr || !FEventsOverloaded) return;
  if (!FooterSumsDestroying(FDataSet)) {
    FDataSet->SetAfterEdit(OldAfterEdit);
    FDataSet->SetAfterInsert(OldAfterInsert);
    FDataSet->SetAfterOpen(OldAfterOpen);
    FDataSet->SetAfterPost(OldAfterPost);
    FDataSet->SetAfterScroll(OldAfterScroll);
    FDataSet->SetBeforeDelete(OldBeforeDelete);
    FDataSet->SetAfterClose(OldAfterClose);
    FDataSet->SetAfterCancel(OldAfterCancel);
  }
  if (FMasterDataset != nullptr && !FooterSumsDestroying(FMasterDataset))
    FMasterDataset->SetAfterScroll(OldMasterAfterScroll);
  // The saved handlers are dropped even when the dataset is being destroyed, so none is called
  // after its dataset is gone.
  OldAfterEdit = nullptr;
  OldAfterInsert = nullptr;
  OldAfterOpen = nullptr;
  OldAfterPost = nullptr;
  OldAfterScroll = nullptr;
  OldBeforeDelete = nullptr;
  OldAfterClose = nullptr;
  OldAfterCancel = nullptr;
  OldMasterAfterScroll = nullptr;
  FMasterDataset = nullptr;
  FMasterPropInfo = nullptr;
  FEventsOverloaded = false;
  // Bookmarks mean something only to the dataset they came from.
  FVirtualRecList->Clear();
}

// ---- calculation ----

void TDBSumListProducer::DoSumListChanged() {
  if (!FRecalcAllSilently && SumListChanged) SumListChanged(this);
}

rtl::Currency TDBSumListProducer::FieldContribution(const db::TField* Field) {
  // A null adds nothing. The conversion can fail on a value too large for an amount, so callers
  // run this inside FooterSumsStep.
  return Field->IsNull() ? rtl::Currency() : rtl::Currency::FromDouble(Field->AsFloat());
}

void TDBSumListProducer::ClearSumValues() {
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    TDBSum* sum = FSumCollection->Items(i);
    sum->SumValue = rtl::Currency();
    sum->Value = rtl::Currency();
    sum->FSumValueAsSum = rtl::Currency();
    sum->FNotNullRecordCount = 0;
    sum->Error.clear();
  }
  // With everything at zero there is no failed total left to repair.
  FRecalcPending = false;
  DoSumListChanged();
}

void TDBSumListProducer::RecalcAllSilent() {
  // Mutes only SumListChanged; OnRecalcAll and OnAfterRecalcAll still run. The scope exit lifts
  // the mute on an exception too.
  FRecalcAllSilently = true;
  auto end = rtl::ScopeExit([&] { FRecalcAllSilently = false; });
  RecalcAll();
}

// Tells whether the cursor may return to a saved record. After a filter change it can be hidden or
// gone, and going to its bookmark would then fail.
bool TDBSumListProducer::BookmarkInVisibleView(const db::TBookmark& Bookmark) {
  IMemTableVd* table = nullptr;
  if (rtl::Supports(FDataSet, table)) return table->IsBookmarkInVisibleView(Bookmark);
  return !Bookmark.empty() && FDataSet->BookmarkValid(Bookmark);
}

namespace {

// One record's values added to every sum taking part: a value no amount holds fails the sums
// of its field (a count still counts it) instead of leaving a wrong total.
void AddRecordToSums(TDBSumCollection* Sums, const std::vector<rtl::Integer>& slotOf, const std::vector<bool>& isNull,
                     const std::vector<rtl::Currency>& contribution, const std::vector<rtl::String>& unsummable) {
  for (rtl::Integer i = 0; i < Sums->Count(); ++i) {
    TDBSum* sum = Sums->Items(i);
    if (!sum->TakesPart()) continue;
    // Slot -1 marks a sum without a field. Only a count may come here with it: it counts each
    // record, while the other kinds index the vectors by slot. For the values 10, null, 20 the sum
    // is 30, a count over the field 2, a count without a field 3.
    const rtl::Integer slot = slotOf[static_cast<size_t>(i)];
    const bool null = slot >= 0 && isNull[static_cast<size_t>(slot)];
    if (null) continue;
    if (sum->GroupOperation() != goCount && sum->Error.empty() && !unsummable[static_cast<size_t>(slot)].empty()) {
      sum->Error = unsummable[static_cast<size_t>(slot)];
      sum->SumValue = rtl::Currency();
    }
    FooterSumsStep(sum, [&] {
      switch (sum->GroupOperation()) {
        case goSum:
          sum->SumValue += contribution[static_cast<size_t>(slot)];
          break;
        case goAvg:
          // The average's parts are only collected here; RecalcAll divides once after the walk.
          ++sum->FNotNullRecordCount;
          sum->FSumValueAsSum += contribution[static_cast<size_t>(slot)];
          break;
        case goCount:
          sum->SumValue += rtl::Currency(1);
          break;
      }
    });
  }
}

}  // namespace

void TDBSumListProducer::RecalcAll() {
  if (!OwnerLoading() && FActive && FDataSet != nullptr && FDataSet->Active()) {
    bool calculated = false;
    // A single sum over a calculated field sends all sums to the record walk, even when the
    // dataset is a memory table.
    for (rtl::Integer i = 0; i < FSumCollection->Count() && !calculated; ++i) {
      db::TField* field = FDataSet->FindField(FSumCollection->Items(i)->FieldName());
      calculated = field != nullptr && field->FieldKind() == db::fkCalculated;
    }
    IMemTableVd* table = nullptr;
    if (!calculated && rtl::Supports(FDataSet, table)) {
      RecalcAllForIntMemTable();
      Filtered = FDataSet->Filtered();
      Filter = FDataSet->Filter();
      return;
    }
  }
  const bool designedIdle = FOwner != nullptr && FOwner->ComponentState().Contains(rtl::csDesigning) && !FDesignTimeWork;
  // Without the hooks later edits would go unnoticed, so no totals are built that nobody would
  // keep up to date.
  if (designedIdle || OwnerLoading() || !FActive || FDataSet == nullptr || !FDataSet->Active() || !FEventsOverloaded)
    return;

  ClearSumValues();
  // The remembered list position belongs to the old list and must not start a search in the new
  // one.
  FOldRecNo = -1;
  // Runs after the clearing, so amounts the handler writes survive. With FExternalRecalc they are
  // final, because the walk is skipped.
  if (OnRecalcAll) OnRecalcAll(this);
  // A handler may have taken the dataset away (its free notification clears FDataSet).
  auto finish = rtl::ScopeExit([&] {
    if (FDataSet != nullptr) {
      Filtered = FDataSet->Filtered();
      Filter = FDataSet->Filter();
    }
    Changing = false;
    DoSumListChanged();
  });
  if (FExternalRecalc) return;

  bool anyTakesPart = false;
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) anyTakesPart = anyTakesPart || FSumCollection->Items(i)->TakesPart();
  if (!anyTakesPart && !FVirtualRecords) return;

  // Sums over the same field share one read of it per record.
  std::vector<db::TField*> fields;
  // Maps each sum to its entry in fields. Sums over A, B and A give the fields A, B and the slots
  // 0, 1, 0.
  std::vector<rtl::Integer> slotOf(static_cast<size_t>(FSumCollection->Count()), -1);
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    if (FSumCollection->Items(i)->FieldName().empty()) continue;
    db::TField* field = FDataSet->FieldByName(FSumCollection->Items(i)->FieldName());
    auto it = std::find(fields.begin(), fields.end(), field);
    // Taken before push_back, which may invalidate the iterator. For a new field the distance
    // equals the old size, which is the index it is about to get.
    slotOf[static_cast<size_t>(i)] = static_cast<rtl::Integer>(it - fields.begin());
    if (it == fields.end()) fields.push_back(field);
  }
  std::vector<bool> isNull(fields.size());
  std::vector<rtl::Currency> contribution(fields.size());
  // A value no amount holds, as the reason its sums fail.
  std::vector<rtl::String> unsummable(fields.size());
  // A memory table without records is not asked for a bookmark; saved then stays empty and the
  // walk ends with First.
  IMemTableVd* table = nullptr;
  db::TBookmark saved;
  if (!rtl::Supports(FDataSet, table) || FDataSet->RecordCount() > 0) saved = FDataSet->Bookmark();
  // The walk's controls come back before the handler after it, which may free the dataset.
  {
    auto controls = rtl::ScopedDisableControls(*FDataSet);
    FVirtualRecList->Clear();
    // First and Next fire the scroll event. Without this flag HandleAfterScroll could start
    // another recalculation from inside the walk.
    Changing = true;
    FDataSet->First();
    while (!FDataSet->Eof()) {
      for (size_t f = 0; f < fields.size(); ++f) {
        isNull[f] = fields[f]->IsNull();
        contribution[f] = rtl::Currency();
        unsummable[f].clear();
        if (isNull[f]) continue;
        // The failure is kept per field, so that it spoils only the sums of that field and the
        // walk goes on.
        try {
          contribution[f] = rtl::Currency::FromDouble(fields[f]->AsFloat());
        } catch (const rtl::EMathError& e) {
          unsummable[f] = e.Message();
        }
      }
      AddRecordToSums(FSumCollection.get(), slotOf, isNull, contribution, unsummable);
      // The list gets its order from the walk, and the searches below rely on CompareBookmarks
      // agreeing with that order.
      if (FVirtualRecords) FVirtualRecList->AddItem(FDataSet->Bookmark());
      FDataSet->Next();
    }
    if (!saved.empty() && BookmarkInVisibleView(saved))
      FDataSet->GotoBookmark(saved);
    else
      FDataSet->First();
  }
  // For the values 10, null, 20 the collected total is 30 over 2 records, which gives 15.
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    TDBSum* sum = FSumCollection->Items(i);
    if (sum->GroupOperation() == goAvg && sum->Error.empty())
      sum->SumValue = FooterSumsAverage(sum->FSumValueAsSum, sum->FNotNullRecordCount);
  }
  // Still before the finish block reports the change, so a handler can adjust the totals before
  // listeners see them.
  if (OnAfterRecalcAll) OnAfterRecalcAll(this);
}

void TDBSumListProducer::RecalcAllForIntMemTable() {
  IMemTableVd* table = nullptr;
  if (OwnerLoading() || !FActive || FDataSet == nullptr || !FDataSet->Active() || !rtl::Supports(FDataSet, table))
    return;
  rtl::Variant result[5];
  for (rtl::Variant& v : result) v = rtl::Variant::Null();
  // Records are fetched before the aggregates are asked for.
  table->FetchRecords(-1);
  if (OnRecalcAll) OnRecalcAll(this);
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    TDBSum* sum = FSumCollection->Items(i);
    if (!sum->TakesPart()) continue;
    // The kind is both the request to the table and the index of its answer: a sum reads
    // result[0], a count result[1], an average result[2].
    const rtl::Integer kind = sum->GroupOperation() == goSum ? 0 : sum->GroupOperation() == goCount ? 1 : 2;
    table->GetAggregatedValuesForRange(db::TBookmark(), db::TBookmark(), sum->FieldName(), kind, result);
    const rtl::Variant& value = result[kind];
    sum->SumValue = rtl::Currency();
    sum->Error.clear();
    FooterSumsStep(sum, [&] {
      // No answer from the table leaves the total at the zero set above.
      if (rtl::VarIsNull(value) || rtl::VarIsEmpty(value)) return;
      // The table's total past what an amount holds fails as the scan's sums do.
      try {
        sum->SumValue = value.AsCurrency();
      } catch (const rtl::EVariantOverflowError&) {
        throw rtl::EOverflow(u"Floating point overflow");
      }
    });
  }
  if (OnAfterRecalcAll) OnAfterRecalcAll(this);
  DoSumListChanged();
}

// ---- handlers ----

void TDBSumListProducer::HandleAfterCancel(db::TDataSet* DataSet) {
  if (OldAfterCancel) OldAfterCancel(DataSet);
  // A cancelled insert has no record to list. The totals need no undoing, as they change on post
  // and not before.
  FTryedInsert = false;
}

void TDBSumListProducer::HandleAfterClose(db::TDataSet* DataSet) {
  if (FActive) {
    ClearSumValues();
    DoSumListChanged();
    Changing = false;
  }
  // The list is emptied even while inactive, since its bookmarks end with the open dataset.
  FVirtualRecList->Clear();
  if (OldAfterClose) OldAfterClose(DataSet);
}

void TDBSumListProducer::HandleAfterEdit(db::TDataSet* DataSet) {
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    TDBSum* sum = FSumCollection->Items(i);
    if (!sum->TakesPart()) continue;
    db::TField* field = sum->FieldName().empty() ? nullptr : DataSet->FieldByName(sum->FieldName());
    if (sum->GroupOperation() == goCount) {
      // A count without a field captures 1 for every record; one over a field captures 0 when the
      // field is null.
      sum->Value = rtl::Currency(field != nullptr && field->IsNull() ? 0 : 1);
    } else {
      sum->Value = rtl::Currency();
      FooterSumsStep(sum, [&] { sum->Value = FieldContribution(field); });
      // Kept beside the amount because a captured 0 cannot tell a null from a real zero, which the
      // average's record count depends on.
      sum->VarValue = field->Value();
    }
  }
  // The dataset's own handler runs whatever the producer's state: it belongs to the dataset.
  if (OldAfterEdit) OldAfterEdit(DataSet);
}

void TDBSumListProducer::HandleAfterInsert(db::TDataSet* DataSet) {
  if (FActive) {
    for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
      TDBSum* sum = FSumCollection->Items(i);
      if (!sum->TakesPart()) continue;
      // A new record contributed nothing so far. With 0 and null captured, the formula in
      // HandleAfterPost only adds.
      sum->Value = rtl::Currency();
      if (sum->GroupOperation() != goCount) sum->VarValue = rtl::Variant::Null();
    }
    if (UsesVirtualList()) {
      const db::TBookmark bookmark = DataSet->Bookmark();
      // A record inserted in the middle takes its place in bookmark order, as after a post.
      if (!bookmark.empty())
        InsertVirtualBookmark(bookmark);
      else
        FTryedInsert = true;
    }
  }
  if (OldAfterInsert) OldAfterInsert(DataSet);
}

void TDBSumListProducer::HandleAfterOpen(db::TDataSet* DataSet) {
  if (FActive) RecalcAll();
  if (OldAfterOpen) OldAfterOpen(DataSet);
}

void TDBSumListProducer::HandleAfterPost(db::TDataSet* DataSet) {
  // A failed total has lost its amount, so it cannot be corrected by a difference.
  if (FActive && AnySumFailed()) {
    // The post may have taken away the value that failed the total: only a scan can tell.
    FTryedInsert = false;
    RecalcAll();
  } else if (FActive) {
    for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
      TDBSum* sum = FSumCollection->Items(i);
      if (!sum->TakesPart()) continue;
      db::TField* field = sum->FieldName().empty() ? nullptr : DataSet->FieldByName(sum->FieldName());
      const bool newNull = field != nullptr && field->IsNull();
      FooterSumsStep(sum, [&] {
        switch (sum->GroupOperation()) {
          case goSum:
            // Old contribution out, new one in: with a total of 100 and a record changed from 30
            // to 45 this gives 100 - 30 + 45 = 115.
            sum->SumValue = sum->SumValue - sum->Value + FieldContribution(field);
            break;
          case goAvg:
            // The divisor changes only when the record crosses between null and a value. With 60
            // over 3 records, a null changed to 20 gives 80 over 4; a 20 changed to null gives 40
            // over 2.
            if (newNull) {
              if (!rtl::VarIsNull(sum->VarValue)) --sum->FNotNullRecordCount;
              sum->FSumValueAsSum -= sum->Value;
            } else {
              if (rtl::VarIsNull(sum->VarValue)) ++sum->FNotNullRecordCount;
              sum->FSumValueAsSum = sum->FSumValueAsSum - sum->Value + FieldContribution(field);
            }
            sum->SumValue = FooterSumsAverage(sum->FSumValueAsSum, sum->FNotNullRecordCount);
            break;
          case goCount:
            // A count of 5 whose record's field was emptied becomes 5 - 1 + 0 = 4.
            sum->SumValue = sum->SumValue - sum->Value + rtl::Currency(newNull ? 0 : 1);
            break;
        }
      });
    }
    // Catches up on an insert that had no bookmark yet when HandleAfterInsert ran.
    if (FTryedInsert && UsesVirtualList()) InsertVirtualBookmark(DataSet->Bookmark());
    DoSumListChanged();
  }
  if (OldAfterPost) OldAfterPost(DataSet);
}

void TDBSumListProducer::HandleAfterScroll(db::TDataSet* DataSet) {
  if (OldAfterScroll) OldAfterScroll(DataSet);
  // Scrolls caused by the producer's own walk are ignored.
  if (!FActive || Changing) return;
  // A changed filter is noticed on the next scroll by comparing with the state of the last
  // recalculation. The filter text counts only while filtering is on.
  if (FRecalcPending || DataSet->Filtered() != Filtered || (DataSet->Filtered() && DataSet->Filter() != Filter))
    RecalcAll();
}

void TDBSumListProducer::HandleBeforeDelete(db::TDataSet* DataSet) {
  // Called first, so a handler that refuses the delete by raising an error leaves the totals as
  // they were.
  if (OldBeforeDelete) OldBeforeDelete(DataSet);
  if (!FActive) return;
  // A difference cannot repair a failed total, but a rescan may if the failing value is in the
  // deleted record.
  if (AnySumFailed()) {
    // The record is still there: the scan waits for the scroll that follows the delete.
    FRecalcPending = true;
    if (UsesVirtualList()) FVirtualRecList->DeleteBookmark(DataSet->Bookmark());
    return;
  }
  // An edited record holds its unposted values; what it counted is what was captured.
  const bool fromEdit = DataSet->State() == db::dsEdit;
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i) {
    TDBSum* sum = FSumCollection->Items(i);
    if (!sum->TakesPart()) continue;
    db::TField* field = sum->FieldName().empty() ? nullptr : DataSet->FieldByName(sum->FieldName());
    const bool wasNull = fromEdit ? rtl::VarIsNull(sum->VarValue) : field != nullptr && field->IsNull();
    FooterSumsStep(sum, [&] {
      // With 20 in the total and an unposted 50 in the field, the captured 20 has to be taken out.
      const rtl::Currency d = fromEdit ? sum->Value : field != nullptr ? FieldContribution(field) : rtl::Currency();
      switch (sum->GroupOperation()) {
        case goSum:
          sum->SumValue -= d;
          break;
        case goAvg:
          sum->FSumValueAsSum -= d;
          // A null was never counted, so removing it must not lower the divisor.
          if (!wasNull) --sum->FNotNullRecordCount;
          sum->SumValue = FooterSumsAverage(sum->FSumValueAsSum, sum->FNotNullRecordCount);
          break;
        case goCount:
          if (fromEdit)
            sum->SumValue -= sum->Value;
          else if (field == nullptr || !field->IsNull())
            sum->SumValue -= rtl::Currency(1);
          break;
      }
    });
  }
  if (UsesVirtualList()) FVirtualRecList->DeleteBookmark(DataSet->Bookmark());
  DoSumListChanged();
}

void TDBSumListProducer::HandleMasterAfterScroll(db::TDataSet* DataSet) {
  if (OldMasterAfterScroll) OldMasterAfterScroll(DataSet);
  // The detail records are different ones now, so no difference can be applied and everything is
  // rebuilt.
  if (FActive && !Changing) RecalcAll();
}

bool TDBSumListProducer::AnySumFailed() const {
  for (rtl::Integer i = 0; i < FSumCollection->Count(); ++i)
    if (!FSumCollection->Items(i)->Error.empty()) return true;
  return false;
}

// ---- virtual records ----

bool TDBSumListProducer::UsesVirtualList() const {
  // The list stands in only where the dataset cannot number its records itself.
  return FVirtualRecords && FActive && FDataSet != nullptr && !FDataSet->IsSequenced();
}

rtl::Integer TDBSumListProducer::NormalizedOldRecNo() const {
  // The remembered position is just a hint for where to start searching. Deletions can leave it
  // past the end, and then the search starts at 0.
  return FOldRecNo < 0 || FOldRecNo >= FVirtualRecList->Count() ? 0 : FOldRecNo;
}

// Walks from the last hit towards the bookmark, which is short when the cursor moves to a
// neighbour. The entries must be in bookmark order, because the walk gives up with -1 as soon as
// it has passed the place. With 10, 20, 30, 40 and a start at 20, looking for 35 stops at 40.
rtl::Integer TDBSumListProducer::IndexOfBookmark(const db::TBookmark& Bookmark) {
  if (FVirtualRecList->Count() == 0) return -1;
  rtl::Integer i = NormalizedOldRecNo();
  const rtl::Integer first = FDataSet->CompareBookmarks(FVirtualRecList->GetItem(i), Bookmark);
  const rtl::Integer step = first > 0 ? -1 : 1;
  for (; i >= 0 && i < FVirtualRecList->Count(); i += step) {
    const rtl::Integer c = FDataSet->CompareBookmarks(FVirtualRecList->GetItem(i), Bookmark);
    if (c == 0) {
      FOldRecNo = i;
      return i;
    }
    if ((step < 0 && c < 0) || (step > 0 && c > 0)) break;
  }
  return -1;
}

// Finds the place that keeps the list in bookmark order, searching from the last known position.
// Putting 30 into 10, 20, 40 from index 0 stops at 40 and inserts at 2. Duplicates are not looked
// for, so the bookmark must not be in the list yet.
void TDBSumListProducer::InsertVirtualBookmark(const db::TBookmark& Bookmark) {
  rtl::Integer at = 0;
  const rtl::Integer count = FVirtualRecList->Count();
  if (count > 0) {
    rtl::Integer i = NormalizedOldRecNo();
    if (FDataSet->CompareBookmarks(FVirtualRecList->GetItem(i), Bookmark) > 0) {
      while (i >= 0 && FDataSet->CompareBookmarks(FVirtualRecList->GetItem(i), Bookmark) > 0) --i;
      at = i + 1;
    } else {
      while (i < count && FDataSet->CompareBookmarks(FVirtualRecList->GetItem(i), Bookmark) < 0) ++i;
      at = i;
    }
  }
  FVirtualRecList->InsertItem(at, Bookmark);
  FTryedInsert = false;
}

rtl::Integer TDBSumListProducer::GetRecNo() {
  if (FDataSet == nullptr) return -1;
  // Record numbers start at 1. A bookmark that is not in the list gives -1 + 1 = 0.
  if (FVirtualRecords && FActive) return IndexOfBookmark(FDataSet->Bookmark()) + 1;
  return FDataSet->RecNo();
}

void TDBSumListProducer::SetRecNo(rtl::Integer Value) {
  if (FDataSet == nullptr) return;
  if (UsesVirtualList()) {
    // Value has to lie between 1 and the list's count, as it is used as an index without a check.
    FDataSet->GotoBookmark(FVirtualRecList->GetItem(Value - 1));
    return;
  }
  FDataSet->SetRecNo(Value);
}

rtl::Integer TDBSumListProducer::RecordCount() {
  if (FDataSet == nullptr) return 0;
  if (FVirtualRecords && FActive) return FVirtualRecList->Count();
  return FDataSet->RecordCount();
}

bool TDBSumListProducer::IsSequenced() {
  if (FDataSet == nullptr) return false;
  if (FDataSet->IsSequenced()) return true;
  if (!FVirtualRecords || !FActive) return false;
  // Once the list has entries it can number the records.
  if (FVirtualRecList->Count() > 0) return true;
  // An empty list is acceptable only for an empty dataset, which is at its beginning and its end
  // at once; otherwise the list has not been filled.
  return FDataSet->Bof() && FDataSet->Eof();
}

}  // namespace vd
