#pragma once
// Helpers shared by the variant tests.

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace varianttest {

// The class name of the exception the action raises, or "" when it raises none.
template <class F>
std::string RaisedBy(F&& action) {
  try {
    action();
  } catch (const rtl::Exception& e) {
    return rtl::StringToUtf8(e.ClassName());
  }
  return "";
}

// A currency from its raw count of ten-thousandths.
inline rtl::Currency Curr(rtl::Int64 raw) { return rtl::Currency::FromRaw(raw); }

// Same kind and same value.
inline bool Identical(const rtl::Variant& a, const rtl::Variant& b) {
  if (a.VarType() != b.VarType()) return false;
  if (rtl::VarIsEmpty(a) || rtl::VarIsNull(a)) return true;
  return a == b;
}

}  // namespace varianttest
