#pragma once
// Memory for the values a parse builds. One block allocator per parsed document hands out
// the values, their texts, member tables, packed members and names, and element lists (a
// list moves its slots to the heap on its first change) by bumping a pointer, and nothing
// of it is freed one by one: the blocks go back together once the last value
// made from them has died. A value taken out of the document keeps them alive, so the
// counted-pointer semantics of values stay what they are; the price is that a single
// surviving value holds the memory of its whole document. Not for use outside json/.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/types.h"

namespace json::detail {

class TJsonPool {
 public:
  // size_hint: about how many bytes the document will need (0 when unknown).
  static TJsonPool* New(std::size_t size_hint);

  TJsonPool(const TJsonPool&) = delete;
  TJsonPool& operator=(const TJsonPool&) = delete;

  // Only the parse that builds the document allocates, from one thread.
  void* Allocate(std::size_t size) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > FFree) NewBlock(size);
    void* p = FNext;
    FNext += size;
    FFree -= size;
    return p;
  }
  // A text of at most max_units units, its length first: the units are written after
  // BeginText, and EndText gives back the room the text did not take. Nothing else may be
  // allocated in between.
  std::uint32_t* BeginText(std::size_t max_units) {
    return static_cast<std::uint32_t*>(Allocate(sizeof(std::uint32_t) + max_units * sizeof(rtl::Char)));
  }
  static rtl::Char* TextUnits(std::uint32_t* text) { return reinterpret_cast<rtl::Char*>(text + 1); }
  void EndText(std::uint32_t* text, std::size_t units) {
    *text = static_cast<std::uint32_t>(units);
    char* end = reinterpret_cast<char*>(text) +
                ((sizeof(std::uint32_t) + units * sizeof(rtl::Char) + kAlign - 1) & ~(kAlign - 1));
    FFree += static_cast<std::size_t>(FNext - end);
    FNext = end;
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
  }
  // Room for one value. Values lie on pages of their own that begin with their pool, so a
  // value finds its pool from its address and needs no field for it.
  void* AllocateValue() {
    if (FValueNext == FValueEnd) NewValuePage();
    void* p = FValueNext;
    FValueNext += sizeof(TJsonObject);
    return p;
  }
  static TJsonPool* Of(const TJsonObject* v) {
    return *reinterpret_cast<TJsonPool* const*>(reinterpret_cast<std::uintptr_t>(v) & ~(kPage - 1));
  }

  // A member name kept once per document: every entry of that name shares the text.
  struct TName {
    const rtl::Char* Text;  // NUL-terminated
    std::uint32_t Length;
    rtl::Cardinal Hash;     // the member table's hash of the name
    const TJsonPackedName* Record;  // the same, as packed members point to it
  };
  TName Intern(std::u16string_view name);

  // The pool lives while its parse builds and while any value made in it lives. The
  // values are counted without a locked step while the parse makes them (nobody else can
  // see them yet): the parse's hold is a large count that its end trades for the number
  // made. Values may die on any thread, several at once when a document is torn down.
  void Made() { FMade.store(FMade.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  void EndBuild() {
    FBuilding.store(false, std::memory_order_relaxed);
    Release(kHold - FMade.load(std::memory_order_relaxed));
  }
  void Release(std::int64_t n) {
    if (FCount.fetch_sub(n, std::memory_order_acq_rel) == n) Dispose();
  }
  // A document read whole by one parse is freed whole once its root dies: its values,
  // tables, lists and texts own nothing outside the pool, and nobody else holds them. Any
  // way to reach a value inside it (a reference added, its table or list handed out, a
  // change) makes it a document like any other, whose values die one by one.
  void Seal(const TJsonObject* root) {
    FRoot = root;
    FWhole.store(true, std::memory_order_relaxed);
  }
  void Touch() {
    if (FWhole.load(std::memory_order_relaxed)) FWhole.store(false, std::memory_order_relaxed);
  }
  bool IsRoot(const TJsonObject* v) const { return v == FRoot; }
  // Whether the root v's death frees the document whole; if so it has done so.
  bool FreeWhole(const TJsonObject* v) {
    if (v != FRoot || !FWhole.load(std::memory_order_relaxed)) return false;
    Release(FCount.load(std::memory_order_acquire));
    return true;
  }
  // How many values made here are alive: all of them at the end of a run, roughly
  // while another thread parses.
  static std::int64_t LiveValues();
  // Gives back the blocks kept for later documents.
  static void FreeSpareBlocks();

 private:
  // Nothing made here needs more than a pointer's alignment.
  static constexpr std::size_t kAlign = 8;
  static constexpr std::size_t kPage = 4096;
  // A value page's pool pointer, padded to a whole value.
  static constexpr std::size_t kPageHeader = sizeof(TJsonObject);
  struct TBlock {
    TBlock* Next;
    std::size_t Size;
  };

  static constexpr std::int64_t kHold = std::int64_t{1} << 62;

  explicit TJsonPool(std::size_t block_size) : FBlockSize(block_size) {}
  void NewBlock(std::size_t size);
  void NewValuePage();
  void Dispose();
  void GrowNames();

  std::atomic<std::int64_t> FCount{kHold};
  std::atomic<std::int64_t> FMade{0};
  std::atomic<bool> FBuilding{true};
  std::atomic<bool> FWhole{false};
  const TJsonObject* FRoot = nullptr;
  // Every live pool, for the count of live values.
  TJsonPool* FPrior = nullptr;
  TJsonPool* FNextPool = nullptr;
  TBlock* FBlocks = nullptr;
  // General room runs up from FNext; value pages are taken from the block's end down.
  char* FNext = nullptr;
  std::size_t FFree = 0;
  char* FValueNext = nullptr;
  char* FValueEnd = nullptr;
  std::size_t FBlockSize;
  // Open addressing by hash; a slot without text is free. Kept at most half full.
  std::vector<TName> FNames;
  std::size_t FNameCount = 0;
};

// The parse's hold on its pool: made by Start, given up when the parse ends.
class TJsonPoolHold {
 public:
  TJsonPoolHold() = default;
  TJsonPoolHold(const TJsonPoolHold&) = delete;
  TJsonPoolHold& operator=(const TJsonPoolHold&) = delete;
  ~TJsonPoolHold() { Reset(); }

  TJsonPool* Get() const { return FPool; }
  void Start(std::size_t size_hint) {
    Reset();
    FPool = TJsonPool::New(size_hint);
  }
  void Reset() {
    if (FPool != nullptr) std::exchange(FPool, nullptr)->EndBuild();
  }

 private:
  TJsonPool* FPool = nullptr;
};

// The parser's way to make values: from the pool when it has one, else as Create does.
struct TPooledValues {
  static IJsonObject Make(TJsonPool* pool, TJsonType jt);
  static IJsonObject Make(TJsonPool* pool, bool b);
  static IJsonObject Make(TJsonPool* pool, rtl::Int64 i);
  static IJsonObject Make(TJsonPool* pool, double d);
  static IJsonObject Make(TJsonPool* pool, rtl::Currency c);
  static IJsonObject Make(TJsonPool* pool, rtl::String&& s);
  // A number or truth value of kind jt whose payload has the bits given, holding the one
  // reference the caller takes over.
  static TJsonObject* NewScalar(TJsonPool* pool, TJsonType jt, std::uint64_t bits) {
    auto* v = new (pool->AllocateValue()) TJsonObject(pool, jt, bits);
    pool->Made();
    return v;
  }
  // A string value of a text made by the pool's BeginText and EndText.
  static IJsonObject MakeText(TJsonPool* pool, const std::uint32_t* text);
  // Adds the member to the table of a value made by Make with the same pool.
  static void PutMember(TJsonPool* pool, TJsonTableString* table, std::u16string_view name, IJsonObject&& value);
  static void PutMember(TJsonPool* pool, TJsonTableString* table, const TJsonPool::TName& name, IJsonObject&& value);
  // A member waiting for its table: its name's hash beside it for the sort, and its place.
  struct TWaitingMember {
    rtl::Cardinal Hash;
    std::uint32_t Place;
    const TJsonPackedName* Name;
    void* Value;  // one reference
  };
  // Gives a new table its members, count of them from members: sorted into member order
  // in place, a name met twice keeps its first place and its last value.
  static void SetMembers(TJsonPool* pool, TJsonTableString* table, TWaitingMember* members, rtl::Integer count);
  // An array value (made by Make) gets its elements, moved from items.
  // The array takes the references items hold.
  static void SetItems(TJsonPool* pool, const IJsonObject& array, TJsonObject* const* items, rtl::Integer count) {
    array->FO.Arr->TakeItems(items, count, pool->Allocate(static_cast<std::size_t>(count) * sizeof(IJsonObject)));
  }
  // The table of an object value made by Make, without giving up the whole-document
  // teardown as AsObject does.
  static TJsonTableString* Table(const IJsonObject& object) { return object->FO.Obj; }
  template <class Fill>
  static IJsonObject Filled(TJsonPool* pool, TJsonType jt, Fill fill);
};

}  // namespace json::detail

namespace json {
inline TJsonObject::TJsonObject(detail::TJsonPool* /*pool*/, TJsonType jt, std::uint64_t bits)
    : FDataType(jt), FPooled(true) {
  FO.Int = static_cast<rtl::Int64>(bits);
}
inline detail::TJsonPool* TJsonObject::Pool() const { return FPooled ? detail::TJsonPool::Of(this) : nullptr; }
}  // namespace json
