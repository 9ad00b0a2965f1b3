/*
 * Serves node memory from per-tree slots with the heap as fallback. A making scope sets the
 * thread's current pool, Allocate asks that pool for a slot when the size matches, and Release
 * reads the header in front of the node to find where it goes back. Take and Give keep a free list
 * and a live count, and that count decides when blocks, or an abandoned pool itself, are freed.
 */
#include "grids/axis/grouping/group_node_pool.h"

#include <sanitizer/asan_interface.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vd {

namespace {

// The pool the tree making nodes on this thread lent; trees live on the interface thread.
thread_local TGroupNodePoolVd* gMakingPool = nullptr;

// Rounds up to a multiple of To, so consecutive slots keep their headers aligned: 20 to 8 gives 27
// / 8 * 8 = 24.
constexpr std::size_t RoundUp(std::size_t Size, std::size_t To) { return (Size + To - 1) / To * To; }

}  // namespace

TGroupNodePoolVd::TGroupNodePoolVd(std::size_t NodeSize)
    : FNodeSize(NodeSize), FSlotSize(kHeaderSize + RoundUp(NodeSize, alignof(THeader))) {}

TGroupNodePoolVd::~TGroupNodePoolVd() { FreeBlocks(); }

void TGroupNodePoolVd::NewBlock() {
  const std::size_t size =
      FBlocks.empty() ? kFirstBlockBytes : std::min(FBlocks.back().Size * 2, kLargestBlockBytes);
  // A block of the largest size is aligned to its own size, so that one huge page can back it
  // whole.
  void* bytes = std::aligned_alloc(size == kLargestBlockBytes ? kLargestBlockBytes : alignof(THeader), size);
  if (bytes == nullptr) throw std::bad_alloc();
  // A million nodes take two hundred megabytes, which in small pages fault in one by one.
  if (size == kLargestBlockBytes) madvise(bytes, size, MADV_HUGEPAGE);
  FBlocks.push_back({static_cast<unsigned char*>(bytes), size});
  FUsedInBlock = 0;
}

void TGroupNodePoolVd::FreeBlocks() {
  for (const TBlock& block : FBlocks) {
    // Slots given back are still poisoned here, and the heap may hand these bytes to other code.
    ASAN_UNPOISON_MEMORY_REGION(block.Bytes, block.Size);
    std::free(block.Bytes);
  }
  FBlocks.clear();
  // The free list runs through the blocks just freed, so it must be dropped with them.
  FFree = nullptr;
  FUsedInBlock = 0;
}

// Scopes nest: the former pool is kept and comes back when the scope ends, so they must end in
// reverse order.
TGroupNodePoolVd::TMaking::TMaking(TGroupNodePoolVd* Pool) : FSaved(gMakingPool) { gMakingPool = Pool; }

TGroupNodePoolVd::TMaking::~TMaking() { gMakingPool = FSaved; }

void* TGroupNodePoolVd::Allocate(std::size_t Size) {
  TGroupNodePoolVd* pool = gMakingPool;
  if (pool != nullptr && Size == pool->FNodeSize) return pool->Take();
  auto* header = static_cast<THeader*>(::operator new(kHeaderSize + Size));
  header->Pool = nullptr;
  return reinterpret_cast<unsigned char*>(header) + kHeaderSize;
}

void TGroupNodePoolVd::Release(void* Node) {
  if (Node == nullptr) return;
  auto* header = reinterpret_cast<THeader*>(static_cast<unsigned char*>(Node) - kHeaderSize);
  if (header->Pool == nullptr) {
    ::operator delete(header);
    return;
  }
  header->Pool->Give(header);
}

void* TGroupNodePoolVd::Take() {
  THeader* slot = FFree;
  if (slot != nullptr) {
    // The link is read before the pool is written below, since both share the header's one word.
    FFree = slot->NextFree;
  } else {
    if (FBlocks.empty() || FUsedInBlock + FSlotSize > FBlocks.back().Size) NewBlock();
    slot = reinterpret_cast<THeader*>(FBlocks.back().Bytes + FUsedInBlock);
    FUsedInBlock += FSlotSize;
  }
  slot->Pool = this;
  ++FLive;
  unsigned char* node = reinterpret_cast<unsigned char*>(slot) + kHeaderSize;
  ASAN_UNPOISON_MEMORY_REGION(node, FNodeSize);
  return node;
}

void TGroupNodePoolVd::Give(THeader* Slot) {
  // The header stays readable, because it now carries the free list's link.
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<unsigned char*>(Slot) + kHeaderSize, FNodeSize);
  Slot->NextFree = FFree;
  FFree = Slot;
  if (--FLive > 0) return;
  if (FAbandoned) {
    // Nothing of the pool may be touched after this.
    delete this;
    return;
  }
  // The tree holds no node: its blocks go back to the heap until it makes nodes again.
  FreeBlocks();
}

void TGroupNodePoolVd::Abandon() {
  FAbandoned = true;
  if (FLive == 0) delete this;
}

}  // namespace vd
