#include "net/net_unit.h"

#include "net/socket_binding.h"

namespace net {

void InitializeNet() { StartSocketLayer(); }

void FinalizeNet() { StopSocketLayer(); }

}  // namespace net
