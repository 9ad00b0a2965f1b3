#pragma once
// Readings many tests make: the middle of a rectangle, where a click lands, and the lines of
// a string list as standard strings, which an expectation compares and prints.

#include <string>
#include <vector>

#include "platform/gfx/types.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"

namespace vd_test {

inline gfx::TPoint Middle(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

inline std::vector<std::string> Lines(rtl::TStrings* Strings) {
  std::vector<std::string> result;
  for (rtl::Integer i = 0; i < Strings->Count(); ++i) result.push_back(rtl::StringToUtf8(Strings->Strings(i)));
  return result;
}

}  // namespace vd_test
