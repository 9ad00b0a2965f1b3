/*
 * Creates the token cache before the busy state and frees them in reverse.
 */
#include "app/rpc/rpc_unit.h"

#include "app/rpc/rpc_state.h"

namespace app {

void InitializeRpc() {
  detail::CreateTokenCache();
  detail::CreateBusyState();
}

void FinalizeRpc() {
  detail::FreeBusyState();
  detail::FreeTokenCache();
}

}  // namespace app
