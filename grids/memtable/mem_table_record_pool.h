#pragma once
// Where a table's records live: slabs of equal slots taken from the heap a few thousand
// records at a time, each slot a record without the heap's own header before it. A million
// records are kept at once, and that header and its rounding would cost each one eight
// bytes more. A slot is found again from its address alone (slabs are aligned to their
// size), a freed slot goes on its slab's free list, and a slab whose last record leaves
// goes back to the heap, so a table that shrinks gives its memory back as the heap would.
// Safe to use from any thread.

#include <cstddef>
#include <mutex>

namespace vd {

class TMTRecordPoolVd {
 public:
  // The bytes of one slot: requests of any other size go to the heap.
  explicit TMTRecordPoolVd(std::size_t SlotBytes);
  TMTRecordPoolVd(const TMTRecordPoolVd&) = delete;
  TMTRecordPoolVd& operator=(const TMTRecordPoolVd&) = delete;
  // Every slot must be free by then.
  ~TMTRecordPoolVd();

  // Bytes for one object of Size bytes; raises std::bad_alloc when there is none.
  void* Allocate(std::size_t Size);
  // At came from Allocate(Size).
  void Release(void* At, std::size_t Size) noexcept;

  // Slabs held now, the spare one included.
  [[nodiscard]] std::size_t Slabs() const;

 private:
  struct TSlab;
  // Whether a request of Size bytes takes a slot: slots are rounded up to eight bytes.
  [[nodiscard]] bool Fits(std::size_t Size) const { return Size <= FSlotBytes && Size + kGranule > FSlotBytes; }
  TSlab* NewSlab();
  void Link(TSlab* Slab) noexcept;
  void Unlink(TSlab* Slab) noexcept;

  static constexpr std::size_t kGranule = 8;
  const std::size_t FSlotBytes;
  const std::size_t FSlotsPerSlab;
  mutable std::mutex FLock;
  // The slabs with a free slot; a full slab is on no list.
  TSlab* FRoom = nullptr;
  // One empty slab kept, so that a record made and freed over and over does not take and
  // give back a slab each time.
  TSlab* FSpare = nullptr;
  std::size_t FSlabs = 0;
};

}  // namespace vd
