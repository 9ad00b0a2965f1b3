/*
 * Start-up records the calling thread as the main one; shutdown does nothing.
 */
#include "platform/sys/sys_unit.h"

#include "platform/sys/thread.h"

namespace sys {

void InitializeSys() { InitializeThreads(); }

void FinalizeSys() {}

}  // namespace sys
