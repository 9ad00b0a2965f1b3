/*
 * Ties the logging framework's start and finish to a platform unit entry.
 */
#pragma once

#include "platform/rtl/units.h"

namespace logging {

void InitializeLogging();
void FinalizeLogging();
inline constexpr rtl::TUnit LoggingUnit{"logging", &InitializeLogging, &FinalizeLogging};

}  // namespace logging
