#pragma once
// The 128-bit identifier of interfaces and records, in its four-field form: a 32-bit, two
// 16-bit and eight 8-bit parts, the layout binary and text forms are defined over.

#include "platform/rtl/types.h"

namespace rtl {

struct TGUID {
  Cardinal D1 = 0;
  Word D2 = 0;
  Word D3 = 0;
  Byte D4[8] = {};

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }
};

static_assert(sizeof(TGUID) == 16, "TGUID must be 16 bytes with no padding");

}  // namespace rtl
