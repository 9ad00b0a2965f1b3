#pragma once
// The Boolean words every logging option understands ("append", "acceptOnMatch",
// "ignoreCase", additivity, "logging.configDebug").

#include "platform/rtl/types.h"

namespace logging {

// "true" and "yes" give true, "false" and "no" give false, in any case; anything else
// gives Default, so a misspelt value keeps whatever the caller had.
bool ParseBooleanOption(const rtl::String& Value, bool Default);

}  // namespace logging
