// TDataSet: Locate and Lookup. Both search from the first record with the spare scan
// buffer, so the rows the links show are untouched until a record is found.

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/db/lookup_index.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant_kinds.h"

namespace db {

namespace {

bool IsBlank(const rtl::Variant& V) { return rtl::VarIsNull(V) || rtl::VarIsEmpty(V); }

bool KeyMatches(const rtl::Variant& Value, const rtl::Variant& Key, TLocateOptions Options) {
  if (IsBlank(Key)) return IsBlank(Value);
  if (IsBlank(Value)) return false;
  // The common key: two integers, equal exactly when their numbers are.
  if (rtl::VarTypeFitsInt64(Value.VarType()) && rtl::VarTypeFitsInt64(Key.VarType()))
    return Value.AsInt64() == Key.AsInt64();
  if (rtl::VarIsStr(Value)) {
    String text = Value.AsString();
    const String key = rtl::VarToStr(Key);
    if (Options.Contains(loPartialKey)) {
      if (key.size() > text.size()) return false;
      text.resize(key.size());
    }
    return Options.Contains(loCaseInsensitive) ? rtl::AnsiSameText(text, key) : text == key;
  }
  return rtl::VarCompareValue(Value, Key) == rtl::vrEqual;
}

}  // namespace

rtl::Variant TDataSet::ValuesFromBuffer(const TRecordBuffer& Buffer, const std::vector<TField*>& List) const {
  auto valueOf = [&](const TField* field) {
    const Integer slot = FieldSlot(field);
    if (slot < 0 || static_cast<std::size_t>(slot) >= Buffer.Values.size()) return rtl::Variant::Null();
    const rtl::Variant& v = Buffer.Values[static_cast<std::size_t>(slot)];
    return rtl::VarIsEmpty(v) ? rtl::Variant::Null() : v;
  };
  if (List.size() == 1) return valueOf(List[0]);
  std::vector<rtl::Variant> values;
  values.reserve(List.size());
  for (const TField* field : List) values.push_back(valueOf(field));
  return rtl::VarArrayOf(values);
}

bool TDataSet::SearchRecord(const String& KeyFields, const rtl::Variant& KeyValues, TLocateOptions Options,
                            TRecordBuffer& Scan) {
  CheckActive();
  const std::shared_ptr<const TNamedFields> named = NamedFields(KeyFields, true);
  const std::vector<TField*>& fields = named->Fields;
  // One key field and one value, the common search, is compared with the value given:
  // nothing to copy or to list.
  const bool single = fields.size() == 1 && !rtl::VarIsArray(KeyValues);
  const Integer singleSlot = single ? FieldSlot(fields[0]) : -1;
  std::vector<Integer> slots;
  std::vector<rtl::Variant> keys;
  for (std::size_t i = 0; i < fields.size() && !single; ++i) {
    slots.push_back(FieldSlot(fields[i]));
    if (!rtl::VarIsArray(KeyValues)) throw rtl::EVariantNotAnArrayError(u"Variant is not an array");
    keys.push_back(KeyValues.GetElement(rtl::VarArrayLowBound(KeyValues, 1) + static_cast<Integer>(i)));
  }
  const rtl::Variant null = rtl::Variant::Null();
  const auto valueAt = [&](Integer Slot) -> const rtl::Variant& {
    return Slot >= 0 && static_cast<std::size_t>(Slot) < Scan.Values.size() ? Scan.Values[static_cast<std::size_t>(Slot)]
                                                                              : null;
  };
  CursorPosChanged();
  ++FSearchDepth;
  rtl::ScopeExit restore([&] { --FSearchDepth; });
  try {
    InternalFirst();
    while (GetRecord(Scan, gmNext) == grOK) {
      bool match = !single || KeyMatches(valueAt(singleSlot), KeyValues, Options);
      for (std::size_t i = 0; i < slots.size() && match; ++i) match = KeyMatches(valueAt(slots[i]), keys[i], Options);
      if (match) return true;
    }
  } catch (...) {
    // The scan moved the cursor; the record found before it is no longer current.
    CursorPosChanged();
    throw;
  }
  return false;
}

bool TDataSet::Locate(const String& KeyFields, const rtl::Variant& KeyValues, TLocateOptions Options) {
  CheckBrowseMode();
  DoBeforeScroll();
  TRecordBuffer scan;
  if (!SearchRecord(KeyFields, KeyValues, Options, scan)) {
    CursorPosChanged();
    return false;
  }
  Resync({rmExact, rmCenter});
  DoAfterScroll();
  return true;
}

rtl::Variant TDataSet::Lookup(const String& KeyFields, const rtl::Variant& KeyValues, const String& ResultFields) {
  CheckActive();
  const std::shared_ptr<const TNamedFields> results = NamedFields(ResultFields, true);
  TRecordBuffer scan;
  const bool found = SearchRecord(KeyFields, KeyValues, {}, scan);
  // The search read its records without their lookups into this dataset; the record found
  // gets all of its calculated values.
  {
    rtl::ScopeExit moved([&] { CursorPosChanged(); });
    if (found && HasCalcFields()) GetCalcFields(scan);
  }
  if (!found) return rtl::Variant::Null();
  return ValuesFromBuffer(scan, results->Fields);
}

void TDataSet::BeginLookupIndexing() {
  if (FLookupIndexing++ == 0) FLookupIndexes = std::make_unique<TLookupIndexes>();
}

void TDataSet::EndLookupIndexing() {
  if (FLookupIndexing > 0 && --FLookupIndexing == 0) FLookupIndexes.reset();
}

std::unique_ptr<TLookupIndex> TDataSet::MakeLookupIndex(const String& KeyFields, const String& ResultFields) {
  CheckActive();
  std::vector<TField*> keys;
  GetFieldList(keys, KeyFields);
  std::vector<TField*> results;
  GetFieldList(results, ResultFields);
  // The search works out the calculated values of the record it finds; an index keeps
  // stored values only.
  if (keys.size() != 1) return nullptr;
  for (const TField* field : results)
    if (field->FieldKind() != fkData) return nullptr;
  const Integer slot = FieldSlot(keys[0]);
  auto index = std::make_unique<TLookupIndex>();
  // The same pass the search makes, over every record.
  TRecordBuffer scan;
  CursorPosChanged();
  ++FSearchDepth;
  rtl::ScopeExit restore([&] {
    --FSearchDepth;
    CursorPosChanged();
  });
  InternalFirst();
  for (std::size_t record = 0; GetRecord(scan, gmNext) == grOK; ++record) {
    const rtl::Variant& value = slot >= 0 && static_cast<std::size_t>(slot) < scan.Values.size()
                                    ? scan.Values[static_cast<std::size_t>(slot)]
                                    : rtl::Variant::Null();
    index->Add(value, record, ValuesFromBuffer(scan, results));
  }
  return index;
}

const rtl::Variant* TDataSet::IndexedLookup(const TField& Field, const rtl::Variant& Keys) {
  if (FLookupIndexes == nullptr) return nullptr;
  TLookupIndexes& indexes = *FLookupIndexes;
  if (indexes.LastField != &Field) {
    auto found = indexes.Fields.find(&Field);
    if (found == indexes.Fields.end())
      found = indexes.Fields
                  .emplace(&Field, Field.LookupDataSet()->MakeLookupIndex(Field.LookupKeyFields(), Field.LookupResultField()))
                  .first;
    indexes.LastField = &Field;
    indexes.LastIndex = found->second.get();
  }
  return indexes.LastIndex != nullptr ? indexes.LastIndex->Held(Keys) : nullptr;
}

}  // namespace db
