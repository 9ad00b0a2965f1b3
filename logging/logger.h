#pragma once
// Named loggers. Code anywhere asks TLogLogger::GetLogger for a logger by name and hands
// it messages at a level; the logger builds one event per message and passes it to its
// appenders and, while it is additive, to those of its ancestors.
//
// Ownership: the hierarchy that made a logger owns it (it holds the logger's reference)
// until the hierarchy is cleared at finalization, so the plain pointers GetLogger returns
// stay valid for the life of the framework. A logger holds references to its appenders.

#include <initializer_list>
#include <vector>

#include "logging/interfaces.h"
#include "logging/level.h"
#include "logging/option_handler.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/refptr.h"
#include "platform/sys/sync.h"

namespace logging {

class TLogHierarchy;
class TLogEvent;

using TLogAppenderList = std::vector<rtl::RefPtr<ILogAppender>>;
using TLogArgs = std::initializer_list<rtl::TVarRec>;

class TLogLogger : public TLogOptionHandler {
  RTL_CLASS(TLogLogger, TLogOptionHandler)
 public:
  explicit TLogLogger(const String& Name) : FName(Name) {}

  // The logger of that name in the default hierarchy, made on first use by Factory (the
  // default factory when null); names compare without regard to case.
  static TLogLogger* GetLogger(const String& Name, ILogLoggerFactory* Factory = nullptr);
  // The logger named after the class.
  static TLogLogger* GetLogger(const rtl::TClass* AClass, ILogLoggerFactory* Factory = nullptr);
  static TLogLogger* GetRootLogger();

  // Builds the event and dispatches it along the additive chain, without enabling tests.
  virtual void LogMessage(TLogLevel* Level, const String& Message, const rtl::Exception* Err = nullptr);
  // The same for an object rendered to text by the hierarchy's renderer for its class.
  // Without a renderer the internal logger reports it and the call ends there.
  virtual void LogObject(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  // The effective level: the own one, else the parent's.
  virtual TLogLevel* GetLevel() const;
  TLogLevel* Level() const { return GetLevel(); }
  // Null makes the logger inherit its parent's level.
  virtual void SetLevel(TLogLevel* Value) { FLevel = Value; }

  bool Additive() const { return FAdditive; }
  void SetAdditive(bool Value) { FAdditive = Value; }
  const String& Name() const { return FName; }
  TLogLogger* Parent() const { return FParent; }
  TLogHierarchy* Hierarchy() const { return FHierarchy; }
  void SetHierarchy(TLogHierarchy* Value) { FHierarchy = Value; }

  // Appender list: in order of addition, no duplicates, all under the logger's lock.
  // AddAppender and RemoveAppender (given an appender) tell the hierarchy's listeners.
  void AddAppender(const rtl::RefPtr<ILogAppender>& Appender);
  void RemoveAppender(const rtl::RefPtr<ILogAppender>& Appender);
  void RemoveAppender(const String& Name);
  void RemoveAllAppenders();
  // The first appender whose name equals Name exactly, else null.
  rtl::RefPtr<ILogAppender> GetAppender(const String& Name);
  bool IsAppender(const rtl::RefPtr<ILogAppender>& Appender);
  // A copy of the own appender list.
  TLogAppenderList Appenders();

  bool IsEnabledFor(const TLogLevel* Level) const;
  bool IsDebugEnabled() const { return IsEnabledFor(logging::Debug); }
  bool IsInfoEnabled() const { return IsEnabledFor(logging::Info); }
  bool IsWarnEnabled() const { return IsEnabledFor(logging::Warn); }
  bool IsErrorEnabled() const { return IsEnabledFor(logging::Error); }
  bool IsFatalEnabled() const { return IsEnabledFor(logging::Fatal); }

  // The guarded entry: nothing happens below the hierarchy's threshold or the logger's
  // effective level.
  void Log(TLogLevel* Level, const String& Message, const rtl::Exception* Err = nullptr);
  void Log(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err = nullptr);

  void Debug(const String& Message, const rtl::Exception* Err = nullptr);
  void Debug(rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  void Debug(const String& Fmt, TLogArgs Args, const rtl::Exception* Err = nullptr);
  void Error(const String& Message, const rtl::Exception* Err = nullptr);
  void Error(rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  void Error(const String& Fmt, TLogArgs Args, const rtl::Exception* Err = nullptr);
  void Fatal(const String& Message, const rtl::Exception* Err = nullptr);
  void Fatal(rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  void Fatal(const String& Fmt, TLogArgs Args, const rtl::Exception* Err = nullptr);
  void Info(const String& Message, const rtl::Exception* Err = nullptr);
  void Info(rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  void Info(const String& Fmt, TLogArgs Args, const rtl::Exception* Err = nullptr);
  void Warn(const String& Message, const rtl::Exception* Err = nullptr);
  void Warn(rtl::TObject* Message, const rtl::Exception* Err = nullptr);
  void Warn(const String& Fmt, TLogArgs Args, const rtl::Exception* Err = nullptr);

  // Fmt formatted with Args. A format that does not fit its arguments never raises: the
  // result is "Invalid format string: ", Fmt, CR LF and the error's message, and that
  // text is first logged here at level error.
  String TryMessage(const String& Fmt, TLogArgs Args);

  // When Assertion is false, dispatches Message at level error with no enabling test.
  void AssertLog(bool Assertion, const String& Message);
  void AssertLog(bool Assertion, rtl::TObject* Message);

  void LockLogger() { FCriticalLogger.Enter(); }
  void UnlockLogger() { FCriticalLogger.Leave(); }

 protected:
  // Hands the event to the own appenders, then up the chain while additive; with no
  // appender anywhere on the chain the internal logger reports it instead.
  void CallAppenders(const TLogEvent& Event);
  // Append on each own appender in list order; the caller holds the logger's lock.
  void AppendToOwn(const TLogEvent& Event);

  bool FAdditive = true;
  TLogAppenderList FAppenders;
  TLogHierarchy* FHierarchy = nullptr;
  TLogLevel* FLevel = nullptr;
  String FName;
  TLogLogger* FParent = nullptr;
  sys::TCriticalSection FCriticalLogger;

 private:
  friend class TLogHierarchy;

  // Own appenders plus, while additive, the parent's count worked out the same way.
  size_t ChainAppenderCount() const;
  bool IsLoggable(const TLogLevel* Level) const;
};

// The root of a hierarchy: named "root" and always with a level.
class TLogRoot : public TLogLogger {
  RTL_CLASS(TLogRoot, TLogLogger)
 public:
  explicit TLogRoot(TLogLevel* Level);
  // Null is refused: the internal logger reports it and the level becomes debug.
  void SetLevel(TLogLevel* Value) override;
};

// The framework's own logger: no name, level debug, one debugger-output appender with a
// simple layout. Its debug entries are dropped unless InternalDebugging is on. It is not
// listed in any hierarchy, but the default hierarchy's threshold applies to it.
class TLogLog : public TLogLogger {
  RTL_CLASS(TLogLog, TLogLogger)
 public:
  TLogLog();

  void LogMessage(TLogLevel* Level, const String& Message, const rtl::Exception* Err = nullptr) override;
  void LogObject(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err = nullptr) override;

  bool InternalDebugging() const { return FInternalDebugging; }
  void SetInternalDebugging(bool Value) { FInternalDebugging = Value; }

 protected:
  void Construct() override;

 private:
  bool FInternalDebugging = false;
};

class TLogDefaultLoggerFactory : public TLogOptionHandler, public virtual ILogLoggerFactory {
  RTL_CLASS(TLogDefaultLoggerFactory, TLogOptionHandler)
 public:
  // A new TLogLogger of that name.
  rtl::RefPtr<TLogLogger> MakeNewLoggerInstance(const String& Name) override;
};

// Process-wide, from the framework's initialization to its finalization.
extern TLogLog* LogLog;
extern ILogLoggerFactory* DefaultLoggerFactory;

}  // namespace logging
