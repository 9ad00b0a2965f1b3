#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/units.h"

namespace json {

void InitializeJson();
void FinalizeJson();
inline constexpr rtl::TUnit JsonUnit{"json", &InitializeJson, &FinalizeJson};

// Sends the number of values still alive to the debug output when it is not 0, and
// answers it; the library's shutdown does this.
rtl::Integer ReportLiveJsonValues();

}  // namespace json
