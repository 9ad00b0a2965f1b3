#pragma once

#include "platform/rtl/units.h"

namespace json {

void InitializeJson();
void FinalizeJson();
inline constexpr rtl::TUnit JsonUnit{"json", &InitializeJson, &FinalizeJson};

}  // namespace json
