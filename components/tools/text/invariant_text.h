#pragma once
// Text for numbers, currency and date-times that reads the same in every locale: the
// conversions run under fixed settings, which are installed in the process-wide format
// settings for the call and taken back on every way out. UI thread only.

#include "platform/rtl/variant.h"

namespace vd {

// The platform's general float text with "." as the decimal separator.
rtl::String FloatToInvariantStrVd(rtl::Extended Value);
// Currency and date-time values through their own conversions, anything else as text.
// A date-time keeps whole seconds; one without a time part prints as the date alone.
rtl::String VarToInvariantStrVd(const rtl::Variant& Value);
rtl::Variant InvariantStrToVarVd(const rtl::String& Text, rtl::TVarType VarType);

}  // namespace vd
