#include "components/base/memory_stream.h"

#include <cstdlib>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace vd {
namespace {

[[noreturn]] void RaiseOutOfMemory() { throw rtl::EStreamError(u"Out of memory while expanding memory stream"); }

}  // namespace

void* TMemoryStreamVd::Realloc(rtl::Integer& NewCapacity) {
  if (NewCapacity < 0) RaiseOutOfMemory();
  // A step of 0 would divide by zero; below 1 the request is taken as it is.
  if (NewCapacity > 0 && NewCapacity != Size() && FHalfMemoryDelta > 0) {
    const rtl::Int64 step = rtl::Int64{FHalfMemoryDelta} * 2;
    const rtl::Int64 rounded = (NewCapacity + step - 1) / step * step;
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
  return block;
}

}  // namespace vd
