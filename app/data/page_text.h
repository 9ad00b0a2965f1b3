#pragma once
// Texts from the clinic service go into the page inside JavaScript string literals, so
// they are escaped: a quote or line break in a name must neither end the literal nor
// break the script, and "</" must not close the page's script element.

#include "platform/rtl/types.h"

namespace app {

// S with \ " CR LF U+2028 U+2029 escaped and every "</" written "<\/"; the quotes around
// the literal are the caller's.
rtl::String EscapeJavaScriptText(const rtl::String& S);

}  // namespace app
