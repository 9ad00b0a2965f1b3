#pragma once
// Making and freeing the rpc layer's process-wide state; only the rpc unit calls these.

namespace app::detail {

void CreateTokenCache();
void FreeTokenCache();
void CreateBusyState();
void FreeBusyState();

}  // namespace app::detail
