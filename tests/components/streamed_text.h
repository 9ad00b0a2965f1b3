#pragma once
// A component as it is filed, in the text form: what the filing tests read.

#include <string>

#include "platform/rtl/component.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"

namespace vd_test {

inline std::string StreamedText(rtl::TComponent* Component) {
  rtl::TMemoryStream binary;
  rtl::WriteComponent(&binary, Component);
  binary.SetPosition(0);
  rtl::TMemoryStream text;
  rtl::ObjectBinaryToText(&binary, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

// Component filed, the filing read into Copy, and Copy filed again: both filings in the
// text form, so a test compares them and shows the difference.
struct TFiledTwice {
  std::string First;
  std::string Second;
  bool SameBytes = false;
};

inline TFiledTwice FileAndReadBack(rtl::TComponent* Component, rtl::TComponent* Copy) {
  rtl::TMemoryStream first;
  rtl::WriteComponent(&first, Component);
  first.SetPosition(0);
  rtl::ReadComponent(&first, Copy);
  rtl::TMemoryStream second;
  rtl::WriteComponent(&second, Copy);
  TFiledTwice result;
  result.SameBytes = first.Size() == second.Size() &&
                     std::string(static_cast<const char*>(first.Memory()), static_cast<size_t>(first.Size())) ==
                         std::string(static_cast<const char*>(second.Memory()), static_cast<size_t>(second.Size()));
  result.First = StreamedText(Component);
  result.Second = StreamedText(Copy);
  return result;
}

}  // namespace vd_test
