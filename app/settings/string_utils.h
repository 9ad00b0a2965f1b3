#pragma once
// Text helpers of the application: replacing every occurrence of a text in a long text
// (the page template's placeholders), and a position search from an offset.

#include "platform/rtl/types.h"

namespace app {

// text with every occurrence of old replaced by new, left to right; occurrences do not
// overlap and text that new brings in is not searched again. An empty old changes nothing.
rtl::String ReplaceAllText(const rtl::String& text, const rtl::String& old, const rtl::String& new_);

// The 1-based position of the first occurrence of old in text at or after offset, or 0
// (also when old or text is empty or old does not fit after offset).
rtl::Integer PosFrom(const rtl::String& old, const rtl::String& text, rtl::Integer offset);

}  // namespace app
