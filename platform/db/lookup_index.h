#pragma once
// TLookupIndex: the answers of one lookup dataset to one lookup field, hashed by key, made
// from one pass over its records. Lookup searches record by record, which a walk over
// every record of a large table (an export) pays once per record; the index answers as
// that search would, for as long as the lookup dataset does not change.
//
// Keys compare as the search compares them: a text key value matches a key whose text is
// the same, a blank one only a blank key, any other value by value. Integer and text key
// values are hashed; a key that could equal a value of another kind is left to the search.

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace db {

class TField;

class TLookupIndex {
 public:
  // The key value of the dataset's Record-th record (in its order) and that record's result.
  void Add(const rtl::Variant& KeyValue, std::size_t Record, const rtl::Variant& Result);

  // The result of the first record whose key value matches Key, or Null when none does,
  // where the index keeps it (it lasts as long as the index); nullptr when the index does
  // not answer Key.
  const rtl::Variant* Held(const rtl::Variant& Key) const;

 private:
  using TEntry = std::pair<std::size_t, rtl::Variant>;

  std::unordered_map<rtl::String, TEntry> FTexts;
  std::unordered_map<rtl::Int64, TEntry> FIntegers;
  std::optional<TEntry> FBlank;
  // Key values of another kind (floats, dates, Booleans…) were met: they may equal keys of
  // many kinds, so only blank keys are answered here.
  bool FOthers = false;
};

// The indexes of one dataset's lookup fields while it indexes them, each made on the
// field's first lookup.
struct TLookupIndexes {
  // nullptr for a field whose lookup cannot be indexed (it searches as before).
  std::unordered_map<const TField*, std::unique_ptr<TLookupIndex>> Fields;
  // The field asked for last and its index in Fields: a walk asks for the same field on
  // every record it reads.
  const TField* LastField = nullptr;
  const TLookupIndex* LastIndex = nullptr;
};

}  // namespace db
