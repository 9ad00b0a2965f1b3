#include "logging/logging_unit.h"

namespace logging {

void InitializeLogging() {}

void FinalizeLogging() {}

}  // namespace logging
