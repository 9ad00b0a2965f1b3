// TRecordLayout: records in one allocation each, values at fixed offsets, texts packed.

#include "platform/db/record_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace db {

namespace {

// How a field type's values are kept: the kind a field of that type writes into its
// record, in as many bytes as that kind needs.
struct TColumnKind {
  bool Fixed;
  bool Text;
  rtl::TVarType VarType;
  std::uint8_t Size;
};

TColumnKind ColumnKindOf(TFieldType Type) {
  switch (Type) {
    case ftShortint:
      return {true, false, rtl::varShortInt, 1};
    case ftByte:
      return {true, false, rtl::varByte, 1};
    case ftSmallint:
      return {true, false, rtl::varSmallint, 2};
    case ftWord:
      return {true, false, rtl::varWord, 2};
    case ftInteger:
    case ftAutoInc:
      return {true, false, rtl::varInteger, 4};
    case ftLongWord:
      return {true, false, rtl::varLongWord, 4};
    case ftLargeint:
      return {true, false, rtl::varInt64, 8};
    case ftBoolean:
      return {true, false, rtl::varBoolean, 1};
    case ftFloat:
    case ftCurrency:
    case ftExtended:
      return {true, false, rtl::varDouble, 8};
    case ftSingle:
      return {true, false, rtl::varSingle, 4};
    case ftBCD:
    case ftFMTBcd:
      return {true, false, rtl::varCurrency, 8};
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return {true, false, rtl::varDate, 8};
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
      return {false, true, rtl::varUString, 0};
    default:
      return {false, false, rtl::varEmpty, 0};
  }
}

// A text's head: its length shifted left once, the low bit set for UTF-16 code units,
// in seven-bit groups, low group first.
std::size_t HeadSize(std::uint64_t Head) {
  std::size_t size = 1;
  while (Head >= 0x80) {
    Head >>= 7;
    ++size;
  }
  return size;
}

std::uint8_t* WriteHead(std::uint64_t Head, std::uint8_t* To) {
  while (Head >= 0x80) {
    *To++ = static_cast<std::uint8_t>(Head | 0x80);
    Head >>= 7;
  }
  *To++ = static_cast<std::uint8_t>(Head);
  return To;
}

const std::uint8_t* ReadHead(const std::uint8_t* From, std::uint64_t& Head) {
  Head = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = *From++;
    Head |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return From;
  }
}

// Reads a value stored at any alignment.
template <class T>
T Load(const std::uint8_t* From) {
  T value;
  std::memcpy(&value, From, sizeof value);
  return value;
}

template <class T>
void Store(std::uint8_t* To, T Value) {
  std::memcpy(To, &Value, sizeof Value);
}

// Makes Slot a new variant from Value in place. Reading a record sets every value of a
// buffer, over and over while scrolling and searching: building in place skips the
// temporary and the moving assignment a plain assignment costs. Nothing here throws once
// the old value is gone (the text was made before).
template <class T>
void Renew(rtl::Variant& Slot, T&& Value) {
  std::destroy_at(&Slot);
  ::new (static_cast<void*>(&Slot)) rtl::Variant(std::forward<T>(Value));
}

bool IsNarrow(const rtl::String& Text) {
  char16_t any = 0;
  for (char16_t c : Text) any |= c;
  return any < 0x100;
}

}  // namespace

void TStoredRecordDeleter::operator()(TStoredRecord* Record) const {
  delete Record->Extra;
  Record->~TStoredRecord();
  ::operator delete(Record);
}

TRecordLayout::TRecordLayout(const std::vector<TFieldType>& Types) {
  FColumns.resize(Types.size());
  FStateBytes = (Types.size() * 2 + 7) / 8;
  std::size_t offset = FStateBytes;
  for (std::size_t i = 0; i < Types.size(); ++i) {
    const TColumnKind kind = ColumnKindOf(Types[i]);
    TColumn& column = FColumns[i];
    column.Slot = kind.Fixed ? TSlot::Fixed : kind.Text ? TSlot::Text : TSlot::Whole;
    column.VarType = kind.VarType;
    column.Size = kind.Size;
    column.Offset = static_cast<std::uint32_t>(offset);
    offset += kind.Size;
  }
  FFixedEnd = offset;
}

bool TRecordLayout::SameAs(const TRecordLayout& Other) const {
  return std::equal(FColumns.begin(), FColumns.end(), Other.FColumns.begin(), Other.FColumns.end(),
                    [](const TColumn& a, const TColumn& b) { return a.Slot == b.Slot && a.VarType == b.VarType; });
}

bool TRecordLayout::Fits(const TColumn& Column, const rtl::Variant& Value) {
  // A variant of an integer kind is always inside that kind's range, so its own width
  // holds it.
  return Column.Slot != TSlot::Whole && Value.VarType() == Column.VarType;
}

void TRecordLayout::WriteFixed(const TColumn& Column, const rtl::Variant& Value, std::uint8_t* To) {
  switch (Column.VarType) {
    case rtl::varBoolean:
      *To = Value.AsBoolean() ? 1 : 0;
      return;
    case rtl::varDouble:
      Store(To, Value.AsFloat());
      return;
    case rtl::varDate:
      Store(To, Value.AsDateTime());
      return;
    case rtl::varSingle:
      Store(To, static_cast<float>(Value.AsFloat()));
      return;
    case rtl::varCurrency:
      Store(To, Value.AsCurrency().Raw());
      return;
    default: {
      // Integers in their own kind's width.
      const rtl::Int64 value = Value.AsInt64();
      switch (Column.Size) {
        case 1:
          Store(To, static_cast<std::int8_t>(value));
          return;
        case 2:
          Store(To, static_cast<std::int16_t>(value));
          return;
        case 4:
          Store(To, static_cast<std::int32_t>(value));
          return;
        default:
          Store(To, value);
          return;
      }
    }
  }
}

TStoredRecordPtr TRecordLayout::Make(const rtl::Variant* Values, std::size_t Count) {
  const std::size_t width = FColumns.size();
  Count = std::min(Count, width);
  // First the size: the texts are read out once here and written from FTexts below.
  std::size_t size = sizeof(TStoredRecord) + FFixedEnd;
  std::size_t whole = 0;
  FTexts.clear();
  for (std::size_t i = 0; i < Count; ++i) {
    const rtl::Variant& value = Values[i];
    if (value.VarType() == rtl::varNull) continue;
    const TColumn& column = FColumns[i];
    if (!Fits(column, value)) {
      ++whole;
      continue;
    }
    if (column.Slot != TSlot::Text) continue;
    FTexts.push_back(value.AsString());
    const rtl::String& text = FTexts.back();
    const bool narrow = IsNarrow(text);
    size += HeadSize((std::uint64_t{text.size()} << 1) | (narrow ? 0 : 1)) + text.size() * (narrow ? 1 : 2);
  }

  TStoredRecordPtr record(new (::operator new(size)) TStoredRecord);
  std::uint8_t* data = record->Data();
  std::memset(data, 0, FFixedEnd);
  if (whole > 0) {
    record->Extra = new std::vector<rtl::Variant>;
    record->Extra->reserve(whole);
  }
  std::uint8_t* text = data + FFixedEnd;
  std::size_t nextText = 0;
  for (std::size_t i = 0; i < Count; ++i) {
    const rtl::Variant& value = Values[i];
    if (value.VarType() == rtl::varNull) continue;
    const TColumn& column = FColumns[i];
    TState state = stHere;
    if (!Fits(column, value)) {
      state = stWhole;
      record->Extra->push_back(value);
    } else if (column.Slot == TSlot::Fixed) {
      WriteFixed(column, value, data + column.Offset);
    } else {
      const rtl::String& chars = FTexts[nextText++];
      const bool narrow = IsNarrow(chars);
      text = WriteHead((std::uint64_t{chars.size()} << 1) | (narrow ? 0 : 1), text);
      if (narrow) {
        for (char16_t c : chars) *text++ = static_cast<std::uint8_t>(c);
      } else {
        std::memcpy(text, chars.data(), chars.size() * 2);
        text += chars.size() * 2;
      }
    }
    data[i >> 2] = static_cast<std::uint8_t>(data[i >> 2] | (state << ((i & 3) * 2)));
  }
  return record;
}

void TRecordLayout::Read(const TStoredRecord& Record, std::vector<rtl::Variant>& Values) const {
  const std::size_t width = FColumns.size();
  Values.resize(width);
  const std::uint8_t* data = Record.Data();
  const std::uint8_t* text = data + FFixedEnd;
  std::size_t nextWhole = 0;
  for (std::size_t i = 0; i < width; ++i) {
    rtl::Variant& value = Values[i];
    const TState state = StateOf(data, i);
    if (state == stNull) {
      if (value.VarType() != rtl::varNull) Renew(value, rtl::Variant::Null());
      continue;
    }
    if (state == stWhole) {
      value = (*Record.Extra)[nextWhole++];
      continue;
    }
    const TColumn& column = FColumns[i];
    const std::uint8_t* from = data + column.Offset;
    switch (column.VarType) {
      case rtl::varShortInt:
        Renew(value, static_cast<signed char>(*from));
        break;
      case rtl::varByte:
        Renew(value, static_cast<unsigned char>(*from));
        break;
      case rtl::varBoolean:
        Renew(value, *from != 0);
        break;
      case rtl::varSmallint:
        Renew(value, Load<short>(from));
        break;
      case rtl::varWord:
        Renew(value, Load<unsigned short>(from));
        break;
      case rtl::varInteger:
        Renew(value, Load<int>(from));
        break;
      case rtl::varLongWord:
        Renew(value, Load<unsigned int>(from));
        break;
      case rtl::varInt64:
        Renew(value, Load<long long>(from));
        break;
      case rtl::varSingle:
        Renew(value, Load<float>(from));
        break;
      case rtl::varDouble:
        Renew(value, Load<double>(from));
        break;
      case rtl::varDate:
        Renew(value, rtl::Variant::FromDate(Load<double>(from)));
        break;
      case rtl::varCurrency:
        Renew(value, rtl::Currency::FromRaw(Load<rtl::Int64>(from)));
        break;
      default: {
        std::uint64_t head = 0;
        text = ReadHead(text, head);
        const auto length = static_cast<std::size_t>(head >> 1);
        rtl::String chars;
        if ((head & 1) == 0) {
          chars.assign(text, text + length);
          text += length;
        } else {
          chars.resize(length);
          std::memcpy(chars.data(), text, length * 2);
          text += length * 2;
        }
        Renew(value, std::move(chars));
        break;
      }
    }
  }
}

}  // namespace db
