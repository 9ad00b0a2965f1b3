// Sorting the records by fields with a key made once per record. A comparison of two
// variants goes the platform's general way (kinds, Null, the collator on every text), which
// at a million records dwarfs the sort itself; here each record's values become one string
// of bytes whose order is the values' order, field after field, before the sort starts, and
// the sort compares bytes. A text's part is its collation key, made once per record: keys
// compare as the collator does, and unlike ranks of distinct texts they need no table of
// texts seen, which at a million texts that do not repeat costs more than the keys.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <sys/mman.h>

#include "components/tools/data/variant_helpers.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// How a sort field's values become bytes; sfkVariant: they do not, the variants are compared.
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

std::uint64_t SignedCode(rtl::Int64 Value) { return static_cast<std::uint64_t>(Value) ^ (std::uint64_t{1} << 63); }

// Negative numbers flipped whole, positive ones above them; both zeros are one value.
std::uint64_t FloatCode(double Value) {
  if (Value == 0) Value = 0;
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A field's part of a record's key starts with its side: in ascending order Null's 0 and
// nothing after it, a value's 1 and its bytes. Descending turns every byte of the part round,
// Null's side included, so Null sorts last. Numbers take eight bytes, high byte first; a
// text its collation key, which no other key starts with, so the parts of the fields after
// it line up whatever the text's length.
constexpr rtl::Byte kNullSide = 0;
constexpr rtl::Byte kValueSide = 1;

// Texts met again are common in a column with a few dozen values (a city, a doctor): their
// keys are copied from the text's last key rather than made anew. The memo holds the latest
// text of each slot only and stops being asked once few of the texts are met again, as in
// a column of names, where it would cost a comparison for nothing.
class TKeyMemoVd {
 public:
  // The bytes of Text's key in Keys, when Text is the one its slot last held.
  bool Find(std::u16string_view Text, std::size_t& Start, std::size_t& Length) {
    if (!FOn) return false;
    FHash = std::hash<std::u16string_view>()(Text);
    TSlot& slot = FSlots[FHash % kSlots];
    ++FAsked;
    if (slot.Hash == FHash && slot.Length != 0 && std::u16string_view(slot.Text) == Text) {
      ++FFound;
      Start = slot.Start;
      Length = slot.Length;
      return true;
    }
    if (FAsked == kTrial && FFound * 4 < FAsked) FOn = false;
    return false;
  }
  // Keeps where Text's key is, after a Find that failed.
  void Keep(std::u16string_view Text, std::size_t Start, std::size_t Length) {
    if (!FOn) return;
    TSlot& slot = FSlots[FHash % kSlots];
    slot.Hash = FHash;
    slot.Text.assign(Text);
    slot.Start = Start;
    slot.Length = Length;
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::size_t kTrial = 4096;
  struct TSlot {
    std::size_t Hash = 0;
    rtl::String Text;
    std::size_t Start = 0;
    std::size_t Length = 0;
  };
  std::vector<TSlot> FSlots = std::vector<TSlot>(kSlots);
  std::size_t FHash = 0;
  std::size_t FAsked = 0;
  std::size_t FFound = 0;
  bool FOn = true;
};

// A sort's block of keys or items, not cleared: every element is written before it is
// read. A block of megabytes asks for the system's large pages, where it gives them on
// request: the sort touches each page of it once, and each small page would cost a fault
// and, when the keys are read out of order, a miss in the address cache of its own.
template <class T>
class TSortBlockVd {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  TSortBlockVd() = default;
  explicit TSortBlockVd(std::size_t Count) {
    std::size_t bytes = std::max<std::size_t>(Count, 1) * sizeof(T);
    std::size_t align = alignof(std::max_align_t);
    if (bytes >= 2 * kLargePage) {
      align = kLargePage;
      bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    }
    void* block = std::aligned_alloc(align, (bytes + align - 1) / align * align);
    if (block == nullptr) throw std::bad_alloc();
    if (align == kLargePage) (void)madvise(block, bytes, MADV_HUGEPAGE);
    FData.reset(static_cast<T*>(block));
  }
  [[nodiscard]] T* get() const { return FData.get(); }

 private:
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;
  struct TFree {
    void operator()(T* Block) const { std::free(Block); }
  };
  std::unique_ptr<T, TFree> FData;
};

// The records' keys end to end, grown without clearing: the key maker writes every byte it
// keeps, and a million keys' worth of bytes cleared first would cost a pass of its own.
class TKeyBytesVd {
 public:
  [[nodiscard]] std::size_t size() const { return FSize; }
  [[nodiscard]] rtl::Byte* data() const { return FData.get(); }
  // Where Count more bytes go at the end; Commit keeps those written.
  rtl::Byte* Room(std::size_t Count) {
    if (FSize + Count > FCapacity) Grow(FSize + Count);
    return FData.get() + FSize;
  }
  void Commit(std::size_t Count) { FSize += Count; }
  void Reserve(std::size_t Count) {
    if (Count > FCapacity) Grow(Count);
  }
  void Clear() { FSize = 0; }

 private:
  TSortBlockVd<rtl::Byte> FData;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;

  void Grow(std::size_t Need) {
    const std::size_t capacity = std::max({Need, FCapacity * 2, std::size_t{4096}});
    TSortBlockVd<rtl::Byte> data(capacity);
    if (FSize != 0) std::memcpy(data.get(), FData.get(), FSize);
    FData = std::move(data);
    FCapacity = capacity;
  }
};

// One order field's parts of the records' keys, appended to the keys as the records are read.
//
// A field whose texts are all ASCII takes keys made from its characters' ranks, without the
// collator (rtl::TAsciiCollationKeys), which order as the collator's do among themselves but
// not beside them: the first text that is not ASCII after such keys asks for the keys to be
// made again with the collator's (Restart), and a field whose first texts are not ASCII
// takes the collator's from the start.
class TSortFieldWriterVd {
 public:
  TSortFieldWriterVd(const TMTOrderFieldVd& AField, rtl::TVarType AType, bool ATakesAscii)
      : FField(AField), FType(AType), FKind(SortFieldKind(AType)) {
    if (FKind == sfkText && ATakesAscii) FAscii = rtl::TAsciiCollationKeys::Current(!FField.CaseInsensitive);
  }
  [[nodiscard]] bool HasKeys() const { return FKind != sfkVariant; }
  // Whether a Write failed for a text that is not ASCII after ASCII keys were made.
  [[nodiscard]] bool Restart() const { return FRestart; }

  // False when the value is not of the field's own kind (an unassigned value, a NaN),
  // whose order only the variant comparison knows. The value is read in place.
  bool Write(const TMemoryRecordVd* Rec, TKeyBytesVd& Keys) {
    const std::size_t start = Keys.size();
    const TMTValueViewVd value = Rec->ReadDataValue(FField.Field, dvvValueVd);
    bool written = false;
    if (const rtl::Variant* whole = value.Whole())
      written = WriteVariant(*whole, Keys);
    else if (value.IsNull())
      written = WriteNull(Keys);
    else if (value.VarType() == FType) {
      switch (FKind) {
        case sfkSigned:
          written = WriteCode(SignedCode(value.AsInt64()), Keys);
          break;
        case sfkFloat:
          written = WriteFloat(value.AsFloat(), Keys);
          break;
        default: {
          const TMTTextViewVd text = value.Text();
          bool ascii = false;
          if (FAscii.Usable()) {
            if (text.Form() != TMTTextViewVd::tfWide) {
              ascii = WriteAscii(text.Bytes(), Keys, written);
            } else if (Narrow(text, FNarrow)) {
              ascii = WriteAscii(FNarrow, Keys, written);
            } else {
              ascii = WriteAscii(std::string_view(), Keys, written);
            }
          }
          if (!ascii) {
            if (FRestart) return false;
            text.CopyTo(FScratch);
            written = WriteText(Keys);
          }
        }
      }
    }
    if (written && FField.Descending) TurnRound(Keys.data() + start, Keys.size() - start);
    return written;
  }

 private:
  TMTOrderFieldVd FField;
  rtl::TVarType FType;
  TSortFieldKindVd FKind;
  rtl::String FScratch;
  TKeyMemoVd FMemo;
  rtl::TAsciiCollationKeys FAscii;
  std::string FNarrow;
  bool FAsciiMade = false;
  bool FRestart = false;

  // Text's code units as bytes into Out, when each is ASCII.
  template <class TText>
  static bool Narrow(const TText& Text, std::string& Out) {
    Out.resize(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] >= 0x80) return false;
      Out[i] = static_cast<char>(Text[i]);
    }
    return true;
  }
  // Writes Text's ASCII key, telling whether it did; Text is empty with a null data()
  // where it is known not to be ASCII. A text that is not ASCII turns the ASCII keys off
  // for the rest of the field when none were made, or asks for a restart.
  bool WriteAscii(std::string_view Text, TKeyBytesVd& Keys, bool& Written) {
    std::size_t length = 0;
    if (Text.data() != nullptr) {
      rtl::Byte* out = Keys.Room(1 + rtl::TAsciiCollationKeys::Room(Text.size()));
      length = FAscii.Key(Text, out + 1);
      if (length != 0) {
        out[0] = kValueSide;
        Keys.Commit(1 + length);
        FAsciiMade = true;
        Written = true;
        return true;
      }
    }
    if (FAsciiMade)
      FRestart = true;
    else
      FAscii = rtl::TAsciiCollationKeys();
    return false;
  }

  // A value the record keeps as a variant of its own, as Write takes one in place.
  bool WriteVariant(const rtl::Variant& Value, TKeyBytesVd& Keys) {
    if (rtl::VarIsNull(Value)) return WriteNull(Keys);
    if (Value.VarType() != FType) return false;
    switch (FKind) {
      case sfkSigned:
        return WriteCode(SignedCode(FType == rtl::varBoolean    ? rtl::Int64{Value.AsBoolean() ? 1 : 0}
                                    : FType == rtl::varCurrency ? Value.AsCurrency().Raw()
                                                                : Value.AsInt64()),
                         Keys);
      case sfkFloat:
        return WriteFloat(Value.AsFloat(), Keys);
      default: {
        FScratch = Value.AsString();
        bool written = false;
        if (FAscii.Usable() &&
            WriteAscii(Narrow(FScratch, FNarrow) ? std::string_view(FNarrow) : std::string_view(), Keys, written))
          return written;
        return !FRestart && WriteText(Keys);
      }
    }
  }
  static void TurnRound(rtl::Byte* Bytes, std::size_t Count) {
    for (std::size_t i = 0; i < Count; ++i) Bytes[i] = static_cast<rtl::Byte>(~Bytes[i]);
  }
  static bool WriteNull(TKeyBytesVd& Keys) {
    *Keys.Room(1) = kNullSide;
    Keys.Commit(1);
    return true;
  }
  static bool WriteCode(std::uint64_t Code, TKeyBytesVd& Keys) {
    rtl::Byte* out = Keys.Room(9);
    out[0] = kValueSide;
    if constexpr (std::endian::native == std::endian::little) Code = __builtin_bswap64(Code);
    std::memcpy(out + 1, &Code, 8);
    Keys.Commit(9);
    return true;
  }
  static bool WriteFloat(double Number, TKeyBytesVd& Keys) {
    return !std::isnan(Number) && WriteCode(FloatCode(Number), Keys);
  }
  bool WriteText(TKeyBytesVd& Keys) {
    *Keys.Room(1) = kValueSide;
    Keys.Commit(1);
    const std::size_t at = Keys.size();
    std::size_t start = 0;
    std::size_t length = 0;
    if (FMemo.Find(FScratch, start, length)) {
      rtl::Byte* out = Keys.Room(length);
      std::memcpy(out, Keys.data() + start, length);
      // The earlier key is turned round already where the field descends, and Write turns
      // this one round with the rest of the part.
      if (FField.Descending) TurnRound(out, length);
      Keys.Commit(length);
      return true;
    }
    const bool caseSensitive = !FField.CaseInsensitive;
    std::size_t room = FScratch.size() * 4 + 16;
    length = rtl::CollationKey(caseSensitive, FScratch.data(), FScratch.size(), Keys.Room(room), room);
    if (length > room) {
      room = length;
      length = rtl::CollationKey(caseSensitive, FScratch.data(), FScratch.size(), Keys.Room(room), room);
    }
    Keys.Commit(length);
    FMemo.Keep(FScratch, at, length);
    return true;
  }
};

// A record's place in the sort: where its key is, the eight bytes of it the sort looks at
// now (high byte first, zeros past its end), and its position before the sort.
struct TSortItemVd {
  std::uint64_t Window;
  std::uint64_t Start;
  std::uint32_t Length;
  std::uint32_t Ord;
};

// The keys of Recs by Fields, end to end, and an item for each record, or nothing when a
// field's values have no keys. The records are read once each, every field of the order at
// a time: at a million records scattered over the heap, reaching a record costs more than
// anything done with it.
bool MakeSortKeys(const std::vector<TMemoryRecordVd*>& Recs, const std::vector<TMTOrderFieldVd>& Fields,
                  const TMTDataStructVd* Struct, TKeyBytesVd& Keys, TSortItemVd* Items) {
  const std::size_t n = Recs.size();
  // Which fields' texts take ASCII keys: all of them at first, those that met a text not
  // ASCII after their ASCII keys no more when the keys are made again.
  std::vector<bool> takesAscii(Fields.size(), true);
  for (;;) {
    std::vector<TSortFieldWriterVd> writers;
    writers.reserve(Fields.size());
    for (std::size_t f = 0; f < Fields.size(); ++f) {
      const TMTOrderFieldVd& field = Fields[f];
      writers.emplace_back(field, Struct->DataFields(field.Field)->VarDataType(), takesAscii[f]);
      if (!writers.back().HasKeys()) return false;
    }
    Keys.Clear();
    Keys.Reserve(n * (Fields.size() * 24 + 1));
    constexpr std::size_t kAhead = 8;
    bool again = false;
    for (std::size_t i = 0; i < n && !again; ++i) {
      if (i + kAhead < n) __builtin_prefetch(Recs[i + kAhead]);
      const std::size_t start = Keys.size();
      for (std::size_t f = 0; f < writers.size() && !again; ++f) {
        if (writers[f].Write(Recs[i], Keys)) continue;
        if (!writers[f].Restart()) return false;
        takesAscii[f] = false;
        again = true;
      }
      Items[i] = {0, start, static_cast<std::uint32_t>(Keys.size() - start), static_cast<std::uint32_t>(i)};
    }
    if (!again) return true;
  }
}

// How far ahead of the item being read its key is asked for from memory.
constexpr std::size_t kKeysAhead = 16;

// The order of records' keys: byte by byte, a key that is the start of another first.
class TRecordKeyOrderVd {
 public:
  explicit TRecordKeyOrderVd(const TKeyBytesVd& Keys) : FKeys(Keys.data()) {}
  // Three-way, from byte From on, which both keys have in common before it.
  [[nodiscard]] int operator()(const TSortItemVd& A, const TSortItemVd& B, std::size_t From = 0) const {
    const std::size_t a = A.Length > From ? A.Length - From : 0;
    const std::size_t b = B.Length > From ? B.Length - From : 0;
    const int r = std::memcmp(FKeys + A.Start + From, FKeys + B.Start + From, std::min(a, b));
    if (r != 0) return r < 0 ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
  }
  void Prefetch(const TSortItemVd& Item, std::size_t From) const { __builtin_prefetch(FKeys + Item.Start + From); }
  // How many bytes all the keys of Items have in common, From at least.
  [[nodiscard]] std::size_t Common(const TSortItemVd* Items, std::size_t Count, std::size_t From) const {
    std::size_t common = Items[0].Length;
    const rtl::Byte* first = FKeys + Items[0].Start;
    for (std::size_t i = 1; i < Count && common > From; ++i) {
      if (i + kKeysAhead < Count) Prefetch(Items[i + kKeysAhead], From);
      const rtl::Byte* key = FKeys + Items[i].Start;
      const std::size_t n = std::min<std::size_t>(common, Items[i].Length);
      std::size_t at = From;
      while (at < n && key[at] == first[at]) ++at;
      common = at;
    }
    return std::max(common, From);
  }
  // Eight bytes of the key from byte From on, high byte first, zeros past its end.
  [[nodiscard]] std::uint64_t Window(const TSortItemVd& Item, std::size_t From) const {
    const rtl::Byte* key = FKeys + Item.Start + From;
    if (Item.Length >= From + 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, key, 8);
      return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    std::uint64_t word = 0;
    for (std::size_t b = From; b < Item.Length; ++b) word |= std::uint64_t{key[b - From]} << (56 - 8 * (b - From));
    return word;
  }

 private:
  const rtl::Byte* FKeys;
};

// Sorts Items by comparing their keys from byte From on, each pair as it comes; ties go by
// the items' positions before the sort. Tells whether two keys were equal.
bool SortByComparing(TSortItemVd* Items, std::size_t Count, const TRecordKeyOrderVd& Order, std::size_t From) {
  bool equal = false;
  std::sort(Items, Items + Count, [&](const TSortItemVd& A, const TSortItemVd& B) {
    const int r = Order(A, B, From);
    if (r == 0 && A.Ord != B.Ord) equal = true;
    return r != 0 ? r < 0 : A.Ord < B.Ord;
  });
  return equal;
}

// Puts the eight bytes from From on in every item's window; false when they are all alike
// and no key ends inside them.
bool LoadWindows(TSortItemVd* Items, std::size_t Count, const TRecordKeyOrderVd& Order, std::size_t From) {
  bool differ = false;
  for (std::size_t i = 0; i < Count; ++i) {
    // Past the first step the items are in another order than their keys: the keys ahead
    // are asked for while this one is read, so their waits overlap.
    if (i + kKeysAhead < Count) Order.Prefetch(Items[i + kKeysAhead], From);
    Items[i].Window = Order.Window(Items[i], From);
    differ = differ || Items[i].Window != Items[0].Window || Items[i].Length <= From + 8;
  }
  return differ;
}

// Sorts Items by their windows, ties keeping their order, a byte of the window a pass from
// the lowest; a byte that is the same in every window is passed over. Scratch holds as
// many items. Used where the items are many, where it reads each of them a few times in
// order while a comparison sort would read them twenty times over.
void SortByWindows(TSortItemVd* Items, TSortItemVd* Scratch, std::size_t Count) {
  std::vector<std::size_t> counts(8 * 256, 0);
  for (std::size_t i = 0; i < Count; ++i)
    for (std::size_t b = 0; b < 8; ++b) ++counts[b * 256 + ((Items[i].Window >> (8 * b)) & 0xFF)];
  TSortItemVd* from = Items;
  TSortItemVd* to = Scratch;
  for (std::size_t b = 0; b < 8; ++b) {
    std::size_t* count = counts.data() + b * 256;
    if (count[(Items[0].Window >> (8 * b)) & 0xFF] == Count) continue;
    std::size_t at = 0;
    for (std::size_t d = 0; d < 256; ++d) {
      const std::size_t n = count[d];
      count[d] = at;
      at += n;
    }
    for (std::size_t i = 0; i < Count; ++i) to[count[(from[i].Window >> (8 * b)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != Items) std::copy(from, from + Count, Items);
}

// Sorts Items whose keys have their first From bytes in common, by the keys, then by their
// position before the sort, as they come in that position's order. The items are sorted by
// eight bytes of the key held in the item, and each run that ties on them again by the
// next eight: the keys are read once per item and step, not once per comparison, which at
// a million keys scattered over a block would wait on memory at every step of a comparison
// sort. Scratch holds as many items. Tells whether two keys were equal.
bool SortItems(TSortItemVd* Items, TSortItemVd* Scratch, std::size_t Count, const TRecordKeyOrderVd& Order,
               std::size_t From) {
  constexpr std::size_t kFew = 16;
  constexpr std::size_t kMany = 512;
  if (Count < 2) return false;
  if (Count <= kFew) return SortByComparing(Items, Count, Order, From);
  if (!LoadWindows(Items, Count, Order, From)) {
    // Every window alike: the keys may share far more, as the records of one text among
    // a few dozen do. The bytes they all share are stepped over at once, not eight a pass.
    From = Order.Common(Items, Count, From);
    LoadWindows(Items, Count, Order, From);
  }
  if (Count >= kMany)
    SortByWindows(Items, Scratch, Count);
  else
    std::sort(Items, Items + Count, [](const TSortItemVd& A, const TSortItemVd& B) {
      return A.Window != B.Window ? A.Window < B.Window : A.Ord < B.Ord;
    });
  bool equal = false;
  for (std::size_t run = 0; run < Count;) {
    std::size_t end = run + 1;
    while (end < Count && Items[end].Window == Items[run].Window) ++end;
    if (end - run > 1) {
      // A key that ends inside the window ties on it with keys it is the start of: the run
      // is settled by comparing them whole.
      bool ended = false;
      for (std::size_t i = run; i < end && !ended; ++i) ended = Items[i].Length <= From + 8;
      equal = (ended ? SortByComparing(Items + run, end - run, Order, From)
                     : SortItems(Items + run, Scratch + run, end - run, Order, From + 8)) ||
              equal;
    }
    run = end;
  }
  return equal;
}

// Sorts the items of all the records, keys made.
bool SortAllItems(TSortItemVd* Items, std::size_t Count, const TRecordKeyOrderVd& Order) {
  const TSortBlockVd<TSortItemVd> scratch(Count);
  return SortItems(Items, scratch.get(), Count, Order, 0);
}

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
  const std::size_t n = static_cast<std::size_t>(Count());
  std::vector<TMemoryRecordVd*> recs(n);
  for (rtl::Integer i = 0; i < Count(); ++i) recs[static_cast<std::size_t>(i)] = Rec(i);
  TKeyBytesVd keys;
  const TSortBlockVd<TSortItemVd> block(n);
  TSortItemVd* items = block.get();
  if (n >= 2 && DataStruct() != nullptr && MakeSortKeys(recs, Order.Fields(), DataStruct(), keys, items)) {
    const TRecordKeyOrderVd order(keys);
    if (SortAllItems(items, n, order)) {
      // Records with equal keys end where the list's own quick sort puts them, as when
      // the order is called for every pair; without them every sort gives one order.
      std::sort(items, items + n, [](const TSortItemVd& A, const TSortItemVd& B) { return A.Ord < B.Ord; });
      MTQuickSortVd(
          0, static_cast<std::ptrdiff_t>(n) - 1, [items](std::ptrdiff_t i) -> const TSortItemVd& { return items[i]; },
          order, [items](std::ptrdiff_t i, std::ptrdiff_t j) { std::swap(items[i], items[j]); });
    }
    for (std::size_t i = 0; i < n; ++i) SetRec(static_cast<rtl::Integer>(i), recs[items[i].Ord]);
  } else if (n >= 2) {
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
  TKeyBytesVd keys;
  const TSortBlockVd<TSortItemVd> block(recs.size());
  TSortItemVd* items = block.get();
  if (MakeSortKeys(recs, order.Fields(), DataStruct(), keys, items)) {
    SortAllItems(items, recs.size(), TRecordKeyOrderVd(keys));
    for (std::size_t i = 0; i < recs.size(); ++i) SetRec(static_cast<rtl::Integer>(i), recs[items[i].Ord]);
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
