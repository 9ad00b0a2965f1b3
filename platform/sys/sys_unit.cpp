#include "platform/sys/sys_unit.h"

namespace sys {

void InitializeSys() {}

void FinalizeSys() {}

}  // namespace sys
