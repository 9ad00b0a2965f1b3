#pragma once
// The values of one record version as bytes: one allocation holds the layout it was made
// for, its size, two state bits per field (Null, kept here, kept whole, Empty), the
// fixed-size values at the offsets the layout gives them (integers in their own width,
// floats, dates and currency in eight bytes, Booleans in one) and after them, in field
// order, the texts, each as its length and either one byte per character or UTF-16 code
// units, and the values kept whole as a pointer to a variant of their own.
//
// A field keeps here only values of its layout kind; anything else (a value read from a
// stream in another kind, anything in a variant or binary field) is kept whole, so every
// value reads back as the kind and value it was stored as. Each block names its layout, so
// it reads the same after the structure changes under it, as a variant array did.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "grids/memtable/mem_table_values_arena.h"
#include "platform/rtl/variant.h"

namespace vd {

// Where each field of a structure keeps its values; shared by the blocks made with it. A
// layout shared by many blocks keeps an arena they take their memory from; one made for a
// single block leaves its block to the heap.
class TMTRecordLayoutVd {
 public:
  explicit TMTRecordLayoutVd(const std::vector<rtl::TVarType>& Kinds, bool Shared = true);
  TMTRecordLayoutVd(const TMTRecordLayoutVd&) = delete;
  TMTRecordLayoutVd& operator=(const TMTRecordLayoutVd&) = delete;

  [[nodiscard]] std::size_t Width() const { return FColumns.size(); }
  // The variant kind the layout keeps Column's values in, as it was made from.
  [[nodiscard]] rtl::TVarType KindOf(std::size_t Column) const { return FColumns[Column].VarType; }

  // The bytes of the values a block of the layout last settled with (Fit): what a new
  // block makes room for.
  [[nodiscard]] std::uint32_t SizeHint() const { return FSizeHint.load(std::memory_order_relaxed); }
  void NoteSize(std::uint32_t Bytes) { FSizeHint.store(Bytes, std::memory_order_relaxed); }

  // The blocks made with a layout keep it alive; the owner of the last one frees it.
  void AddRef() { FRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (FRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // How the blocks read and write one field: its slot kind, width and fixed offset.
  enum class TSlot : std::uint8_t { I8, U8, I16, U16, I32, U32, I64, Bool, F32, F64, Date, Cur, Ansi, Wide, Whole };
  struct TColumn {
    TSlot Slot = TSlot::Whole;
    std::uint8_t Size = 0;
    rtl::TVarType VarType = rtl::varEmpty;
    std::uint32_t Offset = 0;
  };
  [[nodiscard]] const TColumn& Column(std::size_t Index) const { return FColumns[Index]; }
  [[nodiscard]] bool IsVariable(std::size_t Index) const { return FColumns[Index].Slot >= TSlot::Ansi; }
  // State bits and fixed values together: where the variable part starts.
  [[nodiscard]] std::uint32_t FixedEnd() const { return FFixedEnd; }
  // Where the blocks of the layout take their memory from; nullptr for the heap.
  [[nodiscard]] TMTValuesArenaVd* Arena() const { return FArena.get(); }

 private:
  // Freed by Release only.
  ~TMTRecordLayoutVd() = default;
  static TColumn ColumnOf(rtl::TVarType Kind);

  std::vector<TColumn> FColumns;
  std::uint32_t FFixedEnd = 0;
  std::unique_ptr<TMTValuesArenaVd> FArena;
  std::atomic<std::size_t> FRefs{0};
  std::atomic<std::uint32_t> FSizeHint{0};
};

// One hold on a layout.
class TMTLayoutRefVd {
 public:
  TMTLayoutRefVd() = default;
  explicit TMTLayoutRefVd(TMTRecordLayoutVd* Layout) : FLayout(Layout) {
    if (FLayout != nullptr) FLayout->AddRef();
  }
  TMTLayoutRefVd(const TMTLayoutRefVd& Other) : TMTLayoutRefVd(Other.FLayout) {}
  TMTLayoutRefVd& operator=(TMTLayoutRefVd Other) {
    std::swap(FLayout, Other.FLayout);
    return *this;
  }
  ~TMTLayoutRefVd() {
    if (FLayout != nullptr) FLayout->Release();
  }
  [[nodiscard]] TMTRecordLayoutVd* get() const { return FLayout; }
  explicit operator bool() const { return FLayout != nullptr; }

 private:
  TMTRecordLayoutVd* FLayout = nullptr;
};

// A text read where its block keeps it, without a copy: one byte per character (an 8-bit
// text's bytes, or UTF-16 code units below 0x100) or UTF-16 code units, at any alignment.
// It reads the block's bytes, so it lives as long as they do (see TMTValueViewVd).
class TMTTextViewVd {
 public:
  enum TForm : std::uint8_t { tfLatin, tfWide, tfAnsi };
  TMTTextViewVd() = default;
  TMTTextViewVd(const std::uint8_t* Chars, std::size_t Length, TForm Form)
      : FChars(Chars), FLength(Length), FForm(Form) {}

  // Characters for a text of code units, bytes for an 8-bit text.
  [[nodiscard]] std::size_t size() const { return FLength; }
  [[nodiscard]] bool empty() const { return FLength == 0; }
  [[nodiscard]] TForm Form() const { return FForm; }
  // The code unit at I of a text of code units.
  [[nodiscard]] char16_t operator[](std::size_t I) const {
    if (FForm != tfWide) return FChars[I];
    char16_t c;
    std::memcpy(&c, FChars + I * 2, 2);
    return c;
  }
  // The bytes of an 8-bit text, or of a text of code units kept one byte each.
  [[nodiscard]] std::string_view Bytes() const {
    return FForm == tfWide ? std::string_view() : std::string_view(reinterpret_cast<const char*>(FChars), FLength);
  }
  // The text as the variant read would give it, into Buffer's storage.
  void CopyTo(rtl::String& Buffer) const;
  [[nodiscard]] rtl::String ToString() const {
    rtl::String text;
    CopyTo(text);
    return text;
  }

 private:
  const std::uint8_t* FChars = nullptr;
  std::size_t FLength = 0;
  TForm FForm = tfLatin;
};

// One value of a block read where it is kept, without making a variant: numbers, flags,
// dates and currency as the value, a text as a view of its bytes, a value kept whole as the
// variant the block owns. ToVariant makes the variant a read of the block gives.
//
// A view reads the block's bytes: it stays valid while the block holds them, that is until
// a value of the same record version is stored (a text of another length moves the block),
// the version is dropped (Post lets the saved values go, Cancel of a changed record drops
// the edited ones) or the record is freed. Reading a record, editing it, and posting or
// cancelling an edit that stored nothing leave its current values' block, and the views of
// it, as they were.
class TMTValueViewVd {
 public:
  // Where the value is: Null, unassigned, a fixed value, a text or a variant kept whole.
  enum TPlace : std::uint8_t { vpNull, vpEmpty, vpFixed, vpText, vpWhole };
  TMTValueViewVd() = default;
  // What TMTValuesVd::View makes: At is the fixed value, the text's head or the pointer to
  // the whole value in the block.
  TMTValueViewVd(TPlace Place, const TMTRecordLayoutVd::TColumn& Column, const std::uint8_t* At)
      : FAt(At), FKind(Column.VarType), FSlot(Column.Slot), FPlace(Place) {}

  [[nodiscard]] TPlace Place() const { return FPlace; }
  [[nodiscard]] bool IsNull() const { return FPlace == vpNull; }
  // The kind the variant would have.
  [[nodiscard]] rtl::TVarType VarType() const;
  // A fixed integer or flag (0 or 1) as it is, currency as its raw ten-thousandths.
  [[nodiscard]] rtl::Int64 AsInt64() const;
  // A fixed float or date.
  [[nodiscard]] double AsFloat() const;
  // A text; an empty view for any other value.
  [[nodiscard]] TMTTextViewVd Text() const;
  // The variant of a value kept whole; nullptr for any other.
  [[nodiscard]] const rtl::Variant* Whole() const;
  [[nodiscard]] rtl::Variant ToVariant() const;

 private:
  using TSlot = TMTRecordLayoutVd::TSlot;
  const std::uint8_t* FAt = nullptr;
  rtl::TVarType FKind = rtl::varEmpty;
  TSlot FSlot = TSlot::Whole;
  TPlace FPlace = vpEmpty;
};

class TMTValuesVd;

struct TMTValuesDeleterVd {
  void operator()(TMTValuesVd* Values) const;
};
using TMTValuesPtrVd = std::unique_ptr<TMTValuesVd, TMTValuesDeleterVd>;

class TMTValuesVd {
 public:
  TMTValuesVd(const TMTValuesVd&) = delete;
  TMTValuesVd& operator=(const TMTValuesVd&) = delete;

  // Width Null values.
  static TMTValuesPtrVd Make(TMTRecordLayoutVd* Layout);
  // Values stored as they are, one per field; fields past Count are Null.
  static TMTValuesPtrVd Make(TMTRecordLayoutVd* Layout, const rtl::Variant* Values, std::size_t Count);
  [[nodiscard]] TMTValuesPtrVd Clone() const;

  [[nodiscard]] std::size_t Width() const { return Layout()->Width(); }
  [[nodiscard]] TMTRecordLayoutVd* Layout() const {
    return reinterpret_cast<TMTRecordLayoutVd*>(static_cast<std::uintptr_t>((Head() & kLayoutMask) << 3));
  }
  [[nodiscard]] rtl::Variant Get(std::size_t Column) const { return View(Column).ToVariant(); }
  // Column's value read in place; the view lives as long as the block's bytes.
  [[nodiscard]] TMTValueViewVd View(std::size_t Column) const;
  // Stores Value as it is; a text of another length moves the block, so Values is renewed.
  static void Set(TMTValuesPtrVd& Values, std::size_t Column, const rtl::Variant& Value);
  // Asks for the block's first lines, which hold every value of a record of a dozen fields,
  // before it is read whole: the block is not read.
  void Prefetch() const {
    for (std::size_t at = 0; at < kPrefetchBytes; at += 64) __builtin_prefetch(Start() + at);
  }
  // The bytes of the block itself, its header included.
  [[nodiscard]] std::size_t Bytes() const { return HeadSize() + Used(); }
  // The bytes the block holds of memory: its room and what its allocator keeps beside it.
  [[nodiscard]] std::size_t Footprint() const;
  // The values are complete (their record is attached): the layout learns their size for
  // the next block, and room the block no longer needs goes back to the heap.
  static void Fit(TMTValuesPtrVd& Values);

  // What the owning pointer's deleter calls: the whole values, the layout's hold, the block.
  static void Free(TMTValuesVd* Values);

 private:
  // Made only in an allocation of its own, its values after it.
  TMTValuesVd() = default;
  enum TState : std::uint8_t { stNull = 0, stHere = 1, stWhole = 2, stEmpty = 3 };
  using TSlot = TMTRecordLayoutVd::TSlot;
  using TColumn = TMTRecordLayoutVd::TColumn;
  // A stretch of the variable part: where a field's bytes start and how many there are.
  struct TSpan {
    std::uint32_t At = 0;
    std::uint32_t Size = 0;
  };

  // A block of Bytes values with room for Room in all.
  static TMTValuesVd* Allocate(TMTRecordLayoutVd* Layout, std::size_t Bytes, std::size_t Room = 0);
  // Memory for a block of Layout with room for Bytes of values, from Layout's arena when it
  // has one and the room fits, else from the heap; Place gets the head bits that say where
  // it is.
  static void* Take(const TMTRecordLayoutVd* Layout, std::size_t Bytes, std::uint64_t& Place);
  // A block of Layout, made in Memory as Take placed it, holding Bytes of values (their
  // bytes are not written).
  static TMTValuesVd* Begin(void* Memory, const TMTRecordLayoutVd* Layout, std::uint64_t Place, std::size_t Bytes);
  // Gives the block's memory back where it came from; its values are gone already.
  static void Give(TMTValuesVd* Block) noexcept;
  // Values gets a block with room for Bytes of values, holding what it held.
  static void Move(TMTValuesPtrVd& Values, std::size_t Bytes);
  // The bytes the block's memory holds, its head included, and the values it has room for.
  [[nodiscard]] std::size_t Room() const;
  [[nodiscard]] std::size_t ValueRoom() const { return Room() - HeadSize(); }

  // The head: one word holding the layout's address and, for a block of an arena, its
  // room's class and the size of its values; a block of the heap keeps the size in a word
  // after it. A million blocks of an arena then pay eight bytes each for it.
  [[nodiscard]] std::uint64_t Head() const {
    std::uint64_t head;
    std::memcpy(&head, FHead, sizeof head);
    return head;
  }
  void SetHead(std::uint64_t Head) { std::memcpy(FHead, &Head, sizeof Head); }
  [[nodiscard]] bool FromArena() const { return (Head() >> kClassShift) != 0; }
  [[nodiscard]] std::size_t HeadSize() const { return FromArena() ? kArenaHead : kHeapHead; }
  [[nodiscard]] std::uint32_t Used() const {
    if (FromArena()) return static_cast<std::uint32_t>((Head() >> kSizeShift) & kArenaSizeMask);
    std::uint32_t used;
    std::memcpy(&used, Start() + sizeof(std::uint64_t), sizeof used);
    return used;
  }
  void SetUsed(std::size_t Bytes);
  [[nodiscard]] std::size_t RoomClass() const { return static_cast<std::size_t>((Head() >> kClassShift) & kClassMask); }
  void SetRoomClass(std::size_t Class) {
    SetHead((Head() & ~(kClassMask << kClassShift)) | (std::uint64_t{Class} << kClassShift));
  }
  void FreeWholes();

  // The block's memory, its head first; its values follow the head.
  std::uint8_t* Start() { return reinterpret_cast<std::uint8_t*>(this); }
  [[nodiscard]] const std::uint8_t* Start() const { return reinterpret_cast<const std::uint8_t*>(this); }
  std::uint8_t* Data() { return Start() + HeadSize(); }
  [[nodiscard]] const std::uint8_t* Data() const { return Start() + HeadSize(); }
  [[nodiscard]] TState StateOf(std::size_t Column) const {
    return static_cast<TState>((Data()[Column >> 2] >> ((Column & 3) * 2)) & 3);
  }
  void SetState(std::size_t Column, TState State) {
    std::uint8_t& bits = Data()[Column >> 2];
    const unsigned shift = (Column & 3) * 2;
    bits = static_cast<std::uint8_t>((bits & ~(3u << shift)) | (static_cast<unsigned>(State) << shift));
  }
  // The bytes Column's value takes in the variable part (none when it takes none there).
  [[nodiscard]] TSpan SpanOf(std::size_t Column) const;
  // The size of the bytes at At that Column, in State, takes in the variable part.
  [[nodiscard]] std::uint32_t VariableSizeAt(std::size_t Column, TState State, std::uint32_t At) const;
  // Calls Visit(Column, State, At) for each value that takes bytes in the variable part.
  template <class F>
  void ForEachVariable(F&& Visit) const {
    const TMTRecordLayoutVd* layout = Layout();
    std::uint32_t at = layout->FixedEnd();
    for (std::size_t i = 0, width = layout->Width(); i < width; ++i) {
      const TState state = StateOf(i);
      const std::uint32_t size = VariableSizeAt(i, state, at);
      if (size == 0) continue;
      Visit(i, state, at);
      at += size;
    }
  }
  // Where Value goes: Null, Empty, here or whole.
  static TState PlaceOf(const TColumn& Column, const rtl::Variant& Value);
  static void WriteFixed(const TColumn& Column, const rtl::Variant& Value, std::uint8_t* To);

  // The head word: the layout's address shifted right by three (a layout is aligned to
  // eight) in the low 45 bits, which user-space addresses fit in; for a block of an arena,
  // the size of its values in the ten bits above and its room's class in the nine top ones,
  // which are zero for a block of the heap.
  static constexpr unsigned kLayoutBits = 45;
  static constexpr std::uint64_t kLayoutMask = (std::uint64_t{1} << kLayoutBits) - 1;
  static constexpr unsigned kSizeShift = kLayoutBits;
  static constexpr std::uint64_t kArenaSizeMask = (std::uint64_t{1} << 10) - 1;
  static constexpr unsigned kClassShift = kSizeShift + 10;
  static constexpr std::uint64_t kClassMask = (std::uint64_t{1} << (64 - kClassShift)) - 1;
  static_assert(TMTValuesArenaVd::kMaxRoom <= kArenaSizeMask && TMTValuesArenaVd::kMaxClass <= kClassMask);
  static constexpr std::size_t kArenaHead = sizeof(std::uint64_t);
  static constexpr std::size_t kHeapHead = sizeof(std::uint64_t) + sizeof(std::uint32_t);
  // A block of the heap keeps its size in 31 bits.
  static constexpr std::size_t kHeapSizeMask = (std::size_t{1} << 31) - 1;
  static constexpr std::size_t kPrefetchBytes = 192;
  // Room below this stays with the block at Fit: the heap could not use it.
  static constexpr std::size_t kFitSlack = 32;

  std::uint8_t FHead[kArenaHead];
};

// A record version's values read one by one: as variants, made at each read, or in place.
class TRecValuesViewVd {
 public:
  TRecValuesViewVd() = default;
  explicit TRecValuesViewVd(const TMTValuesVd* Values) : FValues(Values) {}

  [[nodiscard]] std::size_t size() const { return FValues != nullptr ? FValues->Width() : 0; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  rtl::Variant operator[](std::size_t Column) const { return FValues->Get(Column); }
  [[nodiscard]] TMTValueViewVd View(std::size_t Column) const { return FValues->View(Column); }
  [[nodiscard]] const TMTValuesVd* Values() const { return FValues; }

 private:
  const TMTValuesVd* FValues = nullptr;
};

}  // namespace vd
