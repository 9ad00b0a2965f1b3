#pragma once
// Memory for the values a parse builds. One block allocator per parsed document hands out
// the values, their texts, member tables, member entries and names, and element lists (the
// slots of a list stay on the heap, where they can grow) by bumping a pointer, and nothing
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
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
  }

  // A member name kept once per document: every entry of that name shares the text.
  struct TName {
    const rtl::Char* Text;  // NUL-terminated
    std::uint32_t Length;
    rtl::Cardinal Hash;     // the member table's hash of the name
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
  // How many values made here are alive: all of them at the end of a run, roughly
  // while another thread parses.
  static std::int64_t LiveValues();
  // Gives back the blocks kept for later documents.
  static void FreeSpareBlocks();

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t);
  struct TBlock {
    TBlock* Next;
    std::size_t Size;
  };

  static constexpr std::int64_t kHold = std::int64_t{1} << 62;

  explicit TJsonPool(std::size_t block_size) : FBlockSize(block_size) {}
  void NewBlock(std::size_t size);
  void Dispose();
  void GrowNames();

  std::atomic<std::int64_t> FCount{kHold};
  std::atomic<std::int64_t> FMade{0};
  std::atomic<bool> FBuilding{true};
  // Every live pool, for the count of live values.
  TJsonPool* FPrior = nullptr;
  TJsonPool* FNextPool = nullptr;
  TBlock* FBlocks = nullptr;
  char* FNext = nullptr;
  std::size_t FFree = 0;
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
  // Adds the member to the table of a value made by Make with the same pool.
  static void PutMember(TJsonPool* pool, TJsonTableString* table, std::u16string_view name, IJsonObject&& value);
  static void PutMember(TJsonPool* pool, TJsonTableString* table, const TJsonPool::TName& name, IJsonObject&& value);
  // An array value (made by Make) gets its elements, moved from items.
  static void SetItems(const IJsonObject& array, IJsonObject* items, rtl::Integer count) {
    array->AsArray()->TakeItems(items, count);
  }
  template <class Fill>
  static IJsonObject Filled(TJsonPool* pool, TJsonType jt, Fill fill);
};

}  // namespace json::detail
