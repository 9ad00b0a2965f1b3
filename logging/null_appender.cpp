/*
 * Discards each text, taking no lock and keeping no state.
 */
#include "logging/null_appender.h"

namespace logging {

void TLogNullAppender::WriteText(const String&) {}

}  // namespace logging
