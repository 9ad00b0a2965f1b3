#include "net/net_unit.h"

namespace net {

void InitializeNet() {}

void FinalizeNet() {}

}  // namespace net
