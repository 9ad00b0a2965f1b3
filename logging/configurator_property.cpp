/*
 * Turns a property list into loggers with levels and appenders. Both static Configure forms make a
 * configurator for one call, so its registry of parsed appenders lasts only that long. Control
 * runs from the global switches to the root logger and then through the remaining keys in list
 * order, with ParseLogger splitting each logger's value and asking ParseAppender for the
 * appenders. The order matters: named loggers are made with the factory chosen first, and an
 * appender built for the root is reused by later loggers.
 */
#include <exception>
#include <vector>

#include "logging/boolean_option.h"
#include "logging/configurator.h"
#include "logging/internal_report.h"
#include "logging/level.h"
#include "logging/registry.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace logging {

namespace {

using internal::LogDebug;
using internal::LogError;
using internal::MessageOf;
using internal::Quoted;

constexpr const rtl::Char* LoggerPrefix = u"logging.logger.";
constexpr const rtl::Char* RendererPrefix = u"logging.renderer.";
constexpr const rtl::Char* AdditivityPrefix = u"logging.additive.";

// Logger and class names taken from keys are short texts in the original form.
constexpr rtl::Integer MaxNameLength = 255;

// Cut at every ","; tokens stay exactly as written, an empty one between two commas
// stays, an empty last one is dropped.
std::vector<String> SplitTokens(const String& Value) {
  std::vector<String> Tokens;
  size_t Start = 0;
  // "warn,,a," has commas at 4, 5 and 7 and gives "warn", "" and "a"; Start then equals the size
  // 8, so nothing follows. An empty value gives no tokens at all.
  for (size_t Comma = Value.find(u','); Comma != String::npos; Comma = Value.find(u',', Start)) {
    Tokens.push_back(Value.substr(Start, Comma - Start));
    Start = Comma + 1;
  }
  if (Start < Value.size()) Tokens.push_back(Value.substr(Start));
  return Tokens;
}

// Holds a logger's lock for a scope, so that an exception during parsing still releases it.
// Copying is deleted because a second copy would unlock twice.
class TLoggerLock {
 public:
  explicit TLoggerLock(TLogLogger* Logger) : FLogger(Logger) { FLogger->LockLogger(); }
  ~TLoggerLock() { FLogger->UnlockLogger(); }
  TLoggerLock(const TLoggerLock&) = delete;
  TLoggerLock& operator=(const TLoggerLock&) = delete;

 private:
  TLogLogger* FLogger;
};

}  // namespace

void TLogPropertyConfigurator::Configure(const String& FileName) {
  rtl::Owned<TLogPropertyConfigurator> Configurator = rtl::MakeOwned<TLogPropertyConfigurator>();
  Configurator->DoConfigure(FileName, DefaultHierarchy);
}

void TLogPropertyConfigurator::Configure(rtl::TStrings* Props) {
  rtl::Owned<TLogPropertyConfigurator> Configurator = rtl::MakeOwned<TLogPropertyConfigurator>();
  Configurator->DoConfigure(Props, DefaultHierarchy);
}

void TLogPropertyConfigurator::DoConfigure(const String& FileName, TLogHierarchy* Hierarchy) {
  try {
    rtl::Owned<rtl::TStringList> Props = rtl::MakeOwned<rtl::TStringList>();
    LoadLogProperties(FileName, Props.get());
    // Inside the same try as the load, so a failure while configuring is also reported under the
    // file's name. Settings applied before the exception are not undone.
    DoConfigure(Props.get(), Hierarchy);
  } catch (const std::exception& E) {
    LogError(u"Couldn't read configuration file " + Quoted(FileName) + u" - " + MessageOf(E));
    LogError(u"Ignoring configuration file " + Quoted(FileName));
  }
}

void TLogPropertyConfigurator::DoConfigure(rtl::TStrings* Props, TLogHierarchy* Hierarchy) {
  ConfigureFactoryAndThreshold(Props, Hierarchy);
  ConfigureRootLogger(Props, Hierarchy);
  ParseLoggersAndRenderers(Props, Hierarchy);
  LogDebug(u"Finished configuring with " + ClassName());
}

void TLogPropertyConfigurator::ConfigureFactoryAndThreshold(rtl::TStrings* Props, TLogHierarchy* Hierarchy) {
  rtl::RefPtr<ILogLoggerFactory> Factory;
  const String FactoryName = LogPropertyValue(Props, u"logging.loggerFactory");
  if (!FactoryName.empty()) Factory = FindLoggerFactory(FactoryName);
  if (Factory) {
    FLoggerFactory = Factory;
    LogDebug(u"Setting logger factory to " + Quoted(FactoryName));
  } else {
    // Reached when no factory is named and also when the named one is not found, so FLoggerFactory
    // is set in either case.
    FLoggerFactory = rtl::RefPtr<ILogLoggerFactory>(rtl::Create<TLogDefaultLoggerFactory>());
  }

  const String ConfigDebug = LogPropertyValue(Props, u"logging.configDebug");
  // An absent property leaves the switch alone, but an unrecognised word turns internal debugging
  // off. Done before the loggers are parsed, so the setting is in place for their debug messages.
  if (!ConfigDebug.empty() && LogLog != nullptr) LogLog->SetInternalDebugging(ParseBooleanOption(ConfigDebug, false));

  const String Threshold = LogPropertyValue(Props, u"logging.threshold");
  // The fallback for an unknown name is debug here, while an appender's own "threshold" option
  // falls back to "all".
  if (!Threshold.empty()) Hierarchy->SetThreshold(TLogLevel::GetLevel(rtl::LowerCase(Threshold), logging::Debug));
}

void TLogPropertyConfigurator::ConfigureRootLogger(rtl::TStrings* Props, TLogHierarchy* Hierarchy) {
  const String Value = LogPropertyValue(Props, u"logging.rootLogger");
  if (Value.empty()) {
    LogDebug(u"Couldn't find root logger information. Is this OK?");
    return;
  }
  TLogLogger* Root = Hierarchy->Root();
  // Held for the whole parse, so the level and the appender list are replaced under one hold of
  // the logger's lock.
  TLoggerLock Lock(Root);
  ParseLogger(Props, Root, Value);
}

void TLogPropertyConfigurator::ParseLoggersAndRenderers(rtl::TStrings* Props, TLogHierarchy* Hierarchy) {
  for (rtl::Integer I = 0; I < Props->Count(); ++I) {
    const String Key = Props->Names(I);
    if (rtl::StartsStr(LoggerPrefix, Key)) {
      // Copy counts from 1: the prefix has 15 characters, so the name starts at 16 and
      // "logging.logger.db.pool" gives "db.pool".
      const String LoggerName = rtl::Copy(Key, rtl::StrLen(LoggerPrefix) + 1, MaxNameLength);
      TLogLogger* Logger = Hierarchy->GetLogger(LoggerName, FLoggerFactory.get());
      TLoggerLock Lock(Logger);
      ParseLogger(Props, Logger, Props->ValueFromIndex(I));
      // Additivity is looked up only here, for a logger that has its own "logging.logger." key; an
      // additive key alone changes nothing.
      ParseAdditivity(Props, Logger);
    } else if (rtl::StartsStr(RendererPrefix, Key)) {
      const String RenderedName = rtl::Copy(Key, rtl::StrLen(RendererPrefix) + 1, MaxNameLength);
      AddRendererByName(Hierarchy, RenderedName, Props->ValueFromIndex(I));
    }
  }
}

void TLogPropertyConfigurator::ParseLogger(rtl::TStrings* Props, TLogLogger* Logger, const String& Value) {
  LogDebug(u"Parsing for logger " + Quoted(Logger->Name()) + u" with value=" + Quoted(Value));
  const std::vector<String> Tokens = SplitTokens(Value);
  // An empty value leaves the logger's level and appenders as they were. A lone "," is different:
  // it gives one empty token, which keeps the level but still removes the appenders below.
  if (Tokens.empty()) return;

  if (!Tokens[0].empty()) {
    LogDebug(u"Level token is " + Quoted(Tokens[0]));
    const String LevelName = rtl::LowerCase(Tokens[0]);
    // A null level makes a named logger take its level from above. The root has nothing above it,
    // so there the word goes to GetLevel like any other.
    if (LevelName == u"inherited" && Logger->Name() != u"root")
      Logger->SetLevel(nullptr);
    else
      Logger->SetLevel(TLogLevel::GetLevel(LevelName, logging::Debug));
    LogDebug(u"Logger " + Quoted(Logger->Name()) + u" set to level " + Quoted(Logger->Level()->Name()));
  }

  // The value replaces the logger's appenders and does not add to them, so a value with only a
  // level leaves the logger with none of its own.
  Logger->RemoveAllAppenders();
  for (size_t I = 1; I < Tokens.size(); ++I) {
    if (Tokens[I].empty()) continue;
    LogDebug(u"Parsing appender named " + Quoted(Tokens[I]));
    // A null result costs the logger this one appender; the remaining names are still tried.
    if (rtl::RefPtr<ILogAppender> Appender = ParseAppender(Props, Tokens[I])) Logger->AddAppender(Appender);
  }
}

void TLogPropertyConfigurator::ParseAdditivity(rtl::TStrings* Props, TLogLogger* Logger) {
  const String Key = AdditivityPrefix + Logger->Name();
  const String Value = LogPropertyValue(Props, Key);
  LogDebug(u"Handling " + Key + u"=" + Quoted(Value));
  if (Value.empty()) return;
  // An unrecognised word gives true; an absent or empty property has already returned above,
  // leaving the flag unchanged.
  Logger->SetAdditive(ParseBooleanOption(Value, true));
  LogDebug(u"Setting additivity for " + Quoted(Logger->Name()) + u" to " +
           Quoted(Logger->Additive() ? u"true" : u"false"));
}

void TLogPropertyConfigurator::AddRendererByName(TLogHierarchy* Hierarchy, const String& RenderedName,
                                                 const String& RendererName) {
  LogDebug(u"Rendering class: " + Quoted(RendererName) + u", Rendered class: " + Quoted(RenderedName));
  const rtl::TClass* Rendered = FindRenderedClass(RenderedName);
  rtl::RefPtr<ILogRenderer> Renderer = FindRenderer(RendererName);
  // Nothing is registered unless both lookups succeed; when both fail, only the rendered class is
  // reported here.
  if (Rendered == nullptr)
    LogError(u"Couldn't find rendered class " + Quoted(RenderedName));
  else if (!Renderer)
    LogError(u"Couldn't create renderer " + Quoted(RendererName));
  else
    Hierarchy->AddRenderer(Rendered, Renderer);
}

}  // namespace logging
