// Slabs of records: every slot its own, freed slots taken again before a new slab, a slab
// whose last record leaves given back (one kept spare), and requests of another size left
// to the heap.

#include "grids/memtable/mem_table_record_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace vd;

namespace {

constexpr std::size_t kSlot = 56;

TEST(MemTableRecordPoolTest, SlotsAreDistinctAlignedAndGoBackWithTheirSlabs) {
  TMTRecordPoolVd pool(kSlot);
  std::vector<void*> slots;
  std::set<std::uintptr_t> seen;
  for (int i = 0; i < 2000; ++i) {
    void* slot = pool.Allocate(kSlot);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(void*), 0u);
    std::memset(slot, i & 0xFF, kSlot);
    seen.insert(reinterpret_cast<std::uintptr_t>(slot));
    slots.push_back(slot);
  }
  ASSERT_EQ(seen.size(), slots.size());
  // No two slots overlap, and each kept what was written into it.
  for (auto it = seen.begin(); std::next(it) != seen.end(); ++it) ASSERT_GE(*std::next(it) - *it, kSlot);
  for (std::size_t i = 0; i < slots.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char*>(slots[i])[kSlot - 1], static_cast<unsigned char>(i & 0xFF));
  const std::size_t full = pool.Slabs();
  EXPECT_GE(full, 2000 * kSlot / (16 << 10) + 1);

  // Every other slot freed: the slabs stay and the freed slots are what comes next.
  std::set<void*> freed;
  for (std::size_t i = 0; i < slots.size(); i += 2) {
    pool.Release(slots[i], kSlot);
    freed.insert(slots[i]);
  }
  EXPECT_EQ(pool.Slabs(), full);
  for (std::size_t i = 0; i < slots.size(); i += 2) {
    slots[i] = pool.Allocate(kSlot);
    EXPECT_EQ(freed.count(slots[i]), 1u);
  }
  EXPECT_EQ(pool.Slabs(), full);

  // All freed: one empty slab is kept for the next record, the rest go back.
  for (void* slot : slots) pool.Release(slot, kSlot);
  EXPECT_EQ(pool.Slabs(), 1u);
  void* again = pool.Allocate(kSlot);
  EXPECT_EQ(pool.Slabs(), 1u);
  pool.Release(again, kSlot);
}

TEST(MemTableRecordPoolTest, RequestsOfAnotherSizeGoToTheHeap) {
  TMTRecordPoolVd pool(kSlot);
  for (std::size_t size : {std::size_t{8}, kSlot - 8, kSlot + 1, std::size_t{4096}}) {
    SCOPED_TRACE(size);
    void* memory = pool.Allocate(size);
    std::memset(memory, 0x5A, size);
    EXPECT_EQ(pool.Slabs(), 0u);
    pool.Release(memory, size);
  }
  // A size that rounds to the slot's takes one.
  void* slot = pool.Allocate(kSlot - 3);
  EXPECT_EQ(pool.Slabs(), 1u);
  pool.Release(slot, kSlot - 3);
}

}  // namespace
