/*
 * Takes an event from Append through the level test, CheckEntry and CheckFilters to
 * FormatAndWrite, which hands the layout's text to the WriteText of a derived class. The setters
 * and option code change the same fields that Append reads, so they take the same lock. Problems
 * meet in ReportError, which chooses between the error handler and the internal logger. Close
 * writes the footer through WriteText directly, without the entry checks.
 */
#include "logging/appender.h"

#include <algorithm>

#include "logging/error_handler.h"
#include "logging/event.h"
#include "logging/layout_simple.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf.h"

namespace logging {

TLogCustomAppender::TLogCustomAppender(const String& AName, const rtl::RefPtr<ILogLayout>& ALayout)
    : FLayout(ALayout), FName(AName), FMadeByCode(true) {}

void TLogCustomAppender::Construct() {
  TLogOptionHandler::Construct();
  // An appender made by class name keeps an empty layout here, so CheckEntry can still report that
  // the configuration gave none.
  if (FMadeByCode && !FLayout) FLayout = rtl::RefPtr<ILogLayout>(rtl::Create<TLogSimpleLayout>());
}

void TLogCustomAppender::Init() {
  TLogOptionHandler::Init();
  FThreshold = logging::All;
  FErrorHandler = rtl::RefPtr<ILogErrorHandler>(rtl::Create<TLogOnlyOnceErrorHandler>());
}

void TLogCustomAppender::Destroy() {
  // Set before Close, because a failing footer reports through ReportError, which reads this flag.
  // The layout is released only after Close, since WriteFooter needs it.
  FDestroying = true;
  Close();
  FFilters.clear();
  FLayout = nullptr;
  FErrorHandler = nullptr;
  TLogOptionHandler::Destroy();
}

void TLogCustomAppender::SetOption(const String& Name, const String& Value) {
  sys::TLockGuard Guard(FCriticalAppender);
  TLogOptionHandler::SetOption(Name, Value);
  if (Name == u"threshold" && !Value.empty()) FThreshold = TLogLevel::GetLevel(Value, logging::All);
}

void TLogCustomAppender::AddFilter(const rtl::RefPtr<ILogFilter>& Filter) {
  sys::TLockGuard Guard(FCriticalAppender);
  if (Filter && std::find(FFilters.begin(), FFilters.end(), Filter) == FFilters.end()) FFilters.push_back(Filter);
}

void TLogCustomAppender::RemoveFilter(const rtl::RefPtr<ILogFilter>& Filter) {
  sys::TLockGuard Guard(FCriticalAppender);
  auto It = std::find(FFilters.begin(), FFilters.end(), Filter);
  if (It != FFilters.end()) FFilters.erase(It);
}

void TLogCustomAppender::RemoveAllFilters() {
  sys::TLockGuard Guard(FCriticalAppender);
  FFilters.clear();
}

void TLogCustomAppender::SetErrorHandler(const rtl::RefPtr<ILogErrorHandler>& Value) {
  sys::TLockGuard Guard(FCriticalAppender);
  FErrorHandler = Value;
}

void TLogCustomAppender::SetLayout(const rtl::RefPtr<ILogLayout>& Value) {
  sys::TLockGuard Guard(FCriticalAppender);
  FLayout = Value;
}

void TLogCustomAppender::SetName(const String& Value) {
  sys::TLockGuard Guard(FCriticalAppender);
  FName = Value;
}

void TLogCustomAppender::Append(const TLogEvent& Event) {
  // A fallback error handler may take this appender out of the logger that holds its last
  // reference while the call below is still running; the appender stays alive until the
  // call is over. An appender nobody holds yet is not counted (that would free it).
  const rtl::RefPtr<TLogCustomAppender> KeepAlive(RefCount() > 0 ? this : nullptr);
  // Declared after KeepAlive and so destroyed before it: the lock is released while the appender
  // that contains it still exists.
  sys::TLockGuard Guard(FCriticalAppender);
  // An event exactly at the threshold passes. This test comes before CheckEntry, so events below
  // the threshold cause no warning on a closed appender.
  if (FThreshold != nullptr && Event.Level()->Level() < FThreshold->Level()) return;
  if (!CheckEntry()) return;
  try {
    if (!CheckFilters(Event)) return;
    FormatAndWrite(Event);
  } catch (const std::exception& E) {
    ReportFailure(E);
  }
}

bool TLogCustomAppender::CheckEntry() {
  if (FClosed) {
    if (LogLog != nullptr) LogLog->Warn(u"Not allowed to write to a closed appender");
    return false;
  }
  if (!FLayout && RequiresLayout()) {
    ReportError(rtl::Format(u"No layout set for appender named \"%s\"", {FName}));
    return false;
  }
  return true;
}

bool TLogCustomAppender::CheckFilters(const TLogEvent& Event) {
  for (const rtl::RefPtr<ILogFilter>& Filter : FFilters) {
    // With filters answering neutral, accept, deny in that order, the second one ends the loop
    // with true and the third is never asked.
    switch (Filter->Decide(Event)) {
      case fdDeny:
        return false;
      case fdAccept:
        return true;
      case fdNeutral:
        break;
    }
  }
  return true;
}

// Uses FLayout untested: CheckEntry has already refused a missing layout, but only where
// RequiresLayout is true. A derived class that returns false there must override this or have a
// layout.
void TLogCustomAppender::FormatAndWrite(const TLogEvent& Event) { WriteText(FLayout->Format(Event)); }

void TLogCustomAppender::WriteFooter() {
  if (FLayout) WriteText(FLayout->Footer());
}

void TLogCustomAppender::WriteHeader() {
  if (FLayout) WriteText(FLayout->Header());
}

void TLogCustomAppender::Close() {
  sys::TLockGuard Guard(FCriticalAppender);
  if (FClosed) return;
  try {
    WriteFooter();
  } catch (const std::exception& E) {
    ReportFailure(E);
  }
  // Reached even when the footer failed, so a later Close, such as the one in Destroy, does not
  // try the footer again.
  FClosed = true;
}

void TLogCustomAppender::ReportError(const String& Message) {
  if (FErrorHandler && !FDestroying)
    FErrorHandler->Error(Message);
  else if (LogLog != nullptr)
    LogLog->Error(Message);
}

void TLogCustomAppender::ReportFailure(const std::exception& E) {
  const auto* Err = dynamic_cast<const rtl::Exception*>(&E);
  // The library's own exceptions carry their message as a String; for others the bytes of what()
  // are read as UTF-8.
  const String Reason = Err != nullptr ? Err->Message() : rtl::Utf8ToString(E.what());
  ReportError(rtl::Format(u"Appender \"%s\" could not write an entry: %s", {FName, Reason}));
}

}  // namespace logging
