#pragma once
// Integer sizes a program may set to any value, added and subtracted without running past
// the Integer range: the sum is worked out in 64 bits and held at the nearer end of the
// range.

#include <algorithm>
#include <limits>

#include "platform/rtl/types.h"

namespace rtl {

constexpr Integer ClampToInteger(Int64 Value) {
  return static_cast<Integer>(std::clamp<Int64>(Value, std::numeric_limits<Integer>::min(),
                                                std::numeric_limits<Integer>::max()));
}
constexpr Integer SaturatingAdd(Integer A, Integer B) { return ClampToInteger(Int64{A} + B); }
constexpr Integer SaturatingSub(Integer A, Integer B) { return ClampToInteger(Int64{A} - B); }

}  // namespace rtl
