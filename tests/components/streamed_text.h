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

}  // namespace vd_test
