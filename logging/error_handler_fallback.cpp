/*
 * Keeps a list of loggers and, on an error, walks it to swap the failing appender for the backup.
 * Error itself changes neither the list nor the two appender fields, so a later error runs the
 * same swap again. Both appenders and the loggers must be set beforehand for a swap to happen.
 */
#include "logging/error_handler_fallback.h"

#include <algorithm>

#include "logging/logger.h"
#include "platform/rtl/format.h"

namespace logging {

void TLogFallbackErrorHandler::SetLogger(TLogLogger* Value) {
  // Null is kept out because Error uses each entry unchecked; FLogger is not set, so Loggers()
  // tells what is listed.
  if (Value == nullptr || std::find(FLoggers.begin(), FLoggers.end(), Value) != FLoggers.end()) return;
  FLoggers.push_back(Value);
  if (LogLog != nullptr) LogLog->Debug(rtl::Format(u"Adding logger \"%s\" in error handler", {Value->Name()}));
}

void TLogFallbackErrorHandler::Error(const String& Message) {
  if (LogLog != nullptr) LogLog->Debug(rtl::Format(u"Fallback on error %s", {Message}));
  if (FAppender == nullptr || !FBackupAppender) {
    if (LogLog != nullptr) LogLog->Error(Message);
    return;
  }
  // Held here: the logger may hold the last reference to the failing appender, which is
  // still running the call that reported the error.
  const rtl::RefPtr<ILogAppender> Failing(FAppender);
  const rtl::RefPtr<ILogAppender> Backup = FBackupAppender;
  // Walks a copy, so a SetLogger call during the swap cannot invalidate the iteration.
  for (TLogLogger* Logger : std::vector<TLogLogger*>(FLoggers)) {
    if (LogLog != nullptr)
      LogLog->Debug(rtl::Format(u"Fallback replacing \"%s\" with \"%s\" in logger \"%s\"",
                                {Failing->Name(), Backup->Name(), Logger->Name()}));
    Logger->RemoveAppender(Failing);
    Logger->AddAppender(Backup);
  }
}

void TLogFallbackErrorHandler::Error(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) {
  Error(ErrorText(Message, E, ErrorCode));
}

}  // namespace logging
