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
#include "platform/rtl/scope.h"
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

bool IsText(rtl::TVarType Type) { return SortFieldKind(Type) == sfkText; }

// One field's keys over the records: a record sorts by its Side first, then its code. In
// ascending order Null has side 0 and every value side 1; descending turns both round
// (codes inverted, Null on the far side), so the items always sort ascending.
struct TSortFieldCodesVd {
  std::vector<std::uint64_t> Codes;
  std::vector<std::uint8_t> Sides;
};

std::uint64_t SignedCode(rtl::Int64 Value) { return static_cast<std::uint64_t>(Value) ^ (std::uint64_t{1} << 63); }

// Negative numbers flipped whole, positive ones above them; both zeros are one value.
std::uint64_t FloatCode(double Value) {
  if (Value == 0) Value = 0;
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Ranks from 1 up for the distinct texts, equal ranks for texts the order's collation
// finds equal.
std::vector<std::uint64_t> TextRanks(const std::vector<rtl::String>& Texts, bool CaseInsensitive) {
  std::vector<std::uint32_t> order(Texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::uint64_t> ranks(Texts.size());
  std::uint64_t rank = 0;
  if (CaseInsensitive) {
    // Letter case ignored has no key of its own: the texts are compared, once per pair a
    // sort of the distinct ones needs.
    std::sort(order.begin(), order.end(),
              [&Texts](std::uint32_t A, std::uint32_t B) { return rtl::AnsiCompareText(Texts[A], Texts[B]) < 0; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || rtl::AnsiCompareText(Texts[order[k - 1]], Texts[order[k]]) != 0) ++rank;
      ranks[order[k]] = rank;
    }
    return ranks;
  }
  std::vector<std::vector<rtl::Byte>> keys(Texts.size());
  for (std::size_t t = 0; t < Texts.size(); ++t) keys[t] = rtl::AnsiCollationKeyStr(Texts[t]);
  std::sort(order.begin(), order.end(), [&keys](std::uint32_t A, std::uint32_t B) { return keys[A] < keys[B]; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || keys[order[k - 1]] != keys[order[k]]) ++rank;
    ranks[order[k]] = rank;
  }
  return ranks;
}

// One order field's keys as they are read, record by record.
class TSortFieldReaderVd {
 public:
  TSortFieldReaderVd(const TMTOrderFieldVd& AField, rtl::TVarType AType, std::size_t Count, TSortFieldCodesVd& AOut)
      : FField(AField), FType(AType), FKind(SortFieldKind(AType)), FOut(AOut) {
    FOut.Codes.assign(Count, 0);
    FOut.Sides.assign(Count, 1);
  }
  [[nodiscard]] bool HasKeys() const { return FKind != sfkVariant; }

  // False when the value is not of the field's own kind (an unassigned value, a NaN),
  // whose order only the variant comparison knows. The value is read in place: a text is
  // copied only when it is new among the distinct ones.
  bool Read(std::size_t I, const TMemoryRecordVd* Rec) {
    const TMTValueViewVd value = Rec->ReadDataValue(FField.Field, dvvValueVd);
    if (const rtl::Variant* whole = value.Whole()) return ReadVariant(I, *whole);
    if (value.IsNull()) {
      FOut.Sides[I] = 0;
      return true;
    }
    if (value.VarType() != FType) return false;
    switch (FKind) {
      case sfkSigned:
        FOut.Codes[I] = SignedCode(value.AsInt64());
        return true;
      case sfkFloat:
        return PutFloat(I, value.AsFloat());
      default:
        value.Text().CopyTo(FScratch);
        PutText(I);
        return true;
    }
  }

  // Texts turn from their numbers among the distinct ones into ranks; descending turns
  // every key round.
  void Finish() {
    const std::size_t n = FOut.Codes.size();
    if (FKind == sfkText) {
      const std::vector<std::uint64_t> ranks = TextRanks(FTexts, FField.CaseInsensitive);
      for (std::size_t i = 0; i < n; ++i)
        if (FOut.Sides[i] != 0) FOut.Codes[i] = ranks[FOut.Codes[i]];
    }
    if (FField.Descending)
      for (std::size_t i = 0; i < n; ++i) {
        FOut.Codes[i] = ~FOut.Codes[i];
        FOut.Sides[i] ^= 1;
      }
  }

 private:
  TMTOrderFieldVd FField;
  rtl::TVarType FType;
  TSortFieldKindVd FKind;
  TSortFieldCodesVd& FOut;
  std::unordered_map<rtl::String, std::uint32_t> FDistinct;
  std::vector<rtl::String> FTexts;
  rtl::String FScratch;

  // A value the record keeps as a variant of its own, as Read takes one in place.
  bool ReadVariant(std::size_t I, const rtl::Variant& Value) {
    if (rtl::VarIsNull(Value)) {
      FOut.Sides[I] = 0;
      return true;
    }
    if (Value.VarType() != FType) return false;
    switch (FKind) {
      case sfkSigned:
        FOut.Codes[I] = SignedCode(FType == rtl::varBoolean    ? rtl::Int64{Value.AsBoolean() ? 1 : 0}
                                   : FType == rtl::varCurrency ? Value.AsCurrency().Raw()
                                                               : Value.AsInt64());
        return true;
      case sfkFloat:
        return PutFloat(I, Value.AsFloat());
      default:
        FScratch = Value.AsString();
        PutText(I);
        return true;
    }
  }
  bool PutFloat(std::size_t I, double Number) {
    if (std::isnan(Number)) return false;
    FOut.Codes[I] = FloatCode(Number);
    return true;
  }
  // The number of the text in FScratch among the distinct ones.
  void PutText(std::size_t I) {
    auto at = FDistinct.find(FScratch);
    if (at == FDistinct.end()) {
      at = FDistinct.emplace(FScratch, static_cast<std::uint32_t>(FTexts.size())).first;
      FTexts.push_back(at->first);
    }
    FOut.Codes[I] = at->second;
  }
};

// A record's place in the sort: the keys of its first two fields kept by it, so that most
// comparisons read nothing else, and its position before the sort.
struct TSortItemVd {
  std::uint64_t Codes[2];
  std::uint32_t Ord;
  std::uint8_t Sides[2];
};

// The items of Recs by Fields, or nothing when a field's values have no keys. The records
// are read once each, every field of the order at a time: at a million records scattered
// over the heap, reaching a record costs more than anything done with it.
bool MakeSortItems(const std::vector<TMemoryRecordVd*>& Recs, const std::vector<TMTOrderFieldVd>& Fields,
                   const TMTDataStructVd* Struct, std::vector<TSortFieldCodesVd>& Codes,
                   std::vector<TSortItemVd>& Items) {
  const std::size_t n = Recs.size();
  Codes.resize(Fields.size());
  std::vector<TSortFieldReaderVd> readers;
  readers.reserve(Fields.size());
  for (std::size_t f = 0; f < Fields.size(); ++f) {
    readers.emplace_back(Fields[f], Struct->DataFields(Fields[f].Field)->VarDataType(), n, Codes[f]);
    if (!readers.back().HasKeys()) return false;
  }
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(Recs[i + kAhead]);
    for (TSortFieldReaderVd& reader : readers)
      if (!reader.Read(i, Recs[i])) return false;
  }
  for (TSortFieldReaderVd& reader : readers) reader.Finish();
  Items.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    TSortItemVd& item = Items[i];
    for (std::size_t f = 0; f < 2; ++f) {
      item.Codes[f] = f < Codes.size() ? Codes[f].Codes[i] : 0;
      item.Sides[f] = f < Codes.size() ? Codes[f].Sides[i] : 0;
    }
    item.Ord = static_cast<std::uint32_t>(i);
  }
  return true;
}

// The three-way order of two items by their keys alone.
class TItemOrderVd {
 public:
  explicit TItemOrderVd(const std::vector<TSortFieldCodesVd>& Codes) : FCodes(Codes) {}
  int operator()(const TSortItemVd& A, const TSortItemVd& B) const {
    for (std::size_t f = 0; f < FCodes.size(); ++f) {
      const bool kept = f < 2;
      const std::uint8_t sideA = kept ? A.Sides[f] : FCodes[f].Sides[A.Ord];
      const std::uint8_t sideB = kept ? B.Sides[f] : FCodes[f].Sides[B.Ord];
      if (sideA != sideB) return sideA < sideB ? -1 : 1;
      const std::uint64_t a = kept ? A.Codes[f] : FCodes[f].Codes[A.Ord];
      const std::uint64_t b = kept ? B.Codes[f] : FCodes[f].Codes[B.Ord];
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  }

 private:
  const std::vector<TSortFieldCodesVd>& FCodes;
};

}  // namespace

TMTFieldsOrderVd::TMTFieldsOrderVd(const TMTDataStructVd* Struct, const rtl::String& FieldNames) {
  std::vector<TMTDataFieldVd*> fields;
  Struct->GetFieldList(&fields, FieldNames);
  for (TMTDataFieldVd* field : fields) FFields.push_back({field->Index(), false, false});
}

rtl::Integer TMTFieldsOrderVd::operator()(TMemoryRecordVd* Rec1, TMemoryRecordVd* Rec2, rtl::TObject*) const {
  for (const TMTOrderFieldVd& field : FFields) {
    const rtl::Variant a = Rec1->GetDataValue(field.Field, dvvValueVd);
    const rtl::Variant b = Rec2->GetDataValue(field.Field, dvvValueVd);
    rtl::Integer r = 0;
    if (field.CaseInsensitive && IsText(a.VarType()) && IsText(b.VarType())) {
      r = rtl::AnsiCompareText(a.AsString(), b.AsString());
    } else {
      const rtl::TVariantRelationship relation = CompareVariantsVd(a, b);
      r = relation == rtl::vrLessThan ? -1 : relation == rtl::vrGreaterThan ? 1 : 0;
    }
    if (r != 0) return field.Descending ? -r : r;
  }
  return 0;
}

void TRecordsListVd::SortByOrder(const TMTFieldsOrderVd& Order) {
  std::vector<TMemoryRecordVd*> recs(static_cast<std::size_t>(Count()));
  for (rtl::Integer i = 0; i < Count(); ++i) recs[static_cast<std::size_t>(i)] = Rec(i);
  std::vector<TSortFieldCodesVd> codes;
  std::vector<TSortItemVd> items;
  if (recs.size() >= 2 && DataStruct() != nullptr && MakeSortItems(recs, Order.Fields(), DataStruct(), codes, items)) {
    const TItemOrderVd order(codes);
    MTQuickSortVd(
        0, static_cast<std::ptrdiff_t>(items.size()) - 1,
        [&items](std::ptrdiff_t i) -> const TSortItemVd& { return items[static_cast<std::size_t>(i)]; }, order,
        [&items](std::ptrdiff_t i, std::ptrdiff_t j) {
          std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        });
    for (std::size_t i = 0; i < items.size(); ++i) SetRec(static_cast<rtl::Integer>(i), recs[items[i].Ord]);
  } else if (recs.size() >= 2) {
    QuickSort(0, Count() - 1, Order, nullptr);
  }
  AnnounceReordered();
}

void TRecordsListVd::AnnounceReordered() {
  Renumber(0);
  FReordered = true;
  rtl::ScopeExit reset([this] { FReordered = false; });
  NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

void TRecordsListVd::SortByFields(const rtl::String& FieldNames) {
  const TMTFieldsOrderVd order(DataStruct(), FieldNames);
  std::vector<TMemoryRecordVd*> recs(static_cast<std::size_t>(Count()));
  for (rtl::Integer i = 0; i < Count(); ++i) recs[static_cast<std::size_t>(i)] = Rec(i);
  std::vector<TSortFieldCodesVd> codes;
  std::vector<TSortItemVd> items;
  if (MakeSortItems(recs, order.Fields(), DataStruct(), codes, items)) {
    const TItemOrderVd itemOrder(codes);
    std::sort(items.begin(), items.end(), [&itemOrder](const TSortItemVd& A, const TSortItemVd& B) {
      const int r = itemOrder(A, B);
      return r != 0 ? r < 0 : A.Ord < B.Ord;
    });
    for (std::size_t i = 0; i < items.size(); ++i) SetRec(static_cast<rtl::Integer>(i), recs[items[i].Ord]);
  } else {
    // A field whose values have no keys: the variants are compared as they stand, ties
    // keeping their order.
    std::stable_sort(recs.begin(), recs.end(),
                     [&order](TMemoryRecordVd* A, TMemoryRecordVd* B) { return order(A, B, nullptr) < 0; });
    for (std::size_t i = 0; i < recs.size(); ++i) SetRec(static_cast<rtl::Integer>(i), recs[i]);
  }
  AnnounceReordered();
}

}  // namespace vd
