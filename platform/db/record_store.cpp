// TRecordLayout: records in one allocation each, values at fixed offsets, texts packed.

#include "platform/db/record_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace db {

// The kind a field of each type writes into its record, kept in as many bytes as that
// kind needs.
TRecordLayout::TColumn TRecordLayout::ColumnOf(TFieldType Type) {
  switch (Type) {
    case ftShortint:
      return {TKind::ShortInt, rtl::varShortInt, rtl::varInteger, 1, 0};
    case ftByte:
      return {TKind::Byte, rtl::varByte, rtl::varInteger, 1, 0};
    case ftSmallint:
      return {TKind::Smallint, rtl::varSmallint, rtl::varInteger, 2, 0};
    case ftWord:
      return {TKind::Word, rtl::varWord, rtl::varInteger, 2, 0};
    case ftInteger:
    case ftAutoInc:
      return {TKind::Integer, rtl::varInteger, rtl::varInt64, 4, 0};
    case ftLongWord:
      return {TKind::LongWord, rtl::varLongWord, rtl::varInteger, 4, 0};
    case ftLargeint:
      return {TKind::Int64, rtl::varInt64, rtl::varInteger, 8, 0};
    case ftBoolean:
      return {TKind::Boolean, rtl::varBoolean, rtl::varEmpty, 1, 0};
    case ftFloat:
    case ftCurrency:
    case ftExtended:
      return {TKind::Double, rtl::varDouble, rtl::varCurrency, 8, 0};
    case ftSingle:
      return {TKind::Single, rtl::varSingle, rtl::varEmpty, 4, 0};
    case ftBCD:
    case ftFMTBcd:
      return {TKind::Currency, rtl::varCurrency, rtl::varEmpty, 8, 0};
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return {TKind::Date, rtl::varDate, rtl::varDouble, 8, 0};
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
      return {TKind::Text, rtl::varUString, rtl::varEmpty, 0, 0};
    default:
      return {TKind::Whole, rtl::varEmpty, rtl::varEmpty, 0, 0};
  }
}

namespace {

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

// Whether a variant of this kind owns storage of its own. The simple kinds (numbers,
// dates, booleans, Null, Empty) are held in the variant itself.
bool OwnsStorage(rtl::TVarType Type) {
  return Type > rtl::varUInt64 || (Type > rtl::varBoolean && Type < rtl::varShortInt) ||
         (Type > rtl::varDate && Type < rtl::varBoolean);
}

// Makes Slot a new variant from Value in place. Reading a record sets every value of a
// buffer, over and over while scrolling and searching: building in place skips the
// temporary and the moving assignment a plain assignment costs, and a simple value being
// replaced owns nothing to release, so it is built over. Nothing here throws once the old
// value is gone (the text was made before).
template <class T>
void Renew(rtl::Variant& Slot, T&& Value) {
  if (OwnsStorage(Slot.VarType())) std::destroy_at(&Slot);
  ::new (static_cast<void*>(&Slot)) rtl::Variant(std::forward<T>(Value));
}

// UTF-16 code units are stored at even addresses (the records' data starts at one), so
// they are read as they are.
static_assert(sizeof(TStoredRecord) % alignof(char16_t) == 0);
bool IsOdd(const std::uint8_t* At) { return (reinterpret_cast<std::uintptr_t>(At) & 1) != 0; }

// A text as stored: one byte per character, or UTF-16 code units.
rtl::String MakeText(const std::uint8_t* From, std::size_t Length, bool Wide) {
  if (!Wide) return rtl::String(From, From + Length);
  return rtl::String(reinterpret_cast<const char16_t*>(From), Length);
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
  // Two state bits per column come first.
  std::size_t offset = (Types.size() * 2 + 7) / 8;
  for (std::size_t i = 0; i < Types.size(); ++i) {
    TColumn& column = FColumns[i];
    column = ColumnOf(Types[i]);
    column.Offset = static_cast<std::uint32_t>(offset);
    offset += column.Size;
  }
  FFixedEnd = offset;
}

bool TRecordLayout::Keeps(std::size_t Column, TFieldType Type) const {
  return Column < FColumns.size() && FColumns[Column].Kind == ColumnOf(Type).Kind;
}

TRecordLayout::TState TRecordLayout::PlaceOf(const TColumn& Column, const rtl::Variant& Value) {
  if (Column.Kind == TKind::Whole) return stWhole;
  const rtl::TVarType type = Value.VarType();
  // A variant of an integer kind is always inside that kind's range, so its own width
  // holds it.
  if (type == Column.VarType) return stHere;
  if (type != Column.SecondType || type == rtl::varEmpty) return stWhole;
  if (type != rtl::varInteger && type != rtl::varInt64) return stSecond;
  // An integer of the second kind goes in the slot only when the slot's width holds it.
  const rtl::Int64 value = Value.AsInt64();
  rtl::Int64 low = std::numeric_limits<rtl::Int64>::min();
  rtl::Int64 high = std::numeric_limits<rtl::Int64>::max();
  switch (Column.Kind) {
    case TKind::ShortInt:
      low = std::numeric_limits<std::int8_t>::min();
      high = std::numeric_limits<std::int8_t>::max();
      break;
    case TKind::Byte:
      low = 0;
      high = std::numeric_limits<std::uint8_t>::max();
      break;
    case TKind::Smallint:
      low = std::numeric_limits<std::int16_t>::min();
      high = std::numeric_limits<std::int16_t>::max();
      break;
    case TKind::Word:
      low = 0;
      high = std::numeric_limits<std::uint16_t>::max();
      break;
    case TKind::Integer:
      low = std::numeric_limits<std::int32_t>::min();
      high = std::numeric_limits<std::int32_t>::max();
      break;
    case TKind::LongWord:
      low = 0;
      break;
    default:
      break;
  }
  return value >= low && value <= high ? stSecond : stWhole;
}

void TRecordLayout::WriteFixed(const TColumn& Column, TState State, const rtl::Variant& Value, std::uint8_t* To) {
  switch (State == stSecond ? Column.SecondType : Column.VarType) {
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
      // Integers in the column's width.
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

void TRecordLayout::ReadFixed(const TColumn& Column, TState State, const std::uint8_t* From, rtl::Variant& Value) {
  if (State == stSecond) {
    switch (Column.Kind) {
      case TKind::Double:
        Renew(Value, rtl::Currency::FromRaw(Load<rtl::Int64>(From)));
        return;
      case TKind::Date:
        Renew(Value, Load<double>(From));
        return;
      case TKind::Integer:
        Renew(Value, static_cast<long long>(Load<int>(From)));
        return;
      case TKind::ShortInt:
        Renew(Value, static_cast<int>(Load<std::int8_t>(From)));
        return;
      case TKind::Byte:
        Renew(Value, static_cast<int>(Load<std::uint8_t>(From)));
        return;
      case TKind::Smallint:
        Renew(Value, static_cast<int>(Load<std::int16_t>(From)));
        return;
      case TKind::Word:
        Renew(Value, static_cast<int>(Load<std::uint16_t>(From)));
        return;
      case TKind::LongWord:
        // Kept only when it fits an Integer.
        Renew(Value, static_cast<int>(Load<std::uint32_t>(From)));
        return;
      case TKind::Int64:
        Renew(Value, static_cast<int>(Load<long long>(From)));
        return;
      default:
        return;
    }
  }
  switch (Column.Kind) {
    case TKind::ShortInt:
      Renew(Value, static_cast<signed char>(*From));
      return;
    case TKind::Byte:
      Renew(Value, static_cast<unsigned char>(*From));
      return;
    case TKind::Boolean:
      Renew(Value, *From != 0);
      return;
    case TKind::Smallint:
      Renew(Value, Load<short>(From));
      return;
    case TKind::Word:
      Renew(Value, Load<unsigned short>(From));
      return;
    case TKind::Integer:
      Renew(Value, Load<int>(From));
      return;
    case TKind::LongWord:
      Renew(Value, Load<unsigned int>(From));
      return;
    case TKind::Int64:
      Renew(Value, Load<long long>(From));
      return;
    case TKind::Single:
      Renew(Value, Load<float>(From));
      return;
    case TKind::Double:
      Renew(Value, Load<double>(From));
      return;
    case TKind::Date:
      Renew(Value, rtl::Variant::FromDate(Load<double>(From)));
      return;
    case TKind::Currency:
      Renew(Value, rtl::Currency::FromRaw(Load<rtl::Int64>(From)));
      return;
    case TKind::Text:
    case TKind::Whole:
      return;
  }
}

TRecordLayout::TTextView TRecordLayout::TextOf(const std::uint8_t* Data, std::size_t Column) const {
  const std::uint8_t* text = Data + FFixedEnd;
  for (std::size_t i = 0;; ++i) {
    if (FColumns[i].Kind != TKind::Text || StateOf(Data, i) != stHere) continue;
    std::uint64_t head = 0;
    const std::uint8_t* chars = ReadHead(text, head);
    TTextView view{chars, static_cast<std::size_t>(head >> 1), (head & 1) != 0};
    if (view.Wide && IsOdd(chars)) ++view.Chars;
    if (i == Column) return view;
    text = view.Chars + (view.Wide ? view.Length * 2 : view.Length);
  }
}

const rtl::Variant& TRecordLayout::WholeOf(const TStoredRecord& Record, std::size_t Column) {
  std::size_t before = 0;
  for (std::size_t i = 0; i < Column; ++i)
    if (StateOf(Record.Data(), i) == stWhole) ++before;
  return (*Record.Extra)[before];
}

rtl::Variant TRecordLayout::ReadColumn(const TStoredRecord& Record, std::size_t Column) const {
  const std::uint8_t* data = Record.Data();
  const TState state = StateOf(data, Column);
  if (state == stNull) return rtl::Variant::Null();
  if (state == stWhole) return WholeOf(Record, Column);
  const TColumn& column = FColumns[Column];
  if (column.Kind == TKind::Text) {
    const TTextView text = TextOf(data, Column);
    return MakeText(text.Chars, text.Length, text.Wide);
  }
  rtl::Variant value;
  ReadFixed(column, state, data + column.Offset, value);
  return value;
}

TPlainValue TRecordLayout::ReadPlain(const TStoredRecord& Record, std::size_t Column) const {
  TPlainValue value;
  if (Column >= FColumns.size()) {
    value.Kind = TPlainValue::pvOther;
    return value;
  }
  const std::uint8_t* data = Record.Data();
  const TState state = StateOf(data, Column);
  if (state == stNull) return value;
  const TColumn& column = FColumns[Column];
  value.Kind = TPlainValue::pvOther;
  if (state == stWhole) return value;
  const std::uint8_t* from = data + column.Offset;
  switch (column.Kind) {
    case TKind::Text: {
      const TTextView text = TextOf(data, Column);
      value.Kind = TPlainValue::pvText;
      value.Chars = text.Chars;
      value.Length = text.Length;
      value.Wide = text.Wide;
      return value;
    }
    // Both kinds an integer slot holds are integers, read in the slot's own width.
    case TKind::ShortInt: value.Integer = Load<std::int8_t>(from); break;
    case TKind::Byte: value.Integer = Load<std::uint8_t>(from); break;
    case TKind::Smallint: value.Integer = Load<std::int16_t>(from); break;
    case TKind::Word: value.Integer = Load<std::uint16_t>(from); break;
    case TKind::Integer: value.Integer = Load<std::int32_t>(from); break;
    case TKind::LongWord: value.Integer = Load<std::uint32_t>(from); break;
    case TKind::Int64: value.Integer = Load<std::int64_t>(from); break;
    case TKind::Boolean:
      value.Kind = TPlainValue::pvBoolean;
      value.Integer = *from != 0 ? 1 : 0;
      return value;
    case TKind::Single:
      value.Kind = TPlainValue::pvFloat;
      value.Float = Load<float>(from);
      return value;
    // A float slot's second kind is an amount, a date slot's a Double.
    case TKind::Double:
      if (state == stSecond) {
        value.Kind = TPlainValue::pvCurrency;
        value.Integer = Load<rtl::Int64>(from);
      } else {
        value.Kind = TPlainValue::pvFloat;
        value.Float = Load<double>(from);
      }
      return value;
    case TKind::Date:
      value.Kind = state == stSecond ? TPlainValue::pvFloat : TPlainValue::pvDate;
      value.Float = Load<double>(from);
      return value;
    case TKind::Currency:
      value.Kind = TPlainValue::pvCurrency;
      value.Integer = Load<rtl::Int64>(from);
      return value;
    default: return value;
  }
  value.Kind = TPlainValue::pvInteger;
  return value;
}

std::size_t TRecordLayout::SizeOf(const TStoredRecord& Record) const {
  const std::uint8_t* data = Record.Data();
  std::size_t end = FFixedEnd;
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    if (FColumns[i].Kind != TKind::Text || StateOf(data, i) != stHere) continue;
    const TTextView text = TextOf(data, i);
    end = static_cast<std::size_t>(text.Chars - data) + (text.Wide ? text.Length * 2 : text.Length);
  }
  std::size_t size = sizeof(TStoredRecord) + end;
  if (Record.Extra != nullptr) size += sizeof(*Record.Extra) + Record.Extra->capacity() * sizeof(rtl::Variant);
  return size;
}

TStoredRecordPtr TRecordLayout::Make(const rtl::Variant* Values, std::size_t Count) {
  const std::size_t width = FColumns.size();
  Count = std::min(Count, width);
  // First the size: the texts are read out once here and written from FTexts below.
  std::size_t end = FFixedEnd;
  std::size_t whole = 0;
  FTexts.clear();
  for (std::size_t i = 0; i < Count; ++i) {
    const rtl::Variant& value = Values[i];
    if (value.VarType() == rtl::varNull) continue;
    const TColumn& column = FColumns[i];
    if (PlaceOf(column, value) == stWhole) {
      ++whole;
      continue;
    }
    if (column.Kind != TKind::Text) continue;
    FTexts.push_back(value.AsString());
    const rtl::String& text = FTexts.back();
    const bool narrow = IsNarrow(text);
    end += HeadSize((std::uint64_t{text.size()} << 1) | (narrow ? 0 : 1));
    if (narrow) {
      end += text.size();
    } else {
      end += (end & 1) + text.size() * 2;
    }
  }

  TStoredRecordPtr record(new (::operator new(sizeof(TStoredRecord) + end)) TStoredRecord);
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
    const TState state = PlaceOf(column, value);
    if (state == stWhole) {
      record->Extra->push_back(value);
    } else if (column.Kind != TKind::Text) {
      WriteFixed(column, state, value, data + column.Offset);
    } else {
      const rtl::String& chars = FTexts[nextText++];
      const bool narrow = IsNarrow(chars);
      text = WriteHead((std::uint64_t{chars.size()} << 1) | (narrow ? 0 : 1), text);
      if (narrow) {
        for (char16_t c : chars) *text++ = static_cast<std::uint8_t>(c);
      } else {
        if (IsOdd(text)) *text++ = 0;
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
  if (Values.size() < width) Values.resize(width);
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
    switch (column.Kind) {
      case TKind::Whole:
        // Such a column keeps every value whole.
        break;
      case TKind::Text: {
        std::uint64_t head = 0;
        const std::uint8_t* chars = ReadHead(text, head);
        const auto length = static_cast<std::size_t>(head >> 1);
        const bool wide = (head & 1) != 0;
        if (wide && IsOdd(chars)) ++chars;
        text = chars + (wide ? length * 2 : length);
        // A slot that holds a text from the record read before takes the new one into its
        // own storage: a walk over the records then allocates no text of the same length
        // again. The slot is this buffer's own, not a shared value.
        if (const rtl::String* held = value.StringData()) {
          auto* into = const_cast<rtl::String*>(held);
          if (wide) {
            into->assign(reinterpret_cast<const char16_t*>(chars), length);
          } else {
            // Widened in place: an assign from bytes would build a second text first.
            into->resize(length);
            std::copy(chars, chars + length, into->begin());
          }
          break;
        }
        // The text is made straight into the variant; should that fail, the slot is left
        // Empty rather than destroyed.
        if (OwnsStorage(value.VarType())) std::destroy_at(&value);
        try {
          ::new (static_cast<void*>(&value)) rtl::Variant(MakeText(chars, length, wide));
        } catch (...) {
          ::new (static_cast<void*>(&value)) rtl::Variant();
          throw;
        }
        break;
      }
      default:
        ReadFixed(column, state, data + column.Offset, value);
        break;
    }
  }
}

}  // namespace db
