#pragma once
// Horizontal alignment of text in a cell, a caption or a column: one enumeration for the
// whole platform, so the framework's controls and the data layer's fields speak of the
// same type. Both namespaces bring the names in with using-declarations.

#include "platform/rtl/published.h"

namespace rtl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
RTL_ENUM_INFO(TAlignment, taLeftJustify, taRightJustify, taCenter)

}  // namespace rtl
