#pragma once
// The library's memory stream: it grows its block in larger steps than the platform's,
// rounded to twice HalfMemoryDelta.

#include "platform/rtl/streams.h"

namespace vd {

class TMemoryStreamVd : public rtl::TMemoryStream {
  RTL_CLASS(TMemoryStreamVd, rtl::TMemoryStream)
 public:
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
