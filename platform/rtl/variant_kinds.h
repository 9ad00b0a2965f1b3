#pragma once
// Questions about a variant's kind that callers ask on every value of a walk, answered
// without a conversion.

#include "platform/rtl/variant.h"

namespace rtl {

// The integer kinds whose every value an Int64 holds exactly (varUInt64 is not one): two
// such values are equal exactly when their AsInt64 are.
constexpr bool VarTypeFitsInt64(TVarType Type) {
  switch (Type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return true;
    default:
      return false;
  }
}

}  // namespace rtl
