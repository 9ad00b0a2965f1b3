#pragma once
// The library's memory stream: it grows its block in larger steps than the platform's,
// rounded to twice HalfMemoryDelta. A block of kHugeFrom bytes or more grows to a 2 MiB edge
// with 2 MiB to spare and is backed by huge pages where the kernel has them, so that
// filling it costs one page fault per 2 MiB instead of one per 4 KiB.

#include "platform/rtl/streams.h"

namespace vd {

class TMemoryStreamVd : public rtl::TMemoryStream {
  RTL_CLASS(TMemoryStreamVd, rtl::TMemoryStream)
 public:
  static constexpr rtl::Integer kHugeFrom = rtl::Integer{4} << 20;

  TMemoryStreamVd() = default;
  rtl::Integer HalfMemoryDelta() const { return FHalfMemoryDelta; }
  // A value below 1 turns the rounding off: capacities are then taken as requested.
  void SetHalfMemoryDelta(rtl::Integer Value) { FHalfMemoryDelta = Value; }

 protected:
  void* Realloc(rtl::Integer& NewCapacity) override;

 private:
  rtl::Integer FHalfMemoryDelta = 4096;
};

}  // namespace vd
