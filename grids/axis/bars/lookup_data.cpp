#include "grids/axis/bars/lookup_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "components/tools/data/variant_helpers.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/hash_mix.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant_kinds.h"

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
  // The hash holds indices into a sorted list: it comes back with the next sort.
  FSlots.clear();
  FHashed = false;
}

void TLookupListVd::Clear() {
  FList.clear();
  FSlots.clear();
  FHashed = false;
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

// --- Hashing keys. Within one class the comparison is an order in which equal values
// hash equal: numbers compare by value whatever their kind (1, 1.0 and a currency 1 are
// one key), Booleans by truth, texts by the locale's case-sensitive collation. Across
// classes it converts (text against a number is read as a number, Empty has no order), so
// a table of mixed classes, or a key of another class than the table's, takes the sorted
// search as before.

using TKeyClass = TLookupListVd::TKeyClass;
using TKeyShape = TLookupListVd::TKeyShape;

std::uint64_t HashInteger(std::int64_t Value) { return rtl::MixHash64(static_cast<std::uint64_t>(Value)); }

// An integral double hashes as the integer it equals, so that it meets integer keys.
std::uint64_t HashFloat(double Value) {
  constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63
  if (std::trunc(Value) == Value && Value >= -kInt64Limit && Value < kInt64Limit)
    return HashInteger(static_cast<std::int64_t>(Value));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &Value, sizeof(bits));
  return rtl::MixHash64(bits ^ 0x5851F42D4C957F2DULL);
}

std::uint64_t HashBytes(const std::vector<rtl::Byte>& Bytes) { return rtl::HashBytes64(Bytes.data(), Bytes.size()); }

TKeyClass HashKeyPart(const rtl::Variant& Value, std::uint64_t& Hash) {
  switch (rtl::VarType(Value)) {
    case rtl::varNull:
      Hash = 0x2545F4914F6CDD1DULL;
      return TLookupListVd::kcNull;
    case rtl::varEmpty:
      Hash = 0x9E3779B97F4A7C15ULL;
      return TLookupListVd::kcEmpty;
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
      Hash = HashInteger(Value.AsInt64());
      return TLookupListVd::kcNumber;
    case rtl::varUInt64:
      // Beyond Int64 it is left to the sorted search.
      if (Value.AsFloat() >= 9223372036854775808.0) return TLookupListVd::kcOther;
      Hash = HashInteger(Value.AsInt64());
      return TLookupListVd::kcNumber;
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varDate: {
      const double value = Value.AsFloat();
      // NaN equals nothing and breaks the sort's order.
      if (std::isnan(value)) return TLookupListVd::kcOther;
      Hash = HashFloat(value);
      return TLookupListVd::kcNumber;
    }
    case rtl::varCurrency: {
      // Against an integer a currency compares exactly, against a float as its double.
      const rtl::Currency value = Value.AsCurrency();
      Hash = value.Raw() % 10000 == 0 ? HashInteger(value.Raw() / 10000) : HashFloat(value.ToDouble());
      return TLookupListVd::kcNumber;
    }
    case rtl::varBoolean:
      Hash = Value.AsBoolean() ? 0x6A09E667F3BCC909ULL : 0xBB67AE8584CAA73BULL;
      return TLookupListVd::kcBoolean;
    case rtl::varString:
    case rtl::varUString:
    case rtl::varOleStr:
      Hash = HashBytes(rtl::AnsiCollationKeyStr(Value.AsString()));
      return TLookupListVd::kcText;
    default:
      return TLookupListVd::kcOther;
  }
}

// The outline and hash of a key; false when a part of it has no hash.
bool HashKey(const rtl::Variant& Key, TKeyShape& Shape, std::uint64_t& Hash) {
  // An integer, the common key, reads without the general kinds' switch.
  if (rtl::VarTypeFitsInt64(Key.VarType())) {
    Shape.IsArray = false;
    Shape.Parts = 1;
    Shape.Classes[0] = TLookupListVd::kcNumber;
    Hash = HashInteger(Key.AsInt64());
    return true;
  }
  try {
    if (!rtl::VarIsArray(Key)) {
      Shape.IsArray = false;
      Shape.Parts = 1;
      Shape.Classes[0] = HashKeyPart(Key, Hash);
      return Shape.Classes[0] != TLookupListVd::kcOther;
    }
    if (rtl::VarArrayDimCount(Key) != 1) return false;
    Shape.IsArray = true;
    Shape.Low = rtl::VarArrayLowBound(Key, 1);
    Shape.High = rtl::VarArrayHighBound(Key, 1);
    // An empty array equals nothing.
    if (Shape.High < Shape.Low ||
        Shape.High - Shape.Low >= static_cast<rtl::Integer>(TLookupListVd::kMaxHashedKeyParts))
      return false;
    Shape.Parts = static_cast<std::size_t>(Shape.High - Shape.Low + 1);
    Hash = rtl::MixHash64(static_cast<std::uint64_t>(Shape.Low) * 31 + static_cast<std::uint64_t>(Shape.High));
    for (std::size_t p = 0; p < Shape.Parts; ++p) {
      const rtl::Variant part = Key.GetElement(Shape.Low + static_cast<rtl::Integer>(p));
      std::uint64_t partHash = 0;
      // Arrays inside arrays are not compared part by part.
      Shape.Classes[p] = rtl::VarIsArray(part) ? TLookupListVd::kcOther : HashKeyPart(part, partHash);
      if (Shape.Classes[p] == TLookupListVd::kcOther) return false;
      Hash = rtl::MixHash64(Hash ^ partHash) + p;
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

constexpr std::uint64_t kSlotIndexMask = 0xFFFFFFFFULL;

// Whether two keys of one hash are equal as the sorted search compares them. Two integers,
// the common key, are equal exactly when their numbers are, and two texts that are the same
// are equal under any collation: those are answered without the general comparison.
bool KeysEqual(const rtl::Variant& Held, const rtl::Variant& Key) {
  if (rtl::VarTypeFitsInt64(Held.VarType()) && rtl::VarTypeFitsInt64(Key.VarType()))
    return Held.AsInt64() == Key.AsInt64();
  const rtl::String* held = Held.StringData();
  const rtl::String* key = held != nullptr ? Key.StringData() : nullptr;
  if (key != nullptr && *held == *key) return true;
  return LookupCompareKeys(Held, Key) == rtl::vrEqual;
}

}  // namespace

void TLookupListVd::SortData() {
  // A merge sort: keys that cannot be compared break no ordering it relies on.
  std::stable_sort(FList.begin(), FList.end(), [](const TLookupPairVd& A, const TLookupPairVd& B) {
    return LookupCompareKeys(A.KeyValue, B.KeyValue) == rtl::vrLessThan;
  });
  BuildHash();
}

bool TLookupListVd::ShapeFitsHash(const TKeyShape& Shape) const {
  if (Shape.IsArray != FShape.IsArray || Shape.Parts != FShape.Parts) return false;
  if (Shape.IsArray && (Shape.Low != FShape.Low || Shape.High != FShape.High)) return false;
  for (std::size_t p = 0; p < Shape.Parts; ++p) {
    const TKeyClass key = Shape.Classes[p];
    const TKeyClass held = FShape.Classes[p];
    // Null orders before every class, and a part held Null everywhere orders before every
    // key's part.
    if (key != kcNull && held != kcNull && key != held) return false;
  }
  return true;
}

std::size_t TLookupListVd::SlotOf(const rtl::Variant& AKeyValue, std::uint64_t Hash) const {
  const std::size_t mask = FSlots.size() - 1;
  const std::uint64_t tag = Hash & ~kSlotIndexMask;
  for (std::size_t slot = static_cast<std::size_t>(Hash) & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = FSlots[slot];
    if (entry == 0) return slot;
    if ((entry & ~kSlotIndexMask) == tag && KeysEqual(FList[(entry & kSlotIndexMask) - 1].KeyValue, AKeyValue))
      return slot;
  }
}

void TLookupListVd::BuildHash() {
  FSlots.clear();
  FHashed = false;
  FShape = TKeyShape();
  if (FList.empty() || FList.size() >= kSlotIndexMask / 2) return;
  std::vector<std::uint64_t> hashes(FList.size());
  for (std::size_t i = 0; i < FList.size(); ++i) {
    TKeyShape shape;
    if (!HashKey(FList[i].KeyValue, shape, hashes[i])) return;
    if (i == 0) {
      FShape = shape;
      FShape.Classes.fill(kcNull);
    } else if (shape.IsArray != FShape.IsArray || shape.Low != FShape.Low || shape.High != FShape.High ||
               shape.Parts != FShape.Parts) {
      // Keys of different outlines never compare equal and upset the sorted order.
      return;
    }
    for (std::size_t p = 0; p < shape.Parts; ++p) {
      const TKeyClass c = shape.Classes[p];
      if (c == kcNull) continue;
      if (FShape.Classes[p] == kcNull)
        FShape.Classes[p] = c;
      else if (FShape.Classes[p] != c)
        return;
    }
  }
  std::size_t capacity = 16;
  while (capacity < FList.size() * 2) capacity *= 2;
  FSlots.assign(capacity, 0);
  for (std::size_t i = 0; i < FList.size(); ++i) {
    const std::size_t slot = SlotOf(FList[i].KeyValue, hashes[i]);
    if (FSlots[slot] == 0) {
      FSlots[slot] = (hashes[i] & ~kSlotIndexMask) | (i + 1);
    } else {
      // A key held twice answers the pair the sorted search lands on, as it always has.
      const rtl::Integer found = LookupSearch(FList, FList[i].KeyValue);
      if (found >= 0) FSlots[slot] = (FSlots[slot] & ~kSlotIndexMask) | (static_cast<std::uint64_t>(found) + 1);
    }
  }
  FHashed = true;
}

rtl::Integer TLookupListVd::FindKeyValueIndex(const rtl::Variant& AKeyValue) const {
  const rtl::Integer index = LookupSearch(FList, AKeyValue);
  if (index == kLookupKeyNotComparable)
    throw rtl::Exception(u"TMTIndexVd.FindKeyValueIndex: values is not comparable.");
  return index;
}

rtl::Variant TLookupListVd::ValueOfKey(const rtl::Variant& AKeyValue) const {
  if (FHashed) {
    TKeyShape shape;
    std::uint64_t hash = 0;
    if (HashKey(AKeyValue, shape, hash) && ShapeFitsHash(shape)) {
      const std::uint64_t entry = FSlots[SlotOf(AKeyValue, hash)];
      return entry != 0 ? FList[(entry & kSlotIndexMask) - 1].DisplayValue : rtl::Variant();
    }
  }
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

void TDBLookupDataVd::ForgetLookupDataSet(db::TDataSet* DataSet) {
  if (DataSet == nullptr || FLookupDataSet != DataSet) return;
  FLookupDataSet = nullptr;
  LookupDataSetChanged();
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
    // A source on its way out tells each link it lost it; taking it up again would put the
    // link back on the list the source is emptying, for ever.
    db::TDataSource* source = names.empty() ? nullptr : DataSource();
    if (source != nullptr && source->ComponentState().Contains(rtl::csDestroying)) source = nullptr;
    FDataLink->SetDataSource(source);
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
  // Asked for every record a grid shows or exports: the key is made in its place.
  const rtl::Variant key = FieldsArrValueVd(FKeyFields);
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
