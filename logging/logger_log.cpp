// Logging calls: the enabling test, the level operations, message formatting and the
// dispatch of an event along the additive chain.

#include <exception>

#include "logging/event.h"
#include "logging/hierarchy.h"
#include "logging/logger.h"
#include "platform/rtl/utf.h"

namespace logging {

void TLogLogger::Log(TLogLevel* Level, const String& Message, const rtl::Exception* Err) {
  if (IsLoggable(Level)) LogMessage(Level, Message, Err);
}

void TLogLogger::Log(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err) {
  if (IsLoggable(Level)) LogObject(Level, Message, Err);
}

void TLogLogger::LogMessage(TLogLevel* Level, const String& Message, const rtl::Exception* Err) {
  const TLogEvent Event(Level, this, TLogEvent::TBorrowedMessage{Message}, Err);
  CallAppenders(Event);
}

void TLogLogger::LogObject(TLogLevel* Level, rtl::TObject* Message, const rtl::Exception* Err) {
  rtl::RefPtr<ILogRenderer> Renderer;
  if (Message != nullptr && FHierarchy != nullptr) Renderer = FHierarchy->GetRenderer(Message->ClassType());
  if (!Renderer) {
    // Reported and dropped: the caller's own work goes on, no silent abort.
    if (LogLog != nullptr)
      LogLog->Error(u"No renderer found for class %s", {Message != nullptr ? Message->ClassName() : String(u"nil")});
    return;
  }
  LogMessage(Level, Renderer->Render(Message), Err);
}

size_t TLogLogger::ChainAppenderCount() const {
  size_t Count = FAppenders.size();
  if (FAdditive && FParent != nullptr) Count += FParent->ChainAppenderCount();
  return Count;
}

void TLogLogger::AppendToOwn(const TLogEvent& Event) {
  // By index: an error handler may swap appenders of this very logger from inside Append.
  // No reference is taken here: Append holds its own appender alive while it runs, so a
  // second count per entry would only cost.
  for (size_t I = 0; I < FAppenders.size(); ++I) FAppenders[I]->Append(Event);
}

void TLogLogger::CallAppenders(const TLogEvent& Event) {
  // The chain is counted once, where the event starts: an ancestor without appenders of
  // its own is no reason to report an event that was written below it.
  bool HasAppenders = false;
  {
    sys::TLockGuard Guard(FCriticalLogger);
    HasAppenders = ChainAppenderCount() != 0;
    if (HasAppenders) AppendToOwn(Event);
  }
  if (!HasAppenders) {
    // The internal logger never reports about itself: that would never end.
    if (LogLog != nullptr && LogLog != this) {
      LogLog->Error(u"No appenders could be found for logger \"%s\"", {FName});
      LogLog->Error(u"Please initialise the logging system properly");
    }
    return;
  }
  // One logger lock at a time: each is released before the parent's is taken.
  for (TLogLogger* Logger = this; Logger->FAdditive && Logger->FParent != nullptr;) {
    Logger = Logger->FParent;
    sys::TLockGuard Guard(Logger->FCriticalLogger);
    Logger->AppendToOwn(Event);
  }
}

String TLogLogger::TryMessage(const String& Fmt, TLogArgs Args) {
  String Reason;
  try {
    return rtl::Format(Fmt, Args);
  } catch (const rtl::Exception& E) {
    Reason = E.Message();
  } catch (const std::exception& E) {
    Reason = rtl::Utf8ToString(E.what());
  }
  String Result = u"Invalid format string: ";
  Result += Fmt;
  Result += u"\r\n";
  Result += Reason;
  Error(Result);
  return Result;
}

void TLogLogger::AssertLog(bool Assertion, const String& Message) {
  if (!Assertion) LogMessage(logging::Error, Message);
}

void TLogLogger::AssertLog(bool Assertion, rtl::TObject* Message) {
  if (!Assertion) LogObject(logging::Error, Message);
}

// The format overloads skip formatting only when neither the requested level nor the
// error a bad format would produce could be logged, which nobody can observe.
#define LOGGING_LEVEL_OPERATIONS(Op)                                                                        \
  void TLogLogger::Op(const String& Message, const rtl::Exception* Err) { Log(logging::Op, Message, Err); } \
  void TLogLogger::Op(rtl::TObject* Message, const rtl::Exception* Err) { Log(logging::Op, Message, Err); } \
  void TLogLogger::Op(const String& Fmt, TLogArgs Args, const rtl::Exception* Err) {                        \
    if (!IsLoggable(logging::Op) && !IsLoggable(logging::Error)) return;                                    \
    Log(logging::Op, TryMessage(Fmt, Args), Err);                                                           \
  }

LOGGING_LEVEL_OPERATIONS(Debug)
LOGGING_LEVEL_OPERATIONS(Error)
LOGGING_LEVEL_OPERATIONS(Fatal)
LOGGING_LEVEL_OPERATIONS(Info)
LOGGING_LEVEL_OPERATIONS(Warn)

#undef LOGGING_LEVEL_OPERATIONS

}  // namespace logging
