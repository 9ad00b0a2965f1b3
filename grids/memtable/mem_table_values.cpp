/*
 * Packs one record version's values into a block of bytes and reads them back, as variants or in
 * place. A layout turns the field kinds into fixed offsets; after the fixed values, a block keeps
 * texts and pointers to whole variants in field order. That variable part has no index, so finding
 * a value there means walking the states and sizes before it. Storing prepares copies and
 * conversions first, then makes room, then writes bytes and state. Finished blocks each hold their
 * layout, and memory comes from its arena or the heap.
 */
#include "grids/memtable/mem_table_values.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "platform/rtl/utf.h"

namespace vd {

namespace {

// A text's head: its length shifted left once, the low bit set for UTF-16 code units, in
// seven-bit groups, low group first.
std::size_t HeadSize(std::uint64_t Head) {
  // Has to count the same bytes WriteHead writes, because blocks are sized from it. Heads up to
  // 127 take one byte: a narrow text of 63 characters (head 126) needs one, a text of 64 (head
  // 128) needs two.
  std::size_t size = 1;
  while (Head >= 0x80) {
    Head >>= 7;
    ++size;
  }
  return size;
}

// Returns the place just past the head, where the characters go. A narrow text of 100 characters
// has head 200, written as 0xC8 (the low seven bits 0x48, with the high bit saying that more
// follows) and 0x01.
std::uint8_t* WriteHead(std::uint64_t Head, std::uint8_t* To) {
  while (Head >= 0x80) {
    *To++ = static_cast<std::uint8_t>(Head | 0x80);
    Head >>= 7;
  }
  *To++ = static_cast<std::uint8_t>(Head);
  return To;
}

// Undoes WriteHead: 0xC8 0x01 gives 0x48 + (1 << 7) = 200. From must point at a head WriteHead
// made, as only a byte below 0x80 ends the loop.
const std::uint8_t* ReadHead(const std::uint8_t* From, std::uint64_t& Head) {
  Head = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = *From++;
    Head |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return From;
  }
}

// Values are read and written at any alignment.
template <class T>
T Load(const std::uint8_t* From) {
  T value;
  // Fields are packed without padding, and a heap block's values start twelve bytes in, so reading
  // through a cast pointer could be misaligned.
  std::memcpy(&value, From, sizeof value);
  return value;
}

template <class T>
void Store(std::uint8_t* To, T Value) {
  std::memcpy(To, &Value, sizeof Value);
}

bool IsNarrow(const rtl::String& Text) {
  // A high bit set in one code unit survives the OR, so a single comparison settles the whole
  // text: 0x41 with 0x20AC gives 0x20ED, which is wide. An empty text counts as narrow.
  char16_t any = 0;
  for (char16_t c : Text) any |= c;
  return any < 0x100;
}

// The bytes a text takes with its head.
std::size_t TextSize(std::size_t Length, bool Wide) {
  // Three characters take 1 + 3 = 4 bytes when narrow and 1 + 6 = 7 when wide.
  return HeadSize((std::uint64_t{Length} << 1) | (Wide ? 1 : 0)) + (Wide ? Length * 2 : Length);
}

// Writes exactly the bytes TextSize counted, as long as the width is decided by the same IsNarrow
// test TakeWide used.
std::uint8_t* WriteText(const rtl::String& Text, std::uint8_t* To) {
  const bool wide = !IsNarrow(Text);
  To = WriteHead((std::uint64_t{Text.size()} << 1) | (wide ? 1 : 0), To);
  if (wide) {
    std::memcpy(To, Text.data(), Text.size() * 2);
    return To + Text.size() * 2;
  }
  for (char16_t c : Text) *To++ = static_cast<std::uint8_t>(c);
  return To;
}

// The low bit stays clear because the length counts bytes. The column's slot, not the head, tells
// this text from a narrow UTF-16 one.
std::uint8_t* WriteText(const rtl::AnsiString& Text, std::uint8_t* To) {
  To = WriteHead(std::uint64_t{Text.size()} << 1, To);
  std::memcpy(To, Text.data(), Text.size());
  return To + Text.size();
}

// One value's bytes in the variable part, made before the block is touched, so a failure
// (a text that does not convert, no memory) leaves the block as it was. A text already of
// the column's kind is read where its variant holds it; any other is converted into a copy.
struct TPrepared {
  std::size_t Size = 0;
  const rtl::String* WideText = nullptr;
  const rtl::AnsiString* AnsiText = nullptr;
  rtl::String Wide;
  rtl::AnsiString Ansi;
  // Not freed by this struct: the code that fills it in must hand it to a block or delete it.
  rtl::Variant* Whole = nullptr;

  // Lives where it was made: the texts may point into it.
  TPrepared() = default;
  TPrepared(const TPrepared&) = delete;
  TPrepared& operator=(const TPrepared&) = delete;

  void TakeWide(const rtl::Variant& Value) {
    // The pointer may lead into Value itself, so Value has to stay unchanged until the text is
    // written.
    WideText = Value.StringData();
    if (WideText == nullptr) {
      Wide = Value.AsString();
      WideText = &Wide;
    }
    Size = TextSize(WideText->size(), !IsNarrow(*WideText));
  }
  void TakeAnsi(const rtl::Variant& Value) {
    AnsiText = Value.AnsiStringData();
    if (AnsiText == nullptr) {
      Ansi = Value.AsAnsiString();
      AnsiText = &Ansi;
    }
    Size = TextSize(AnsiText->size(), false);
  }
};

}  // namespace

// ---- The layout --------------------------------------------------------------------------

TMTRecordLayoutVd::TColumn TMTRecordLayoutVd::ColumnOf(rtl::TVarType Kind) {
  // A size of 0 marks the kinds with nothing in the fixed part: the two string kinds, and any kind
  // not listed here, whose values are kept whole.
  switch (Kind) {
    case rtl::varShortInt:
      return {TSlot::I8, 1, Kind, 0};
    case rtl::varByte:
      return {TSlot::U8, 1, Kind, 0};
    case rtl::varSmallint:
      return {TSlot::I16, 2, Kind, 0};
    case rtl::varWord:
      return {TSlot::U16, 2, Kind, 0};
    case rtl::varInteger:
      return {TSlot::I32, 4, Kind, 0};
    case rtl::varLongWord:
      return {TSlot::U32, 4, Kind, 0};
    case rtl::varInt64:
      return {TSlot::I64, 8, Kind, 0};
    case rtl::varBoolean:
      return {TSlot::Bool, 1, Kind, 0};
    case rtl::varSingle:
      return {TSlot::F32, 4, Kind, 0};
    case rtl::varDouble:
      return {TSlot::F64, 8, Kind, 0};
    case rtl::varDate:
      return {TSlot::Date, 8, Kind, 0};
    case rtl::varCurrency:
      return {TSlot::Cur, 8, Kind, 0};
    case rtl::varString:
      return {TSlot::Ansi, 0, Kind, 0};
    case rtl::varUString:
      return {TSlot::Wide, 0, Kind, 0};
    default:
      return {TSlot::Whole, 0, Kind, 0};
  }
}

TMTRecordLayoutVd::TMTRecordLayoutVd(const std::vector<rtl::TVarType>& Kinds, bool Shared)
    : FArena(Shared ? std::make_unique<TMTValuesArenaVd>() : nullptr) {
  FColumns.resize(Kinds.size());
  // Two state bits per field come first.
  std::size_t offset = (Kinds.size() * 2 + 7) / 8;
  // Offsets follow one another without gaps. For the kinds Integer, UString and Double the states
  // take (6 + 7) / 8 = 1 byte, the integer sits at 1, the string adds nothing, the double sits at
  // 5 and the variable part starts at 13.
  for (std::size_t i = 0; i < Kinds.size(); ++i) {
    TColumn& column = FColumns[i];
    column = ColumnOf(Kinds[i]);
    column.Offset = static_cast<std::uint32_t>(offset);
    offset += column.Size;
  }
  FFixedEnd = static_cast<std::uint32_t>(offset);
}

// ---- The block ---------------------------------------------------------------------------

void TMTValuesDeleterVd::operator()(TMTValuesVd* Values) const { TMTValuesVd::Free(Values); }

static_assert(alignof(TMTRecordLayoutVd) >= 8, "a layout's address keeps its low three bits clear");

void TMTValuesVd::Free(TMTValuesVd* Values) {
  // Has to come first: finding the whole variants takes both the layout and the block's bytes.
  Values->FreeWholes();
  // The layout may go with its last block, and its arena with it: the memory goes first.
  TMTRecordLayoutVd* layout = Values->Layout();
  Give(Values);
  layout->Release();
}

void* TMTValuesVd::Take(const TMTRecordLayoutVd* Layout, std::size_t Bytes, std::uint64_t& Place) {
  // A platform that hands out addresses this high would need a wider head.
  if ((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Layout)) >> 3) > kLayoutMask ||
      Bytes > kHeapSizeMask - kHeapHead)
    throw std::bad_alloc();
  // Class zero means the arena has no room of that size, and the block then goes to the heap.
  const std::size_t roomClass = TMTValuesArenaVd::ClassOf(kArenaHead + Bytes);
  if (Layout->Arena() != nullptr && roomClass != 0) {
    // The class lands in the nine top bits, and a nonzero value there is what marks a block as the
    // arena's. Class 3 gives 3 << 55.
    Place = std::uint64_t{roomClass} << kClassShift;
    return Layout->Arena()->Allocate(roomClass);
  }
  Place = 0;
  void* memory = std::malloc(kHeapHead + Bytes);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

// Takes no hold on the layout: Allocate and Clone add one themselves, while Move passes on the one
// the old block had.
TMTValuesVd* TMTValuesVd::Begin(void* Memory, const TMTRecordLayoutVd* Layout, std::uint64_t Place,
                                std::size_t Bytes) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Layout));
  auto* block = ::new (Memory) TMTValuesVd;
  // The head goes in before the size, because SetUsed looks at the class bits to choose where the
  // size is kept.
  block->SetHead(Place | (address >> 3));
  block->SetUsed(Bytes);
  return block;
}

void TMTValuesVd::SetUsed(std::size_t Bytes) {
  if (FromArena()) {
    SetHead((Head() & ~(kArenaSizeMask << kSizeShift)) | (std::uint64_t{Bytes} << kSizeShift));
    return;
  }
  const auto used = static_cast<std::uint32_t>(Bytes);
  std::memcpy(Start() + sizeof(std::uint64_t), &used, sizeof used);
}

// Returns bare memory. Whole variants and the hold on the layout are left alone, which lets Move
// drop a block whose pointers live on in another.
void TMTValuesVd::Give(TMTValuesVd* Block) noexcept {
  if (Block->FromArena())
    Block->Layout()->Arena()->Release(Block, Block->RoomClass());
  else
    std::free(Block);
}

std::size_t TMTValuesVd::Room() const {
  if (FromArena()) return RoomClass() * TMTValuesArenaVd::kGranule;
  // The heap may have given more than was asked for, and Set grows a value into that surplus
  // without moving the block.
  return malloc_usable_size(const_cast<TMTValuesVd*>(this));
}

// Bytes must be no less than the size in use, since everything in use is copied. The arena is
// first asked to change the room where it stands; if it can, the values stay put and only the
// class bits change.
void TMTValuesVd::Move(TMTValuesPtrVd& Values, std::size_t Bytes) {
  TMTValuesVd* block = Values.get();
  if (const std::size_t roomClass = TMTValuesArenaVd::ClassOf(kArenaHead + Bytes);
      block->FromArena() && roomClass != 0 &&
      block->Layout()->Arena()->Resize(block, block->RoomClass(), roomClass)) {
    block->SetRoomClass(roomClass);
    return;
  }
  std::uint64_t place = 0;
  TMTRecordLayoutVd* layout = block->Layout();
  void* memory = Take(layout, Bytes, place);
  const std::uint32_t used = block->Used();
  TMTValuesVd* moved = Begin(memory, layout, place, used);
  std::memcpy(moved->Data(), block->Data(), used);
  // The copied bytes include the pointers to whole variants, and the new block takes over the hold
  // on the layout. The deleter would free the first and drop the second, so the old block goes
  // through Give.
  Give(Values.release());
  Values.reset(moved);
}

TMTValuesVd* TMTValuesVd::Allocate(TMTRecordLayoutVd* Layout, std::size_t Bytes, std::size_t Room) {
  if (Bytes > kHeapSizeMask - kHeapHead) throw std::bad_alloc();
  std::uint64_t place = 0;
  void* memory = Take(Layout, std::max(Bytes, Room), place);
  TMTValuesVd* values = Begin(memory, Layout, place, Bytes);
  // The hold is added once there is memory, so a throw above leaves the layout's count as it was.
  Layout->AddRef();
  return values;
}

TMTValuesPtrVd TMTValuesVd::Make(TMTRecordLayoutVd* Layout) {
  // Room for the values a record of the layout took last, so that filling it in moves
  // nothing.
  TMTValuesPtrVd values(Allocate(Layout, Layout->FixedEnd(), Layout->SizeHint()));
  // Zero bits mean stNull, so clearing the state bytes makes each field Null.
  std::memset(values->Data(), 0, Layout->FixedEnd());
  return values;
}

TMTValuesPtrVd TMTValuesVd::Make(TMTRecordLayoutVd* Layout, const rtl::Variant* Values, std::size_t Count) {
  // Values beyond the layout's width are ignored.
  Count = std::min(Count, Layout->Width());
  // First the size, with every text read out and every whole value copied once.
  const std::unique_ptr<TPrepared[]> prepared(new TPrepared[Count]);
  std::size_t bytes = Layout->FixedEnd();
  const auto dropWholes = [&] {
    // Until a block takes them, the prepared variants have no other owner, so both failure paths
    // below must run this.
    for (std::size_t i = 0; i < Count; ++i) delete std::exchange(prepared[i].Whole, nullptr);
  };
  try {
    for (std::size_t i = 0; i < Count; ++i) {
      const TColumn& column = Layout->Column(i);
      const TState state = PlaceOf(column, Values[i]);
      TPrepared& p = prepared[i];
      if (state == stWhole) {
        p.Whole = new rtl::Variant(Values[i]);
        p.Size = sizeof(rtl::Variant*);
      } else if (state == stHere && column.Slot == TSlot::Wide) {
        p.TakeWide(Values[i]);
      } else if (state == stHere && column.Slot == TSlot::Ansi) {
        p.TakeAnsi(Values[i]);
      }
      // Fixed values add nothing here, as FixedEnd already counts them.
      bytes += p.Size;
    }
  } catch (...) {
    dropWholes();
    throw;
  }
  TMTValuesPtrVd result;
  try {
    result.reset(Allocate(Layout, bytes));
  } catch (...) {
    dropWholes();
    throw;
  }
  std::uint8_t* data = result->Data();
  // Fields past Count are not visited below; the cleared state bits leave them Null.
  std::memset(data, 0, Layout->FixedEnd());
  std::uint8_t* to = data + Layout->FixedEnd();
  for (std::size_t i = 0; i < Count; ++i) {
    const TColumn& column = Layout->Column(i);
    // Values has not changed since the first pass, so each value gets the same place again and the
    // bytes written match the size counted.
    const TState state = PlaceOf(column, Values[i]);
    TPrepared& p = prepared[i];
    if (state == stWhole) {
      // The block owns the variant from here on, and FreeWholes deletes it.
      Store(to, std::exchange(p.Whole, nullptr));
      to += sizeof(rtl::Variant*);
    } else if (state == stHere && column.Slot == TSlot::Wide) {
      to = WriteText(*p.WideText, to);
    } else if (state == stHere && column.Slot == TSlot::Ansi) {
      to = WriteText(*p.AnsiText, to);
    } else if (state == stHere) {
      WriteFixed(column, Values[i], data + column.Offset);
    }
    result->SetState(i, state);
  }
  return result;
}

TMTValuesPtrVd TMTValuesVd::Clone() const {
  std::uint64_t place = 0;
  TMTRecordLayoutVd* layout = Layout();
  // Asks for the bytes in use only, so spare room in this block is not carried over to the copy.
  void* memory = Take(layout, Used(), place);
  TMTValuesVd* copy = Begin(memory, layout, place, Used());
  std::memcpy(copy->Data(), Data(), Used());
  // The copy shares no whole value with this block: each gets its own. Should one fail,
  // the copies made so far go and the copy is freed as bare bytes.
  std::vector<std::uint32_t> copied;
  try {
    ForEachVariable([&](std::size_t, TState State, std::uint32_t At) {
      if (State != stWhole) return;
      // At counts from the start of the values, so it fits both blocks even if one is in the arena
      // and the other on the heap.
      Store(copy->Data() + At, new rtl::Variant(*Load<rtl::Variant*>(Data() + At)));
      copied.push_back(At);
    });
  } catch (...) {
    for (std::uint32_t at : copied) delete Load<rtl::Variant*>(copy->Data() + at);
    // The deleter would be wrong here: pointers not yet replaced still belong to this block, and
    // the copy has no hold on the layout to drop.
    Give(copy);
    throw;
  }
  layout->AddRef();
  return TMTValuesPtrVd(copy);
}

void TMTValuesVd::Fit(TMTValuesPtrVd& Values) {
  TMTValuesVd* block = Values.get();
  const std::uint32_t used = block->Used();
  block->Layout()->NoteSize(used);
  // A smaller room, or one of the arena for a block the heap took while it grew.
  if (const std::size_t roomClass = TMTValuesArenaVd::ClassOf(kArenaHead + used);
      block->Layout()->Arena() != nullptr && roomClass != 0) {
    // An arena block already in the smallest class that fits stays where it is.
    if (!block->FromArena() || roomClass < block->RoomClass()) Move(Values, used);
    return;
  }
  // Less than the heap's smallest piece cannot be given back.
  const std::size_t need = kHeapHead + used;
  // With 100 bytes in use the need is 112, so a heap block is cut down only when its memory holds
  // 144 bytes or more.
  if (block->FromArena() || block->Room() < need + kFitSlack) return;
  // On failure realloc leaves the old block valid and Values still owns it. On success the old
  // address is gone, so it is released without the deleter before the new one is taken.
  if (void* shrunk = std::realloc(block, need)) {
    (void)Values.release();
    Values.reset(static_cast<TMTValuesVd*>(shrunk));
  }
}

std::size_t TMTValuesVd::Footprint() const {
  // The heap keeps a size word before each of its pieces; an arena keeps nothing per room.
  return FromArena() ? Room() : Room() + sizeof(std::size_t);
}

void TMTValuesVd::FreeWholes() {
  // The states still say stWhole afterwards, so the block can only be given back, not read.
  ForEachVariable([&](std::size_t, TState State, std::uint32_t At) {
    if (State == stWhole) delete Load<rtl::Variant*>(Data() + At);
  });
}

std::uint32_t TMTValuesVd::VariableSizeAt(std::size_t Column, TState State, std::uint32_t At) const {
  if (State == stWhole) return sizeof(rtl::Variant*);
  // Null, Empty and fixed values take nothing in the variable part. For a text, the head gives the
  // rest: five narrow characters take 1 + 5 = 6 bytes, five wide ones 1 + 10 = 11.
  if (State != stHere || !Layout()->IsVariable(Column)) return 0;
  std::uint64_t head = 0;
  const std::uint8_t* from = Data() + At;
  const std::uint8_t* chars = ReadHead(from, head);
  return static_cast<std::uint32_t>(static_cast<std::size_t>(chars - from) +
                                    ((head & 1) != 0 ? (head >> 1) * 2 : head >> 1));
}

// Column must be below the width, since nothing else ends the loop. A field with no bytes here
// still gets the position they would have, with size 0, and Set uses that to insert them.
TMTValuesVd::TSpan TMTValuesVd::SpanOf(std::size_t Column) const {
  std::uint32_t at = Layout()->FixedEnd();
  for (std::size_t i = 0;; ++i) {
    const std::uint32_t size = VariableSizeAt(i, StateOf(i), at);
    if (i == Column) return {at, size};
    at += size;
  }
}

TMTValuesVd::TState TMTValuesVd::PlaceOf(const TColumn& Column, const rtl::Variant& Value) {
  const rtl::TVarType type = Value.VarType();
  if (type == rtl::varNull) return stNull;
  if (type == rtl::varEmpty) return stEmpty;
  // The kind has to match exactly. A varInteger stored in a varInt64 column is kept whole, so that
  // it reads back as varInteger.
  return Column.Slot != TSlot::Whole && type == Column.VarType ? stHere : stWhole;
}

void TMTValuesVd::WriteFixed(const TColumn& Column, const rtl::Variant& Value, std::uint8_t* To) {
  switch (Column.Slot) {
    // Signed and unsigned slots share a branch because only the low bits are stored: -1 goes in as
    // 0xFF, and the slot's type at reading gives the sign back.
    case TSlot::I8:
    case TSlot::U8:
      Store(To, static_cast<std::uint8_t>(Value.AsInt64()));
      return;
    case TSlot::I16:
    case TSlot::U16:
      Store(To, static_cast<std::uint16_t>(Value.AsInt64()));
      return;
    case TSlot::I32:
    case TSlot::U32:
      Store(To, static_cast<std::uint32_t>(Value.AsInt64()));
      return;
    case TSlot::I64:
      Store(To, Value.AsInt64());
      return;
    case TSlot::Bool:
      *To = Value.AsBoolean() ? 1 : 0;
      return;
    case TSlot::F32:
      Store(To, static_cast<float>(Value.AsFloat()));
      return;
    case TSlot::F64:
      Store(To, Value.AsFloat());
      return;
    case TSlot::Date:
      Store(To, Value.AsDateTime());
      return;
    case TSlot::Cur:
      // Kept as the scaled integer, so 1.5 is stored as 15000 and no rounding comes in.
      Store(To, Value.AsCurrency().Raw());
      return;
    default:
      return;
  }
}

TMTValueViewVd TMTValuesVd::View(std::size_t Column) const {
  const TMTRecordLayoutVd* layout = Layout();
  const TColumn& column = layout->Column(Column);
  switch (StateOf(Column)) {
    case stNull:
      return {TMTValueViewVd::vpNull, column, nullptr};
    case stEmpty:
      return {TMTValueViewVd::vpEmpty, column, nullptr};
    case stWhole:
      // This is the address of the stored pointer, not of the variant; Whole loads the pointer
      // from it.
      return {TMTValueViewVd::vpWhole, column, Data() + SpanOf(Column).At};
    default:
      break;
  }
  if (!layout->IsVariable(Column)) return {TMTValueViewVd::vpFixed, column, Data() + column.Offset};
  return {TMTValueViewVd::vpText, column, Data() + SpanOf(Column).At};
}

// ---- Values read in place ----------------------------------------------------------------

void TMTTextViewVd::CopyTo(rtl::String& Buffer) const {
  switch (FForm) {
    case tfAnsi:
      Buffer = rtl::AnsiToString(Bytes());
      return;
    case tfWide:
      Buffer.resize(FLength);
      std::memcpy(Buffer.data(), FChars, FLength * 2);
      return;
    default:
      Buffer.resize(FLength);
      for (std::size_t i = 0; i < FLength; ++i) Buffer[i] = FChars[i];
  }
}

rtl::TVarType TMTValueViewVd::VarType() const {
  switch (FPlace) {
    case vpNull:
      return rtl::varNull;
    case vpEmpty:
      return rtl::varEmpty;
    case vpWhole:
      // A whole value may be of another kind than its column, so the variant is asked.
      return Whole()->VarType();
    default:
      return FKind;
  }
}

// The slot is the column's even when the value is Null or kept whole, so Place has to be vpFixed
// before this is called. Slots that hold no integer give 0.
rtl::Int64 TMTValueViewVd::AsInt64() const {
  switch (FSlot) {
    case TSlot::I8:
      return Load<signed char>(FAt);
    case TSlot::U8:
      return Load<unsigned char>(FAt);
    case TSlot::Bool:
      return *FAt != 0 ? 1 : 0;
    case TSlot::I16:
      return Load<short>(FAt);
    case TSlot::U16:
      return Load<unsigned short>(FAt);
    case TSlot::I32:
      return Load<int>(FAt);
    case TSlot::U32:
      return Load<unsigned int>(FAt);
    case TSlot::I64:
    case TSlot::Cur:
      return Load<rtl::Int64>(FAt);
    default:
      return 0;
  }
}

// Needs a vpFixed place as AsInt64 does. Integer and currency slots give 0 here and are not
// converted.
double TMTValueViewVd::AsFloat() const {
  switch (FSlot) {
    case TSlot::F32:
      return Load<float>(FAt);
    case TSlot::F64:
    case TSlot::Date:
      return Load<double>(FAt);
    default:
      return 0;
  }
}

TMTTextViewVd TMTValueViewVd::Text() const {
  if (FPlace != vpText) return {};
  std::uint64_t head = 0;
  const std::uint8_t* chars = ReadHead(FAt, head);
  const auto length = static_cast<std::size_t>(head >> 1);
  // Decided by the slot before the low bit is looked at, since an 8-bit text's head has that bit
  // clear just like a narrow UTF-16 one.
  if (FSlot == TSlot::Ansi) return {chars, length, TMTTextViewVd::tfAnsi};
  return {chars, length, (head & 1) != 0 ? TMTTextViewVd::tfWide : TMTTextViewVd::tfLatin};
}

const rtl::Variant* TMTValueViewVd::Whole() const {
  return FPlace == vpWhole ? Load<const rtl::Variant*>(FAt) : nullptr;
}

rtl::Variant TMTValueViewVd::ToVariant() const {
  switch (FPlace) {
    case vpNull:
      return rtl::Variant::Null();
    case vpEmpty:
      return {};
    case vpWhole:
      // The caller gets a copy; the block keeps its own variant.
      return *Whole();
    case vpText: {
      const TMTTextViewVd text = Text();
      if (text.Form() == TMTTextViewVd::tfAnsi) return rtl::Variant(rtl::AnsiString(text.Bytes()));
      return rtl::Variant(text.ToString());
    }
    default:
      break;
  }
  // Each value is loaded at its slot's own width and sign, so the variant comes back in the kind
  // that was stored and not in a wider one.
  switch (FSlot) {
    case TSlot::I8:
      return rtl::Variant(Load<signed char>(FAt));
    case TSlot::U8:
      return rtl::Variant(Load<unsigned char>(FAt));
    case TSlot::I16:
      return rtl::Variant(Load<short>(FAt));
    case TSlot::U16:
      return rtl::Variant(Load<unsigned short>(FAt));
    case TSlot::I32:
      return rtl::Variant(Load<int>(FAt));
    case TSlot::U32:
      return rtl::Variant(Load<unsigned int>(FAt));
    case TSlot::I64:
      return rtl::Variant(Load<long long>(FAt));
    case TSlot::Bool:
      return rtl::Variant(*FAt != 0);
    case TSlot::F32:
      return rtl::Variant(Load<float>(FAt));
    case TSlot::F64:
      return rtl::Variant(Load<double>(FAt));
    case TSlot::Date:
      return rtl::Variant::FromDate(Load<double>(FAt));
    case TSlot::Cur:
      return rtl::Variant(rtl::Currency::FromRaw(Load<rtl::Int64>(FAt)));
    default:
      return {};
  }
}

// Works in three steps: make the new value's bytes or copy, resize the old value's span in the
// variable part, then write and set the state. What can run out of memory comes before the first
// change to the values, so a failure there leaves them as they were.
void TMTValuesVd::Set(TMTValuesPtrVd& Values, std::size_t Column, const rtl::Variant& Value) {
  const TColumn& column = Values->Layout()->Column(Column);
  const TState state = PlaceOf(column, Value);
  TPrepared p;
  std::unique_ptr<rtl::Variant> whole;
  if (state == stWhole) {
    whole = std::make_unique<rtl::Variant>(Value);
    p.Size = sizeof(rtl::Variant*);
  } else if (state == stHere && column.Slot == TSlot::Wide) {
    p.TakeWide(Value);
  } else if (state == stHere && column.Slot == TSlot::Ansi) {
    p.TakeAnsi(Value);
  }

  // The span counts from the start of the values, so it stays right after Move even if the head's
  // length changes.
  const TSpan old = Values->SpanOf(Column);
  // Picked up now because its pointer is about to be overwritten.
  rtl::Variant* oldWhole = Values->StateOf(Column) == stWhole ? Load<rtl::Variant*>(Values->Data() + old.At) : nullptr;
  // Replacing the narrow text "abc" (4 bytes) by "abcdef" (7 bytes) shifts everything after it by
  // three. A fixed, Null or Empty value has size 0, so storing one over a whole value closes the
  // gap of its pointer.
  if (p.Size != old.Size) {
    const std::size_t tail = Values->Used() - (old.At + old.Size);
    const std::size_t bytes = Values->Used() - old.Size + p.Size;
    if (bytes > kHeapSizeMask - kHeapHead) throw std::bad_alloc();
    // A block grows into the room its memory has, and moves only past it; a shorter value
    // leaves the room for the next longer one (Fit gives it back).
    if (p.Size > old.Size && bytes > Values->ValueRoom()) Move(Values, bytes);
    // Read again, as Move may have put another block into Values.
    TMTValuesVd* block = Values.get();
    // The old and new places of the tail can overlap, which memmove allows and memcpy does not.
    std::memmove(block->Data() + old.At + p.Size, block->Data() + old.At + old.Size, tail);
    block->SetUsed(bytes);
  }
  std::uint8_t* data = Values->Data();
  if (state == stWhole)
    Store(data + old.At, whole.release());
  else if (state == stHere && column.Slot == TSlot::Wide)
    WriteText(*p.WideText, data + old.At);
  else if (state == stHere && column.Slot == TSlot::Ansi)
    WriteText(*p.AnsiText, data + old.At);
  else if (state == stHere)
    WriteFixed(column, Value, data + column.Offset);
  // Needed in each case: for Null and Empty the state is all that records the value.
  Values->SetState(Column, state);
  // Deleted last, so Value may itself be the variant being replaced.
  delete oldWhole;
}

}  // namespace vd
