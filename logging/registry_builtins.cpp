/*
 * Enters the framework's own classes in the registries, so a configuration can name them without
 * the program registering anything. Of makes each class's static TLogClass on first use, and the
 * Register function for its kind checks the interface. The full class headers are needed because
 * Of examines bases and constructors at compile time.
 */
#include "logging/error_handler.h"
#include "logging/error_handler_fallback.h"
#include "logging/file_appender.h"
#include "logging/filter.h"
#include "logging/filter_level.h"
#include "logging/filter_string.h"
#include "logging/layout_html.h"
#include "logging/layout_pattern.h"
#include "logging/layout_simple.h"
#include "logging/logger.h"
#include "logging/null_appender.h"
#include "logging/ods_appender.h"
#include "logging/registry.h"
#include "logging/rolling_file_appender.h"
#include "logging/stream_appender.h"

namespace logging {

// A second run adds no duplicates, but it puts the built-in class back wherever a program had
// replaced one under the same name.
void RegisterBuiltInLogClasses() {
  RegisterLoggerFactory(TLogClass::Of<TLogDefaultLoggerFactory>());

  RegisterErrorHandler(TLogClass::Of<TLogFallbackErrorHandler>());
  RegisterErrorHandler(TLogClass::Of<TLogOnlyOnceErrorHandler>());

  RegisterLayout(TLogClass::Of<TLogHTMLLayout>());
  RegisterLayout(TLogClass::Of<TLogPatternLayout>());
  RegisterLayout(TLogClass::Of<TLogSimpleLayout>());

  RegisterFilter(TLogClass::Of<TLogDenyAllFilter>());
  RegisterFilter(TLogClass::Of<TLogLevelMatchFilter>());
  RegisterFilter(TLogClass::Of<TLogLevelRangeFilter>());
  RegisterFilter(TLogClass::Of<TLogStringFilter>());

  RegisterAppender(TLogClass::Of<TLogFileAppender>());
  RegisterAppender(TLogClass::Of<TLogNullAppender>());
  RegisterAppender(TLogClass::Of<TLogODSAppender>());
  RegisterAppender(TLogClass::Of<TLogStreamAppender>());
  RegisterAppender(TLogClass::Of<TLogRollingFileAppender>());
}

}  // namespace logging
