// Sorting the records by fields with keys made once per record. A comparison of two
// variants goes the platform's general way (kinds, Null, the collator on every text), which
// at a million records dwarfs the sort itself; here each field's values become unsigned codes
// whose order is the values' order before the sort starts, so a comparison is an integer
// compare. Texts are collated once per distinct text and ranked.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "components/tools/data/variant_helpers.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// How a sort field's values become codes; sfkVariant: they do not, the variants are compared.
enum TSortFieldKindVd { sfkVariant, sfkSigned, sfkFloat, sfkText };

TSortFieldKindVd SortFieldKind(rtl::TVarType Type) {
  switch (Type) {
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
    case rtl::varBoolean:
    case rtl::varCurrency:
      return sfkSigned;
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varDate:
      return sfkFloat;
    case rtl::varString:
    case rtl::varUString:
    case rtl::varOleStr:
      return sfkText;
    default:
      return sfkVariant;
  }
}

// Null has code 0 and its flag set; a value whose code is 0 as well sorts after it.
struct TSortFieldCodesVd {
  std::vector<std::uint64_t> Codes;
  std::vector<std::uint8_t> Nulls;
};

std::uint64_t SignedCode(rtl::Int64 Value) { return static_cast<std::uint64_t>(Value) ^ (std::uint64_t{1} << 63); }

// Negative numbers flipped whole, positive ones above them; both zeros are one value.
std::uint64_t FloatCode(double Value) {
  if (Value == 0) Value = 0;
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The codes of one field over Recs; false when a value is not of the field's own kind (an
// unassigned value, a NaN), whose order only the variant comparison knows.
bool MakeSortCodes(const std::vector<TMemoryRecordVd*>& Recs, rtl::Integer Field, rtl::TVarType Type,
                   TSortFieldCodesVd& Out) {
  const TSortFieldKindVd kind = SortFieldKind(Type);
  if (kind == sfkVariant) return false;
  const std::size_t n = Recs.size();
  Out.Codes.assign(n, 0);
  Out.Nulls.assign(n, 0);
  std::unordered_map<rtl::String, std::uint32_t> distinct;
  std::vector<std::uint32_t> textIds;
  if (kind == sfkText) textIds.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const rtl::Variant& value = Recs[i]->Data()[static_cast<std::size_t>(Field)];
    if (rtl::VarIsNull(value)) {
      Out.Nulls[i] = 1;
      continue;
    }
    if (value.VarType() != Type) return false;
    switch (kind) {
      case sfkSigned:
        Out.Codes[i] = SignedCode(Type == rtl::varBoolean    ? rtl::Int64{value.AsBoolean() ? 1 : 0}
                                  : Type == rtl::varCurrency ? value.AsCurrency().Raw()
                                                             : value.AsInt64());
        break;
      case sfkFloat: {
        const double number = value.AsFloat();
        if (std::isnan(number)) return false;
        Out.Codes[i] = FloatCode(number);
        break;
      }
      default:
        textIds[i] = distinct.try_emplace(value.AsString(), static_cast<std::uint32_t>(distinct.size())).first->second;
        break;
    }
  }
  if (kind != sfkText) return true;
  // Texts that collate equal get one rank, from 1 up.
  std::vector<std::vector<rtl::Byte>> keys(distinct.size());
  for (const auto& [text, id] : distinct) keys[id] = rtl::AnsiCollationKeyStr(text);
  std::vector<std::uint32_t> order(distinct.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&keys](std::uint32_t A, std::uint32_t B) { return keys[A] < keys[B]; });
  std::vector<std::uint64_t> ranks(distinct.size());
  std::uint64_t rank = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || keys[order[k - 1]] != keys[order[k]]) ++rank;
    ranks[order[k]] = rank;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (Out.Nulls[i] == 0) Out.Codes[i] = ranks[textIds[i]];
  return true;
}

// A record's place in the sort: the codes of its first two fields kept by it, so that most
// comparisons read nothing else, and its position before the sort, which breaks ties.
struct TSortItemVd {
  std::uint64_t Codes[2];
  std::uint32_t Ord;
};

}  // namespace

void TRecordsListVd::SortByFields(const rtl::String& FieldNames) {
  std::vector<TMTDataFieldVd*> fields;
  DataStruct()->GetFieldList(&fields, FieldNames);
  std::vector<TMemoryRecordVd*> recs(static_cast<std::size_t>(Count()));
  for (rtl::Integer i = 0; i < Count(); ++i) recs[static_cast<std::size_t>(i)] = Rec(i);

  std::vector<TSortFieldCodesVd> codes(fields.size());
  bool prepared = true;
  for (std::size_t f = 0; f < fields.size() && prepared; ++f)
    prepared = MakeSortCodes(recs, fields[f]->Index(), fields[f]->VarDataType(), codes[f]);
  if (!prepared) {
    // A field whose values have no codes: the variants are compared as they stand, ties
    // broken by position so the order of equal records stays.
    std::vector<rtl::Integer> at(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) at[f] = fields[f]->Index();
    std::stable_sort(recs.begin(), recs.end(), [&at](TMemoryRecordVd* A, TMemoryRecordVd* B) {
      for (const rtl::Integer f : at) {
        const rtl::TVariantRelationship r =
            CompareVariantsVd(A->Data()[static_cast<std::size_t>(f)], B->Data()[static_cast<std::size_t>(f)]);
        if (r == rtl::vrLessThan) return true;
        if (r == rtl::vrGreaterThan) return false;
      }
      return false;
    });
  } else {
    std::vector<TSortItemVd> items(recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
      items[i].Codes[0] = !codes.empty() ? codes[0].Codes[i] : 0;
      items[i].Codes[1] = codes.size() > 1 ? codes[1].Codes[i] : 0;
      items[i].Ord = static_cast<std::uint32_t>(i);
    }
    std::sort(items.begin(), items.end(), [&codes](const TSortItemVd& A, const TSortItemVd& B) {
      for (std::size_t f = 0; f < codes.size(); ++f) {
        const std::uint64_t a = f < 2 ? A.Codes[f] : codes[f].Codes[A.Ord];
        const std::uint64_t b = f < 2 ? B.Codes[f] : codes[f].Codes[B.Ord];
        if (a != b) return a < b;
        if (a == 0 && codes[f].Nulls[A.Ord] != codes[f].Nulls[B.Ord])
          return codes[f].Nulls[A.Ord] > codes[f].Nulls[B.Ord];
      }
      return A.Ord < B.Ord;
    });
    std::vector<TMemoryRecordVd*> sorted(recs.size());
    for (std::size_t i = 0; i < items.size(); ++i) sorted[i] = recs[items[i].Ord];
    recs = std::move(sorted);
  }
  for (std::size_t i = 0; i < recs.size(); ++i) SetRec(static_cast<rtl::Integer>(i), recs[i]);
  Renumber(0);
  NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

}  // namespace vd
