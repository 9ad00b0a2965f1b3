#pragma once
// Included into every test source (see cmake/modules.cmake): GoogleTest prints String
// values as UTF-8 text instead of escape codes, so a failing Cyrillic comparison reads.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/rtl/utf.h"

namespace testing::internal {

template <>
class UniversalPrinter<std::u16string> {
 public:
  static void Print(const std::u16string& value, std::ostream* os) { *os << "u\"" << rtl::StringToUtf8(value) << "\""; }
};

}  // namespace testing::internal
