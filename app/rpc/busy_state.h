#pragma once
// The busy state of the service calls: every call to the service counts itself in while
// it runs, and a hook hears when the first call starts and when the last one ends. The
// window layer hangs the hourglass cursor on it; a login nested in a call (token
// renewal) therefore does not end the busy state early.

#include <functional>

#include "platform/rtl/types.h"

namespace app {

// Called with true when the count goes from 0 to 1, with false when it returns to 0.
using TRpcBusyHook = std::function<void(bool Busy)>;

// An empty hook removes it. The rpc unit must be initialized.
void SetRpcBusyHook(TRpcBusyHook Hook);
// How many calls are running now.
rtl::Integer RpcBusyCount();

// Counts one call in for its lifetime.
class TRpcBusy {
 public:
  TRpcBusy();
  ~TRpcBusy();
  TRpcBusy(const TRpcBusy&) = delete;
  TRpcBusy& operator=(const TRpcBusy&) = delete;
};

}  // namespace app
