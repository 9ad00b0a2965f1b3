#pragma once
// The interfaces of the logging framework. Each is an abstract class deriving virtually
// from rtl::IInterface, so one object implementing several of them has one reference
// count. Whoever keeps an interface keeps it as rtl::RefPtr<I>: a logger holds references
// to its appenders, an appender to its layout, filters and error handler, the hierarchy
// to its renderers and listeners. Loggers themselves are not reached through an
// interface: the hierarchy that made them owns them and hands out plain pointers that
// stay valid until it is cleared.
//
// Cycles: an error handler is owned by its appender, so a handler keeps the appender it
// serves as a plain pointer; only the backup appender, which nobody else may hold yet,
// is kept as a reference.

#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"

namespace logging {

using rtl::String;

class TLogEvent;
class TLogLogger;

class ILogFilter;

enum TLogFilterDecision { fdDeny, fdNeutral, fdAccept };

// Objects that can be made by class name: Init runs once they are constructed and sets
// their defaults.
class ILogDynamicCreate : public virtual rtl::IInterface {
 public:
  virtual void Init() = 0;

 protected:
  ~ILogDynamicCreate() = default;
};

// Configurable objects: name=value options. Names compare without regard to case when
// stored; each class acts only on the names it knows, matched exactly.
class ILogOptionHandler : public virtual ILogDynamicCreate {
 public:
  // The stored value, '' when absent.
  virtual String GetOption(const String& Name) const = 0;
  virtual void SetOption(const String& Name, const String& Value) = 0;

 protected:
  ~ILogOptionHandler() = default;
};

// Turns an event into text; supplies the texts written when an output opens and closes.
class ILogLayout : public virtual ILogOptionHandler {
 public:
  virtual String Format(const TLogEvent& Event) = 0;
  virtual String ContentType() const = 0;
  virtual String Footer() const = 0;
  virtual String Header() const = 0;
  virtual bool IgnoresException() const = 0;

 protected:
  ~ILogLayout() = default;
};

class ILogFilter : public virtual ILogOptionHandler {
 public:
  virtual TLogFilterDecision Decide(const TLogEvent& Event) = 0;

 protected:
  ~ILogFilter() = default;
};

class ILogAppender;

// Receives the problems an appender reports about itself.
class ILogErrorHandler : public virtual ILogOptionHandler {
 public:
  virtual void SetAppender(ILogAppender* Appender) = 0;
  virtual void SetBackupAppender(const rtl::RefPtr<ILogAppender>& Appender) = 0;
  virtual void SetLogger(TLogLogger* Logger) = 0;
  virtual void Error(const String& Message) = 0;

 protected:
  ~ILogErrorHandler() = default;
};

using TLogFilterList = std::vector<rtl::RefPtr<ILogFilter>>;

// The only way loggers, error handlers and the configurator reach an appender.
class ILogAppender : public virtual ILogOptionHandler {
 public:
  virtual void AddFilter(const rtl::RefPtr<ILogFilter>& Filter) = 0;
  // Holds a reference to the appender itself for the length of the call, so a logger may
  // call it without one of its own even when the call takes the appender out of the
  // logger that held the last reference.
  virtual void Append(const TLogEvent& Event) = 0;
  virtual void Close() = 0;
  virtual rtl::RefPtr<ILogErrorHandler> ErrorHandler() const = 0;
  virtual const TLogFilterList& Filters() const = 0;
  virtual rtl::RefPtr<ILogLayout> Layout() const = 0;
  virtual String Name() const = 0;
  virtual void RemoveAllFilters() = 0;
  virtual void RemoveFilter(const rtl::RefPtr<ILogFilter>& Filter) = 0;
  virtual bool RequiresLayout() const = 0;
  virtual void SetErrorHandler(const rtl::RefPtr<ILogErrorHandler>& Value) = 0;
  virtual void SetLayout(const rtl::RefPtr<ILogLayout>& Value) = 0;
  virtual void SetName(const String& Value) = 0;

 protected:
  ~ILogAppender() = default;
};

// Makes the loggers a hierarchy creates; the hierarchy takes the reference returned.
class ILogLoggerFactory : public virtual ILogOptionHandler {
 public:
  virtual rtl::RefPtr<TLogLogger> MakeNewLoggerInstance(const String& Name) = 0;

 protected:
  ~ILogLoggerFactory() = default;
};

// Turns an object handed to a logger into the message text.
class ILogRenderer : public virtual ILogOptionHandler {
 public:
  virtual String Render(rtl::TObject* Message) = 0;

 protected:
  ~ILogRenderer() = default;
};

// Told when an appender is added to or removed from a logger of the hierarchy.
class ILogHierarchyEventListener : public virtual rtl::IInterface {
 public:
  virtual void AddAppenderEvent(TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender) = 0;
  virtual void RemoveAppenderEvent(TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender) = 0;

 protected:
  ~ILogHierarchyEventListener() = default;
};

}  // namespace logging
