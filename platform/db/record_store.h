#pragma once
// The records of the in-memory dataset, kept lean: one allocation per record holds a small
// header, two state bits per column (Null, kept here, kept whole), the fixed-size values at
// the offsets the layout gives them (integers in their own width, floats, currency and
// dates in eight bytes, booleans in one) and after them the texts, each as its length and
// either one byte per character, when every character is below U+0100, or its UTF-16 code
// units.
//
// A fixed-size column also keeps one second kind in its own slot, the one callers commonly
// hand it: a Currency in a float column (its raw count, lossless), an Integer in the other
// integer columns (when its value fits their width), an Int64 that fits an Integer column,
// a Double in a date column. The state bits tell which kind the slot holds.
//
// A value of any other kind (a number given to a text column, Empty, a byte array,
// anything in a variant or blob column) is kept whole as a Variant in the record's side
// list, so every value reads back as the same kind and value it was stored as.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/fields.h"
#include "platform/rtl/variant.h"

namespace db {

// The header in front of each record's data. Id and Pos belong to the dataset: the
// record's identity and its position in record order.
struct TStoredRecord {
  std::uint64_t Id = 0;
  std::size_t Pos = 0;
  // The values kept whole, in column order; nullptr when there are none.
  std::vector<rtl::Variant>* Extra = nullptr;

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
};

struct TStoredRecordDeleter {
  void operator()(TStoredRecord* Record) const;
};
using TStoredRecordPtr = std::unique_ptr<TStoredRecord, TStoredRecordDeleter>;

// A stored value as it lies in its record, for readers that make no Variant of it: a text
// (one byte per character or UTF-16 code units, pointing into the record), an integer of
// any width, a float (Single or Double), an amount (the Currency's raw count in Integer), a
// date (the TDateTime in Float), a boolean (0 or 1 in Integer), Null, or a value kept whole,
// which only ReadColumn gives.
struct TPlainValue {
  enum TKind : std::uint8_t { pvNull, pvText, pvInteger, pvFloat, pvCurrency, pvDate, pvBoolean, pvOther };
  TKind Kind = pvNull;
  bool Wide = false;
  const std::uint8_t* Chars = nullptr;
  std::size_t Length = 0;
  rtl::Int64 Integer = 0;
  double Float = 0;
};

// Where each column of a structure lives in a record, made from the columns' field types.
class TRecordLayout {
 public:
  TRecordLayout() = default;
  explicit TRecordLayout(const std::vector<TFieldType>& Types);

  std::size_t Width() const { return FColumns.size(); }
  // Whether Column keeps its values as a column of Type would.
  bool Keeps(std::size_t Column, TFieldType Type) const;

  // A new record of Count values; columns past Count are Null.
  TStoredRecordPtr Make(const rtl::Variant* Values, std::size_t Count);
  // The record's values, one per column, in the first Width() places of Values; places
  // past them (a dataset's calculated values) are left as they are.
  void Read(const TStoredRecord& Record, std::vector<rtl::Variant>& Values) const;
  // The value of one column of the record.
  rtl::Variant ReadColumn(const TStoredRecord& Record, std::size_t Column) const;
  // The value of one column as it lies in the record; it reads nothing but the record, so
  // another thread may call it on a record no one changes or frees meanwhile.
  TPlainValue ReadPlain(const TStoredRecord& Record, std::size_t Column) const;
  // The bytes the record takes: its header, its data and its side list.
  std::size_t SizeOf(const TStoredRecord& Record) const;

 private:
  friend class TRecordFilter;

  // How a column keeps its values: one fixed-size kind each, texts, or whole variants.
  enum class TKind : std::uint8_t {
    ShortInt,
    Byte,
    Boolean,
    Smallint,
    Word,
    Integer,
    LongWord,
    Int64,
    Single,
    Double,
    Date,
    Currency,
    Text,
    Whole
  };
  // stSecond: the slot holds the column's second kind.
  enum TState : std::uint8_t { stNull = 0, stHere = 1, stWhole = 2, stSecond = 3 };
  struct TColumn {
    TKind Kind = TKind::Whole;
    // The kind of value the column keeps here, and the second kind its slot also holds.
    rtl::TVarType VarType = rtl::varEmpty;
    rtl::TVarType SecondType = rtl::varEmpty;
    std::uint8_t Size = 0;
    std::uint32_t Offset = 0;
  };
  // A text as stored: Length characters at Chars, one byte each or UTF-16 code units.
  struct TTextView {
    const std::uint8_t* Chars = nullptr;
    std::size_t Length = 0;
    bool Wide = false;
  };

  static TColumn ColumnOf(TFieldType Type);
  static TState StateOf(const std::uint8_t* Data, std::size_t Column) {
    return static_cast<TState>((Data[Column >> 2] >> ((Column & 3) * 2)) & 3);
  }
  // Where Value goes: here, in the slot as the second kind, or whole.
  static TState PlaceOf(const TColumn& Column, const rtl::Variant& Value);
  static void WriteFixed(const TColumn& Column, TState State, const rtl::Variant& Value, std::uint8_t* To);
  // Sets Value to the fixed-size value at From, held as State says.
  static void ReadFixed(const TColumn& Column, TState State, const std::uint8_t* From, rtl::Variant& Value);
  // The text of Column, which holds one here; Data is the record's data.
  TTextView TextOf(const std::uint8_t* Data, std::size_t Column) const;
  // The value Column keeps whole.
  static const rtl::Variant& WholeOf(const TStoredRecord& Record, std::size_t Column);

  std::vector<TColumn> FColumns;
  // State bytes and fixed values together: where the texts start.
  std::size_t FFixedEnd = 0;
  // The texts of the record being made, read once for their size and once more written.
  std::vector<rtl::String> FTexts;
};

}  // namespace db
