#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "logging/configurator.h"
#include "logging/internal_report.h"
#include "logging/registry.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace logging {

namespace {

using internal::LogDebug;
using internal::LogError;
using internal::MessageOf;
using internal::Quoted;

constexpr const rtl::Char* AppenderPrefix = u"logging.appender.";
constexpr rtl::Integer MaxOptionNameLength = 255;

// Configuration runs at start-up, but a program may configure again from any thread.
std::mutex FailuresLock;
std::vector<TAppenderFailure>& Failures() {
  static auto* failures = new std::vector<TAppenderFailure>;  // read up to exit
  return *failures;
}

}  // namespace

namespace internal {

void NoteAppenderFailure(TAppenderFailure Failure) {
  std::lock_guard guard(FailuresLock);
  Failures().push_back(std::move(Failure));
}

void ClearAppenderFailures() {
  std::lock_guard guard(FailuresLock);
  Failures().clear();
}

}  // namespace internal

std::vector<TAppenderFailure> AppenderFailures() {
  std::lock_guard guard(FailuresLock);
  return Failures();
}

rtl::RefPtr<ILogAppender> TLogPropertyConfigurator::ParsedAppender(const String& AppenderName) const {
  for (rtl::Integer I = 0; I < FRegistry->Count(); ++I)
    if (rtl::SameText(FRegistry->Strings(I), AppenderName))
      return static_cast<TAppender*>(FRegistry->Objects(I))->Appender;
  return nullptr;
}

rtl::RefPtr<ILogAppender> TLogPropertyConfigurator::ParseAppender(rtl::TStrings* Props, const String& AppenderName) {
  if (rtl::RefPtr<ILogAppender> Parsed = ParsedAppender(AppenderName)) {
    LogDebug(u"Appender " + Quoted(AppenderName) + u" was already parsed");
    return Parsed;
  }
  const String Key = AppenderPrefix + AppenderName;
  rtl::RefPtr<ILogAppender> Appender;
  try {
    Appender = BuildAppender(Props, AppenderName, Key);
  } catch (const std::exception& E) {
    // A log file that cannot be created (a read-only folder, a file held by another
    // process) costs this appender only: the loggers go on without it and the program
    // still starts. The half-made appender is released here, which closes it.
    LogError(u"Couldn't create appender named " + Quoted(AppenderName) + u" - " + MessageOf(E));
    internal::NoteAppenderFailure({AppenderName, MessageOf(E)});
    return nullptr;
  }
  if (!Appender) return nullptr;
  TAppender* Holder = rtl::Create<TAppender>();
  Holder->Appender = Appender;
  FRegistry->AddObject(AppenderName, Holder);
  return Appender;
}

rtl::RefPtr<ILogAppender> TLogPropertyConfigurator::BuildAppender(rtl::TStrings* Props, const String& AppenderName,
                                                                  const String& Key) {
  rtl::RefPtr<ILogAppender> Appender = FindAppender(LogPropertyValue(Props, Key));
  if (!Appender) {
    LogError(u"Couldn't create appender named " + Quoted(AppenderName));
    return nullptr;
  }
  Appender->SetName(AppenderName);

  const String HandlerKey = Key + u".errorHandler";
  if (rtl::RefPtr<ILogErrorHandler> Handler = FindErrorHandler(LogPropertyValue(Props, HandlerKey))) {
    Appender->SetErrorHandler(Handler);
    LogDebug(u"Parsing error handler options for " + Quoted(AppenderName));
    SetOptions(Props, HandlerKey, Handler.get());
    LogDebug(u"End of parsing for " + Quoted(AppenderName) + u" error handler");
  }

  const String LayoutKey = Key + u".layout";
  if (rtl::RefPtr<ILogLayout> Layout = FindLayout(LogPropertyValue(Props, LayoutKey))) {
    Appender->SetLayout(Layout);
    LogDebug(u"Parsing layout options for " + Quoted(AppenderName));
    SetOptions(Props, LayoutKey, Layout.get());
    LogDebug(u"End of parsing for " + Quoted(AppenderName) + u" layout");
  }
  // Kept all the same: the appender refuses every event through its entry check, which
  // names the problem to its error handler.
  if (Appender->RequiresLayout() && !Appender->Layout())
    LogError(u"Appender " + Quoted(AppenderName) + u" requires a layout");

  const String FilterKey = Key + u".filter";
  for (rtl::Integer I = 0; I < Props->Count(); ++I) {
    const String FilterName = Props->Names(I);
    if (!LogKeyStartsWith(FilterName, FilterKey) || FilterName.find(u'.', FilterKey.size()) != String::npos) continue;
    if (rtl::RefPtr<ILogFilter> Filter = FindFilter(Props->ValueFromIndex(I))) {
      Appender->AddFilter(Filter);
      LogDebug(u"Parsing filter options for " + Quoted(AppenderName));
      SetOptions(Props, FilterName, Filter.get());
      LogDebug(u"End of parsing for " + Quoted(AppenderName) + u" filter");
    }
  }

  SetOptions(Props, Key, Appender.get());
  LogDebug(u"Parsed " + Quoted(AppenderName) + u" options");
  return Appender;
}

void TLogPropertyConfigurator::SetOptions(rtl::TStrings* Props, const String& Prefix, ILogOptionHandler* Handler) {
  // Matched as text: the appender also hears the keys of its layout, error handler and
  // filters (stored and otherwise ignored), and the key equal to the prefix gives an
  // empty option name.
  for (rtl::Integer I = 0; I < Props->Count(); ++I) {
    const String Name = Props->Names(I);
    if (!LogKeyStartsWith(Name, Prefix)) continue;
    Handler->SetOption(rtl::Copy(Name, rtl::Length(Prefix) + 2, MaxOptionNameLength), Props->ValueFromIndex(I));
  }
}

}  // namespace logging
