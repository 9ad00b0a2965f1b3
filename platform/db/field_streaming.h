#pragma once
// What the field classes need to declare their published properties: a stored test for
// the properties whose starting value differs from class to class (a numeric field starts
// right-aligned, a string field with Size 20, a single-precision field with Precision 7),
// so that one constant default cannot say which values are untouched.

#include "platform/rtl/published.h"

namespace db::detail {

// Prop (an ordinal property) is stored only when its value differs from the value a new
// component of the instance's own class has.
rtl::TPropInfo StoredUnlessClassDefault(rtl::TPropInfo Prop);

}  // namespace db::detail
