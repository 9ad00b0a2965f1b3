// TLookupIndex: lookup answers hashed by key, first match kept.

#include "platform/db/lookup_index.h"

#include "platform/rtl/variant_kinds.h"

namespace db {

namespace {

bool IsBlankKey(const rtl::Variant& V) { return rtl::VarIsNull(V) || rtl::VarIsEmpty(V); }

}  // namespace

void TLookupIndex::Add(const rtl::Variant& KeyValue, std::size_t Record, const rtl::Variant& Result) {
  // Records come in order: the first one with a key keeps it.
  if (IsBlankKey(KeyValue)) {
    if (!FBlank) FBlank.emplace(Record, Result);
  } else if (rtl::VarIsStr(KeyValue)) {
    FTexts.try_emplace(KeyValue.AsString(), Record, Result);
  } else if (rtl::VarTypeFitsInt64(KeyValue.VarType())) {
    FIntegers.try_emplace(KeyValue.AsInt64(), Record, Result);
  } else {
    FOthers = true;
  }
}

const rtl::Variant* TLookupIndex::Held(const rtl::Variant& Key) const {
  static const rtl::Variant null = rtl::Variant::Null();
  if (IsBlankKey(Key)) return FBlank ? &FBlank->second : &null;
  if (FOthers || rtl::VarIsArray(Key)) return nullptr;
  const TEntry* best = nullptr;
  // A text key value is compared with the key's text, whatever the key's kind.
  if (!FTexts.empty())
    if (const auto text = FTexts.find(rtl::VarToStr(Key)); text != FTexts.end()) best = &text->second;
  if (!FIntegers.empty()) {
    // Only an integer key is known to equal an integer value exactly when their numbers do.
    if (!rtl::VarTypeFitsInt64(Key.VarType())) return nullptr;
    if (const auto number = FIntegers.find(Key.AsInt64()); number != FIntegers.end())
      if (best == nullptr || number->second.first < best->first) best = &number->second;
  }
  return best != nullptr ? &best->second : &null;
}

}  // namespace db
