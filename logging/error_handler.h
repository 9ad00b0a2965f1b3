#pragma once
// Error handlers hear the problems an appender reports about itself. The only-once handler
// reports the first through the internal logger and stays silent after it; the fallback
// handler (error_handler_fallback.h) moves loggers over to a backup appender.

#include "logging/interfaces.h"
#include "logging/option_handler.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/refptr.h"

namespace logging {

class TLogCustomErrorHandler : public TLogOptionHandler, public virtual ILogErrorHandler {
  RTL_CLASS(TLogCustomErrorHandler, TLogOptionHandler)
 public:
  // The appender this handler serves; a plain pointer, since the appender owns the handler.
  ILogAppender* Appender() const { return FAppender; }
  rtl::RefPtr<ILogAppender> BackupAppender() const { return FBackupAppender; }
  TLogLogger* Logger() const { return FLogger; }

  // Each setter stores the value and reports it at debug through the internal logger.
  void SetAppender(ILogAppender* Value) override;
  void SetBackupAppender(const rtl::RefPtr<ILogAppender>& Value) override;
  void SetLogger(TLogLogger* Value) override;
  void Error(const String& Message) override = 0;
  // Message, " - (", ErrorCode, ") " and the exception's message, handed to Error.
  virtual void Error(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) = 0;

 protected:
  static String ErrorText(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode);

  ILogAppender* FAppender = nullptr;
  rtl::RefPtr<ILogAppender> FBackupAppender;
  TLogLogger* FLogger = nullptr;
};

class TLogOnlyOnceErrorHandler : public TLogCustomErrorHandler {
  RTL_CLASS(TLogOnlyOnceErrorHandler, TLogCustomErrorHandler)
 public:
  // The first message goes to the internal logger at level error; later ones vanish, so a
  // misconfigured appender reports once and then stays quiet.
  void Error(const String& Message) override;
  void Error(const String& Message, const rtl::Exception& E, rtl::Integer ErrorCode) override;

  bool SeenError() const { return FSeenError; }

 private:
  bool FSeenError = false;
};

}  // namespace logging
