#pragma once
// Helpers shared by the variant tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct CastCase {
  rtl::Variant Source;
  rtl::TVarType Target;
  rtl::Variant Expected;  // ignored when an error is expected
  std::string Raised;     // "" for success
};

// Each case converted with VarAsType: the value it gives, or the exception it raises.
inline void CheckCasts(const std::vector<CastCase>& cases) {
  for (const CastCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Source) + " -> " + rtl::StringToUtf8(rtl::VarTypeAsText(c.Target)));
    rtl::Variant result;
    const std::string raised = RaisedBy([&] { result = rtl::VarAsType(c.Source, c.Target); });
    EXPECT_EQ(raised, c.Raised);
    if (c.Raised.empty() && raised.empty()) {
      EXPECT_TRUE(Identical(result, c.Expected))
          << "got " << testing::PrintToString(result) << ", expected " << testing::PrintToString(c.Expected);
    }
  }
}

}  // namespace varianttest
