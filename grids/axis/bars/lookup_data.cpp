#include "grids/axis/bars/lookup_data.h"

#include <algorithm>

#include "components/tools/variant_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

namespace vd {

// --- The two links.

void TDataSourceLinkVd::ActiveChanged() {
  db::TDataLink::ActiveChanged();
  if (FLookupData != nullptr) FLookupData->UpdateDataFields();
}

void TDataSourceLinkVd::LayoutChanged() {
  if (FLookupData != nullptr) FLookupData->UpdateDataFields();
}

void TListSourceLinkVd::ActiveChanged() {
  if (FLookupData != nullptr) FLookupData->UpdateListFields();
}

void TListSourceLinkVd::LayoutChanged() {
  if (FLookupData != nullptr) FLookupData->UpdateListFields();
}

void TListSourceLinkVd::DataSetChanged() {
  if (FLookupData != nullptr) FLookupData->ListDataSetChanged();
}

// --- The cache.

void TLookupListVd::Add(const rtl::Variant& AKeyValue, const rtl::Variant& ADisplayValue) {
  FList.push_back({AKeyValue, ADisplayValue});
}

namespace {

// How a cached key relates to another; keys of kinds that do not convert into each other
// are not comparable (vrNotEqual) rather than an error.
rtl::TVariantRelationship LookupCompareKeys(const rtl::Variant& A, const rtl::Variant& B) {
  try {
    return CompareVariantsVd(A, B);
  } catch (const rtl::Exception&) {
    return rtl::vrNotEqual;
  }
}

}  // namespace

void TLookupListVd::SortData() {
  // A merge sort: keys that cannot be compared break no ordering it relies on.
  std::stable_sort(FList.begin(), FList.end(), [](const TLookupPairVd& A, const TLookupPairVd& B) {
    return LookupCompareKeys(A.KeyValue, B.KeyValue) == rtl::vrLessThan;
  });
}

namespace {

constexpr rtl::Integer kLookupKeyNotComparable = -2;

// The index of the key, -1 when it is missing, or kLookupKeyNotComparable.
rtl::Integer LookupSearch(const std::vector<TLookupPairVd>& List, const rtl::Variant& Key) {
  rtl::Integer lo = 0;
  rtl::Integer hi = static_cast<rtl::Integer>(List.size()) - 1;
  while (lo <= hi) {
    const rtl::Integer mid = (lo + hi) / 2;
    switch (LookupCompareKeys(List[static_cast<std::size_t>(mid)].KeyValue, Key)) {
      case rtl::vrLessThan:
        lo = mid + 1;
        break;
      case rtl::vrGreaterThan:
        hi = mid - 1;
        break;
      case rtl::vrEqual:
        return mid;
      default:
        return kLookupKeyNotComparable;
    }
  }
  return -1;
}

}  // namespace

rtl::Integer TLookupListVd::FindKeyValueIndex(const rtl::Variant& AKeyValue) const {
  const rtl::Integer index = LookupSearch(FList, AKeyValue);
  if (index == kLookupKeyNotComparable)
    throw rtl::Exception(u"TMTIndexVd.FindKeyValueIndex: values is not comparable.");
  return index;
}

rtl::Variant TLookupListVd::ValueOfKey(const rtl::Variant& AKeyValue) const {
  const rtl::Integer index = LookupSearch(FList, AKeyValue);
  return index >= 0 ? FList[static_cast<std::size_t>(index)].DisplayValue : rtl::Variant();
}

// --- The lookup settings.

void TDBLookupDataVd::Construct() {
  rtl::TPersistent::Construct();
  FDataLink.reset(rtl::Create<TDataSourceLinkVd>(this));
  FInternalLookupSource.reset(rtl::Create<db::TDataSource>(nullptr));
  FInternalLookupSource->SetName(u"FInternalLookupSource");
  FLookupLink.reset(rtl::Create<TListSourceLinkVd>(this));
  FLookupLink->SetDataSource(FInternalLookupSource.get());
  FLookupListCache.reset(rtl::Create<TLookupListVd>());
  FLookupCache = true;
}

// The links go first and deaf, so that nothing re-evaluates a half-freed lookup.
void TDBLookupDataVd::Destroy() {
  // The links may still hear from their sources while the members go: they must not reach
  // back into lookup data that is going.
  FLookupLink->ForgetLookupData();
  FDataLink->ForgetLookupData();
  rtl::TPersistent::Destroy();
}

rtl::TPersistent* TDBLookupDataVd::GetOwner() const { return FAxisBar; }

db::TField* TDBLookupDataVd::BarField() const { return FAxisBar != nullptr ? FAxisBar->Field() : nullptr; }

db::TDataSource* TDBLookupDataVd::DataSource() const {
  TCustomDBAxisGridVd* grid = FAxisBar != nullptr ? FAxisBar->Grid() : nullptr;
  return grid != nullptr ? grid->DataSource() : nullptr;
}

rtl::String TDBLookupDataVd::KeyFieldNames() const {
  db::TField* field = FLookupInDataField ? BarField() : nullptr;
  return field != nullptr ? field->KeyFields() : FKeyFieldNames;
}

rtl::String TDBLookupDataVd::LookupKeyFieldNames() const {
  db::TField* field = FLookupInDataField ? BarField() : nullptr;
  return field != nullptr ? field->LookupKeyFields() : FLookupKeyFieldNames;
}

db::TDataSet* TDBLookupDataVd::LookupDataSet() const {
  db::TField* field = FLookupInDataField ? BarField() : nullptr;
  return field != nullptr ? field->LookupDataSet() : FLookupDataSet;
}

rtl::String TDBLookupDataVd::LookupDisplayFieldName() const {
  db::TField* field = FLookupInDataField ? BarField() : nullptr;
  return field != nullptr ? field->LookupResultField() : FLookupDisplayFieldName;
}

void TDBLookupDataVd::CheckWritable() const {
  if (FLookupInDataField) db::DatabaseError(db::SPropDefByLookup);
  if (FDataLink->DataSourceFixed()) db::DatabaseError(db::SDataSourceFixed);
}

void TDBLookupDataVd::CheckCircularity() const {
  db::TDataSet* list = FLookupLink->DataSet();
  db::TDataSource* source = DataSource();
  if (FLookupLink->Active() && list != nullptr && source != nullptr && list->IsLinkedTo(source))
    db::DatabaseError(db::SCircularDataLink);
}

void TDBLookupDataVd::SetKeyFieldNames(const rtl::String& Value) {
  CheckWritable();
  if (FKeyFieldNames == Value) return;
  FKeyFieldNames = Value;
  UpdateDataFields();
}

void TDBLookupDataVd::SetLookupKeyFieldNames(const rtl::String& Value) {
  CheckWritable();
  if (FLookupKeyFieldNames == Value) return;
  FLookupKeyFieldNames = Value;
  UpdateListFields();
}

void TDBLookupDataVd::SetLookupDisplayFieldName(const rtl::String& Value) {
  CheckWritable();
  if (FLookupDisplayFieldName == Value) return;
  FLookupDisplayFieldName = Value;
  UpdateListFields();
}

void TDBLookupDataVd::SetLookupDataSet(db::TDataSet* Value) {
  CheckWritable();
  if (FLookupDataSet == Value) return;
  FLookupDataSet = Value;
  LookupDataSetChanged();
  TCustomDBAxisGridVd* grid = FAxisBar != nullptr ? FAxisBar->Grid() : nullptr;
  if (Value != nullptr && grid != nullptr) Value->FreeNotification(grid);
}

void TDBLookupDataVd::SetLookupCache(bool Value) {
  if (FLookupCache == Value) return;
  FLookupCache = Value;
  RefreshLookupListCache();
}

// An open dataset in place of another open one changes no link's state, so nothing would
// tell the list side: it is brought up to date here.
void TDBLookupDataVd::LookupDataSetChanged() {
  FInternalLookupSource->SetDataSet(FLookupDataSet);
  UpdateListFields();
}

void TDBLookupDataVd::RefreshDataFields() { UpdateDataFields(); }

void TDBLookupDataVd::UpdateDataFields() {
  if (FDataFieldsUpdating) return;
  {
    // Cleared also when the update fails, so that correcting the settings revives the lookup.
    rtl::TemporaryChange updating(FDataFieldsUpdating, true);
    FKeyFields.clear();
    FLookupActive = false;
    CheckCircularity();
    db::TField* field = BarField();
    TCustomDBAxisGridVd* grid = FAxisBar != nullptr ? FAxisBar->Grid() : nullptr;
    const bool fromField =
        field != nullptr && !field->ComponentState().Contains(rtl::csDestroying) && field->FieldKind() == db::fkLookup;
    const rtl::String names = fromField ? field->KeyFields() : FKeyFieldNames;
    FDataLink->SetDataSource(names.empty() ? nullptr : DataSource());
    db::TDataSet* data = FDataLink->DataSet();
    if (data != nullptr && (!fromField || data->Active())) FieldNamesToFieldsArrVd(data, grid, names, FKeyFields);
    SwitchSettingsSource(fromField);
    UpdateListFields();
  }
  UpdateLookupStates();
}

void TDBLookupDataVd::SwitchSettingsSource(bool FromField) {
  db::TField* field = BarField();
  db::TDataSet* fieldLookup = field != nullptr ? field->LookupDataSet() : nullptr;
  if (FLookupInDataField == FromField && FInternalLookupSource->DataSet() == fieldLookup) return;
  FLookupInDataField = FromField;
  FInternalLookupSource->SetDataSet(FromField ? fieldLookup : FLookupDataSet);
  if (FromField) FLookupLink->SetDataSource(FInternalLookupSource.get());
  UpdateListFields();
}

void TDBLookupDataVd::UpdateListFields() {
  FLookupDisplayField = nullptr;
  FLookupKeyFields.clear();
  FLookupLink->SetDataSource(FInternalLookupSource.get());
  bool active = false;
  const rtl::String keyNames = LookupKeyFieldNames();
  if (FLookupLink->Active() && !keyNames.empty()) {
    CheckCircularity();
    db::TDataSet* list = FLookupLink->DataSet();
    TCustomDBAxisGridVd* grid = FAxisBar != nullptr ? FAxisBar->Grid() : nullptr;
    FieldNamesToFieldsArrVd(list, grid, keyNames, FLookupKeyFields);
    const rtl::String displayName = LookupDisplayFieldName();
    if (!displayName.empty()) FLookupDisplayField = list->FieldByName(displayName);
    active = !FLookupKeyFields.empty() && FLookupDisplayField != nullptr;
  }
  if (active != FLookupListActive) {
    FLookupListActive = active;
    RefreshLookupListCache();
  } else if (!FDataFieldsUpdating && FInternalLookupSource->DataSet() != nullptr) {
    RefreshLookupListCache();
  }
  if (!FDataFieldsUpdating) UpdateLookupStates();
}

void TDBLookupDataVd::UpdateLookupStates() {
  const bool wasSetUp = FLookupIsSetUp;
  FLookupActive = !FKeyFields.empty() && !FLookupKeyFields.empty() && FLookupDisplayField != nullptr &&
                  FDataLink->Active() && FLookupLink->Active();
  FLookupIsSetUp = !KeyFieldNames().empty() && !LookupKeyFieldNames().empty() && !LookupDisplayFieldName().empty() &&
                   LookupDataSet() != nullptr;
  if ((FLookupIsSetUp || FLookupActive || wasSetUp != FLookupIsSetUp) && FAxisBar != nullptr)
    FAxisBar->LookupParamsChanged();
}

bool TDBLookupDataVd::KeyFieldsIsNull() const {
  if (!FLookupActive) return false;
  return std::all_of(FKeyFields.begin(), FKeyFields.end(), [](db::TField* Field) { return Field->IsNull(); });
}

rtl::Variant TDBLookupDataVd::GetLookupValue() {
  if (!FDataLink->Active() || !FLookupListActive || FKeyFields.empty()) return rtl::Variant::Null();
  rtl::Variant key;
  GetFieldsArrValueVd(FKeyFields, key);
  if (FLookupCache) return FLookupListCache->ValueOfKey(key);
  db::TDataSet* list = LookupDataSet();
  if (list != nullptr && list->Active()) return list->Lookup(LookupKeyFieldNames(), key, LookupDisplayFieldName());
  return rtl::Variant::Null();
}

void TDBLookupDataVd::GetLookupValueForViewRecNo(rtl::Integer ViewRecNo, rtl::Variant& Value) {
  TCustomDBAxisGridVd* grid = FAxisBar != nullptr ? FAxisBar->Grid() : nullptr;
  db::TDataSet* data = grid != nullptr ? grid->DataLink()->DataSet() : nullptr;
  IMemTableVd* table = nullptr;
  if (!rtl::Supports(data, table)) return;
  table->BeginRecordReading(ViewRecNo);
  rtl::ScopeExit endReading([table] { table->EndRecordReading(); });
  Value = GetLookupValue();
}

void TDBLookupDataVd::RefreshLookupListCache() {
  FLookupListCache->Clear();
  if (!FLookupListActive || !FLookupCache) return;
  db::TDataSet* list = FLookupLink->DataSet();
  const bool wasActive = list->Active();
  rtl::ScopeExit restoreActive([list, wasActive] { list->SetActive(wasActive); });
  const rtl::String keyNames = LookupKeyFieldNames();
  const rtl::String displayName = LookupDisplayFieldName();
  list->DisableControls();
  {
    rtl::ScopeExit enable([list] { list->EnableControls(); });
    const db::TBookmark bookmark = list->Bookmark();
    list->First();
    while (!list->Eof()) {
      FLookupListCache->Add(list->GetFieldValue(keyNames), list->GetFieldValue(displayName));
      list->Next();
    }
    if (!bookmark.empty() && list->BookmarkValid(bookmark)) list->GotoBookmark(bookmark);
  }
  FLookupListCache->SortData();
}

void TDBLookupDataVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TDBLookupDataVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetKeyFieldNames(src->KeyFieldNames());
  SetLookupCache(src->LookupCache());
  SetLookupDataSet(src->LookupDataSet());
  SetLookupDisplayFieldName(src->LookupDisplayFieldName());
  SetLookupKeyFieldNames(src->LookupKeyFieldNames());
}

}  // namespace vd
