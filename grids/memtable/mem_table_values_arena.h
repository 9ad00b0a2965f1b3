#pragma once
// Where the value blocks of one record layout live: carved from regions of up to 32 KiB in
// rooms of two-byte steps, without the heap's size word before each and its rounding to
// sixteen, which a million blocks of ten fields would pay some eighteen bytes each for. A
// room that comes free goes on the list of its size and is the next one handed out of that
// size; when the last room goes the regions go back to the heap, so a table emptied, or
// freed with its structure, gives its memory back. Rooms above kMaxRoom come from the heap.
// A layout's blocks are the values of one table's records, made and freed by whoever works
// that table, one thread at a time as the table itself is: the arena takes no lock, which
// would cost a fill two atomic operations per record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd {

class TMTValuesArenaVd {
 public:
  // Blocks read their values at any alignment, so a room is rounded to two bytes only.
  static constexpr std::size_t kGranule = 2;
  // The smallest room holds the link a free room keeps.
  static constexpr std::size_t kMinRoom = sizeof(void*);
  static constexpr std::size_t kMinClass = kMinRoom / kGranule;
  static_assert(kMinRoom % kGranule == 0);
  // The largest room class: a room of kMaxClass * kGranule bytes.
  static constexpr std::size_t kMaxClass = 511;
  static constexpr std::size_t kMaxRoom = kMaxClass * kGranule;

  TMTValuesArenaVd() = default;
  TMTValuesArenaVd(const TMTValuesArenaVd&) = delete;
  TMTValuesArenaVd& operator=(const TMTValuesArenaVd&) = delete;
  // Every room must be free by then.
  ~TMTValuesArenaVd();

  // The class of the room that holds Bytes: 0 when the heap must.
  static std::size_t ClassOf(std::size_t Bytes) {
    return Bytes <= kMaxRoom ? (std::max<std::size_t>(Bytes, kMinRoom) + kGranule - 1) / kGranule : 0;
  }
  // A room of Class * kGranule bytes, aligned to two; raises std::bad_alloc when there is
  // none. Class is kMinClass..kMaxClass.
  void* Allocate(std::size_t Class);
  // At came from Allocate(Class).
  void Release(void* At, std::size_t Class) noexcept;
  // Whether the room at At, of Class, now is of NewClass where it lies: only the room carved
  // last can, by moving the end of what was carved. A table filled record by record settles
  // each block there, so a fill copies no block.
  bool Resize(void* At, std::size_t Class, std::size_t NewClass) noexcept;

  // Rooms handed out now, and the regions held for them.
  [[nodiscard]] std::size_t Live() const { return FLive; }
  [[nodiscard]] std::size_t Regions() const { return FRegions.size(); }

 private:
  static std::size_t RegionBytes(std::size_t I);
  // Takes the next region; what was left of the last one goes on the free list of its size.
  void NewRegion();
  void FreeRegions() noexcept;
  void Push(void* At, std::size_t Class) noexcept;

  void* FFree[kMaxClass + 1] = {};
  std::vector<void*> FRegions;
  std::uint8_t* FFresh = nullptr;
  std::uint8_t* FFreshEnd = nullptr;
  std::size_t FLive = 0;
};

}  // namespace vd
