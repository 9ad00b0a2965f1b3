/*
 * Passes each text to the debugger output under the appender's lock.
 */
#include "logging/ods_appender.h"

#include "platform/sys/debug_output.h"

namespace logging {

void TLogODSAppender::WriteText(const String& Text) {
  sys::TLockGuard Guard(FCriticalAppender);
  sys::OutputDebugString(Text);
}

}  // namespace logging
