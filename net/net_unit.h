/*
 * Pairs the network layer's start-up and shutdown in one unit constant.
 */
#pragma once

#include "platform/rtl/units.h"

namespace net {

void InitializeNet();
void FinalizeNet();
inline constexpr rtl::TUnit NetUnit{"net", &InitializeNet, &FinalizeNet};

}  // namespace net
