#pragma once
// On every error, takes the failing appender out of each listed logger and puts the
// backup appender in its place. It does not check that the backup works.

#include <vector>

#include "logging/error_handler.h"

namespace logging {

class TLogFallbackErrorHandler : public TLogCustomErrorHandler {
  RTL_CLASS(TLogFallbackErrorHandler, TLogCustomErrorHandler)
 public:
  // Lists the logger (once); the handler does not own it.
  void SetLogger(TLogLogger* Value) override;
  // Without both an appender and a backup appender there is nothing to swap: the message
  // then goes to the internal logger at level error, so the problem is not lost.
  void Error(const String& Message) override;
  void Error(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) override;

  const std::vector<TLogLogger*>& Loggers() const { return FLoggers; }

 private:
  std::vector<TLogLogger*> FLoggers;
};

}  // namespace logging
