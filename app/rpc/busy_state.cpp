#include "app/rpc/busy_state.h"

#include <utility>

#include "app/rpc/rpc_state.h"
#include "platform/rtl/exceptions.h"

namespace app {

namespace {

// Made by the rpc unit; calls only come from the UI thread, so no lock.
TRpcBusyHook* GBusyHook = nullptr;
rtl::Integer GBusyCount = 0;

void Tell(bool Busy) {
  if (GBusyHook == nullptr || !*GBusyHook) return;
  // The hook moves a cursor; its failure must not replace the call's own result or error.
  try {
    (*GBusyHook)(Busy);
  } catch (...) {
  }
}

}  // namespace

namespace detail {

void CreateBusyState() {
  if (GBusyHook == nullptr) GBusyHook = new TRpcBusyHook;
  GBusyCount = 0;
}

void FreeBusyState() {
  delete GBusyHook;
  GBusyHook = nullptr;
}

}  // namespace detail

void SetRpcBusyHook(TRpcBusyHook Hook) {
  if (GBusyHook == nullptr) throw rtl::EInvalidOperation(u"The rpc unit is not initialized");
  *GBusyHook = std::move(Hook);
}

rtl::Integer RpcBusyCount() { return GBusyCount; }

TRpcBusy::TRpcBusy() {
  if (++GBusyCount == 1) Tell(true);
}

TRpcBusy::~TRpcBusy() {
  if (--GBusyCount == 0) Tell(false);
}

}  // namespace app
