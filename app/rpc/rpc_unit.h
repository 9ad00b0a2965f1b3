#pragma once
// The process-wide state of the rpc layer: the token lock, the token cache and the busy
// state, made at start-up (the lock first) and freed at exit (the cache first).

#include "platform/rtl/units.h"

namespace app {

void InitializeRpc();
void FinalizeRpc();
inline constexpr rtl::TUnit RpcUnit{"app_rpc", &InitializeRpc, &FinalizeRpc};

}  // namespace app
