/*
 * Keeps the settings of a memory table's indexes and passes record changes on to the indexes of a
 * collection. A changed setting or an activation goes through RebuildIndex, deactivation and
 * destruction through ClearIndex. The bodies here store no keys, so the count is zero and lookups
 * report no match.
 */
#include "grids/addons/mem_table_index.h"

#include "grids/addons/mem_table_records_list.h"
#include "platform/rtl/strings.h"

namespace vd {

// Made with no collection, so none frees it: that falls to the caller. RecordsList then relies on
// the list stored here.
TMTIndexVd* TMTIndexVd::CreateApart(TRecordsListVd* ARecordsList) {
  TMTIndexVd* index = rtl::Create<TMTIndexVd>(nullptr);
  index->FRecordsList = ARecordsList;
  return index;
}

void TMTIndexVd::Destroy() {
  ClearIndex();
  rtl::TCollectionItem::Destroy();
}

void TMTIndexVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (FActive)
    RebuildIndex();
  else
    ClearIndex();
}

void TMTIndexVd::SetFields(const rtl::String& Value) {
  if (FFields == Value) return;
  FFields = Value;
  // Runs whether or not the index is active; only SetActive looks at the flag.
  RebuildIndex();
}

void TMTIndexVd::SetPrimary(bool Value) {
  if (FPrimary == Value) return;
  FPrimary = Value;
  RebuildIndex();
}

void TMTIndexVd::SetUnical(bool Value) {
  if (FUnical == Value) return;
  FUnical = Value;
  RebuildIndex();
}

// The index's own list wins over the collection's. The result is nil when there is neither, so
// callers must check it.
TRecordsListVd* TMTIndexVd::RecordsList() const {
  if (FRecordsList != nullptr) return FRecordsList;
  auto* indexes = dynamic_cast<TMTIndexesVd*>(Collection());
  return indexes != nullptr ? indexes->RecList() : nullptr;
}

rtl::Integer TMTIndexVd::Count() const { return 0; }
TIndexItemVd* TMTIndexVd::Item(rtl::Integer) const { return nullptr; }
rtl::Variant TMTIndexVd::KeyValue(rtl::Integer) const { return rtl::Variant::Null(); }
void TMTIndexVd::ClearIndex() {}
void TMTIndexVd::RebuildIndex() { ClearIndex(); }
void TMTIndexVd::CheckUnical() {}

bool TMTIndexVd::FindKeyValueIndex(const rtl::Variant&, rtl::Integer& Index) const {
  // Set even though nothing is found: go by the result, since 0 also looks like a valid position.
  Index = 0;
  return false;
}

bool TMTIndexVd::FindRecordIndexByKey(const rtl::Variant& Value, rtl::Integer& Index) const {
  return FindKeyValueIndex(Value, Index);
}

void TMTIndexVd::FillMatchedKeyList(const rtl::Variant&, std::vector<TIndexItemVd*>&) const {}
void TMTIndexVd::FillMatchedRecsList(const rtl::Variant&, std::vector<TMemoryRecordVd*>&) const {}
void TMTIndexVd::NotifyRecordChange(TMemoryRecordVd*, rtl::Integer, rtl::Integer) {}
void TMTIndexVd::NotifyRecordMoved(TMemoryRecordVd*, rtl::Integer, rtl::Integer) {}

void TMTIndexesVd::UpdateIndexes() {
  // Nil and -1 name no single record: the change concerns the data as a whole.
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

TMTIndexVd* TMTIndexesVd::GetIndexForFields(const rtl::String& Fields) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (rtl::CompareText(Items(i)->Fields(), Fields) == 0) return Items(i);
  return nullptr;
}

void TMTIndexesVd::NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordChange(Rec, Index, Kind);
}

void TMTIndexesVd::NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex) {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordMoved(Rec, CurIndex, NewIndex);
}

}  // namespace vd
