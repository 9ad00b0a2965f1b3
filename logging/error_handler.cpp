/*
 * Setters store a handler's links and note each change through the internal logger, when there is
 * one; in the only-once handler both Error overloads end in the plain-message one, which alone
 * sets FSeenError.
 */
#include "logging/error_handler.h"

#include "logging/logger.h"
#include "platform/rtl/format.h"

namespace logging {

namespace {

String AppenderName(ILogAppender* Appender) { return Appender != nullptr ? Appender->Name() : String(); }

}  // namespace

void TLogCustomErrorHandler::SetAppender(ILogAppender* Value) {
  FAppender = Value;
  if (LogLog != nullptr) LogLog->Debug(rtl::Format(u"Setting appender \"%s\" in error handler", {AppenderName(Value)}));
}

void TLogCustomErrorHandler::SetBackupAppender(const rtl::RefPtr<ILogAppender>& Value) {
  FBackupAppender = Value;
  if (LogLog != nullptr)
    LogLog->Debug(rtl::Format(u"Setting backup appender \"%s\" in error handler", {AppenderName(Value.get())}));
}

void TLogCustomErrorHandler::SetLogger(TLogLogger* Value) {
  FLogger = Value;
  if (LogLog != nullptr)
    LogLog->Debug(
        rtl::Format(u"Setting logger \"%s\" in error handler", {Value != nullptr ? Value->Name() : String()}));
}

// Message "Open failed", code 5 and exception text "denied" give "Open failed - (5) denied".
String TLogCustomErrorHandler::ErrorText(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) {
  return rtl::Format(u"%s - (%d) %s", {Message, ErrorCode, E.Message()});
}

void TLogOnlyOnceErrorHandler::Error(const String& Message) {
  if (FSeenError) return;
  // Set even without an internal logger, so a first message nobody hears still silences the later
  // ones.
  FSeenError = true;
  if (LogLog != nullptr) LogLog->Error(Message);
}

void TLogOnlyOnceErrorHandler::Error(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) {
  // Tested before the text is built; FSeenError must stay unset here, or the call would return
  // without reporting.
  if (!FSeenError) Error(ErrorText(Message, E, ErrorCode));
}

}  // namespace logging
