#include "logging/logging_unit.h"

#include "logging/bootstrap.h"
#include "logging/event.h"
#include "logging/hierarchy.h"
#include "logging/level.h"
#include "logging/ndc.h"

namespace logging {

namespace {

// The core objects: start time and process texts, nested context store, levels, the
// default factory, the default hierarchy with its root at error, the internal logger.
void InitializeLoggingCore() {
  InitializeEventState();
  InitializeNDC();
  InitializeLevels();
  InitializeLoggers();
}

// The hierarchy goes first (its appenders write their footers and may still report
// through the internal logger), the levels last.
void FinalizeLoggingCore() {
  FinalizeLoggers();
  FinalizeNDC();
  FinalizeLevels();
  FinalizeEventState();
}

}  // namespace

void InitializeLogging() {
  InitializeLoggingCore();
  // Class registries, then the configuration from "logging.cfg" beside the executable.
  InitializeLogBootstrap();
}

void FinalizeLogging() {
  FinalizeLogBootstrap();
  FinalizeLoggingCore();
}

}  // namespace logging
