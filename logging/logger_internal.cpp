// The root logger, the framework's internal logger and the default logger factory.

#include "logging/layout_simple.h"
#include "logging/logger.h"
#include "logging/ods_appender.h"

namespace logging {

TLogLog* LogLog = nullptr;
ILogLoggerFactory* DefaultLoggerFactory = nullptr;

// Writes FLevel directly, past the null check in SetLevel, so Level must not be null.
TLogRoot::TLogRoot(TLogLevel* Level) : TLogLogger(u"root") { FLevel = Level; }

void TLogRoot::SetLevel(TLogLevel* Value) {
  if (Value == nullptr) {
    // LogLog is null until the framework sets it; the level falls back to debug either way.
    if (LogLog != nullptr) LogLog->Error(u"The root can't have a nil level");
    FLevel = logging::Debug;
    return;
  }
  FLevel = Value;
}

TLogLog::TLogLog() : TLogLogger(String()) {}

void TLogLog::Construct() {
  TLogLogger::Construct();
  FLevel = logging::Debug;
  AddAppender(rtl::RefPtr<ILogAppender>(rtl::Create<TLogODSAppender>(String(), nullptr)));
}

void TLogLog::LogMessage(TLogLevel* Level, const String& Message, const rtl::Exception* Err) {
  // Compared by value, so any level of 10000 counts as debug. Sitting in the override, the test
  // also covers direct calls that bypass Log.
  if (Level->Level() == DebugValue && !FInternalDebugging) return;
  TLogLogger::LogMessage(Level, Message, Err);
}

void TLogLog::LogObject(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err) {
  // Tested before the base call, so a dropped object is neither rendered nor reported for want of
  // a renderer.
  if (Level->Level() == DebugValue && !FInternalDebugging) return;
  TLogLogger::LogObject(Level, Message, Err);
}

rtl::RefPtr<TLogLogger> TLogDefaultLoggerFactory::MakeNewLoggerInstance(const String& Name) {
  return rtl::RefPtr<TLogLogger>(rtl::Create<TLogLogger>(Name));
}

}  // namespace logging
