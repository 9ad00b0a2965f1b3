#include "components/base/memory_stream.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace vd {
namespace {

[[noreturn]] void RaiseOutOfMemory() { throw rtl::EStreamError(u"Out of memory while expanding memory stream"); }

constexpr rtl::Int64 kHugePage = rtl::Int64{1} << 21;

// Asks the kernel to back the block's pages with huge pages. A fresh page costs a fault,
// and a fault is dear (tens of microseconds under some hypervisors): one per 2 MiB instead
// of one per 4 KiB. The whole page range of the allocation is advised, so that a block the
// allocator mapped on its own stays one mapping the allocator can still grow in place.
void AdviseHugePages(void* Block) {
#ifdef MADV_HUGEPAGE
  static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(Block);
  const std::uintptr_t first = start & ~(pageSize - 1);
  const std::uintptr_t end = (start + malloc_usable_size(Block) + pageSize - 1) & ~(pageSize - 1);
  // Advice only: where the kernel has no huge pages the block works as before.
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)Block;
#endif
}

}  // namespace

void* TMemoryStreamVd::Realloc(rtl::Integer& NewCapacity) {
  if (NewCapacity < 0) RaiseOutOfMemory();
  // A step of 0 would divide by zero; below 1 the request is taken as it is.
  if (NewCapacity > 0 && NewCapacity != Size() && FHalfMemoryDelta > 0) {
    const rtl::Int64 step = rtl::Int64{FHalfMemoryDelta} * 2;
    rtl::Int64 rounded = (NewCapacity + step - 1) / step * step;
    // A large block grows to a huge page's edge at least one huge page past the request:
    // the huge page a write reaches then lies wholly in the block when it is first touched.
    // The edge is reckoned from where the block is now, where the allocator mostly grows it.
    if (NewCapacity >= kHugeFrom && NewCapacity > FCapacity) {
      const auto at = static_cast<rtl::Int64>(reinterpret_cast<std::uintptr_t>(Memory()) & (kHugePage - 1));
      const rtl::Int64 edge = (at + NewCapacity + 2 * kHugePage - 1) / kHugePage * kHugePage - at;
      if (edge <= std::numeric_limits<rtl::Integer>::max()) rounded = std::max(rounded, edge);
    }
    if (rounded > std::numeric_limits<rtl::Integer>::max()) RaiseOutOfMemory();
    NewCapacity = static_cast<rtl::Integer>(rounded);
  }
  void* block = Memory();
  if (NewCapacity == FCapacity) return block;
  if (NewCapacity == 0) {
    std::free(block);
    return nullptr;
  }
  // The block must stay a C heap block: the platform stream frees it with free().
  block = std::realloc(block, static_cast<std::size_t>(NewCapacity));
  if (block == nullptr) RaiseOutOfMemory();
  if (NewCapacity >= kHugeFrom) AdviseHugePages(block);
  return block;
}

}  // namespace vd
