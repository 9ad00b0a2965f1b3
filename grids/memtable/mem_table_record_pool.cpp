#include "grids/memtable/mem_table_record_pool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace vd {

namespace {

// Sixteen kilobytes: a few hundred records a slab, so a small table takes little, and the
// aligned allocation stays far below the size the heap would map on its own.
constexpr std::size_t kSlabBytes = std::size_t{16} << 10;
constexpr std::size_t kHeadBytes = 48;

}  // namespace

// A slab's head, then its slots. Slots never handed out yet are taken in order (Fresh counts
// them), so a new slab needs no free list made for it.
struct TMTRecordPoolVd::TSlab {
  TSlab* Prev = nullptr;
  TSlab* Next = nullptr;
  void* Free = nullptr;
  std::size_t Live = 0;
  std::size_t Fresh = 0;
  bool Linked = false;
};

TMTRecordPoolVd::TMTRecordPoolVd(std::size_t SlotBytes)
    : FSlotBytes((SlotBytes + kGranule - 1) / kGranule * kGranule),
      FSlotsPerSlab((kSlabBytes - kHeadBytes) / FSlotBytes) {
  static_assert(sizeof(TSlab) <= kHeadBytes);
}

TMTRecordPoolVd::~TMTRecordPoolVd() {
  if (FSpare != nullptr) std::free(FSpare);
}

TMTRecordPoolVd::TSlab* TMTRecordPoolVd::NewSlab() {
  if (FSpare != nullptr) return std::exchange(FSpare, nullptr);
  void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (memory == nullptr) throw std::bad_alloc();
  ++FSlabs;
  return ::new (memory) TSlab;
}

void TMTRecordPoolVd::Link(TSlab* Slab) noexcept {
  Slab->Prev = nullptr;
  Slab->Next = FRoom;
  if (FRoom != nullptr) FRoom->Prev = Slab;
  FRoom = Slab;
  Slab->Linked = true;
}

void TMTRecordPoolVd::Unlink(TSlab* Slab) noexcept {
  if (Slab->Prev != nullptr) Slab->Prev->Next = Slab->Next;
  if (Slab->Next != nullptr) Slab->Next->Prev = Slab->Prev;
  if (FRoom == Slab) FRoom = Slab->Next;
  Slab->Prev = Slab->Next = nullptr;
  Slab->Linked = false;
}

void* TMTRecordPoolVd::Allocate(std::size_t Size) {
  if (!Fits(Size)) return ::operator new(Size);
  const std::lock_guard<std::mutex> hold(FLock);
  if (FRoom == nullptr) Link(NewSlab());
  TSlab* slab = FRoom;
  void* slot = slab->Free;
  if (slot != nullptr) {
    slab->Free = *static_cast<void**>(slot);
  } else {
    slot = reinterpret_cast<std::uint8_t*>(slab) + kHeadBytes + slab->Fresh * FSlotBytes;
    ++slab->Fresh;
  }
  ++slab->Live;
  if (slab->Free == nullptr && slab->Fresh == FSlotsPerSlab) Unlink(slab);
  return slot;
}

void TMTRecordPoolVd::Release(void* At, std::size_t Size) noexcept {
  if (At == nullptr) return;
  if (!Fits(Size)) {
    ::operator delete(At);
    return;
  }
  auto* slab = reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(At) & ~(kSlabBytes - 1));
  const std::lock_guard<std::mutex> hold(FLock);
  *static_cast<void**>(At) = slab->Free;
  slab->Free = At;
  if (--slab->Live != 0) {
    if (!slab->Linked) Link(slab);
    return;
  }
  if (slab->Linked) Unlink(slab);
  if (FSpare == nullptr) {
    FSpare = ::new (slab) TSlab;
    return;
  }
  slab->~TSlab();
  std::free(slab);
  --FSlabs;
}

std::size_t TMTRecordPoolVd::Slabs() const {
  const std::lock_guard<std::mutex> hold(FLock);
  return FSlabs;
}

}  // namespace vd
