#pragma once
// Small pieces the in-memory table's files share.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace vd {

// Stores Value and tells whether anything changed, so a setter reports only real changes.
template <class T>
bool MTStoreChange(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// The platform's list error for a position outside a list or a value array.
[[noreturn]] inline void MTListIndexError(rtl::Integer Index) {
  throw rtl::CreateFmt<rtl::EListError>(u"List index out of bounds (%d)", {Index});
}

}  // namespace vd
