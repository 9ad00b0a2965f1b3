#pragma once
// What the language manager's files share and nobody else needs.

#include "platform/rtl/types.h"

namespace vd::language_detail {

// The resource folder's sub-folder under the current directory by default.
constexpr const char16_t* kDefaultResourceSubFolder = u"/Res";
// The prefix the last embedded language search looked for.
rtl::String& LastEmbeddedPrefix();

}  // namespace vd::language_detail
