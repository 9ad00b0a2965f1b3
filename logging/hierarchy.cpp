/*
 * Keeps a tree of named loggers under one root, creating them on demand and linking each to the
 * parent its dotted name implies. FLoggers owns the loggers and FLoggerIndex finds them by
 * lower-cased name, so the two change together, under the re-entrant FCriticalHierarchy, which
 * also guards the renderer and listener lists. Teardown runs from closing the appenders through
 * Clear to the release of the root. A process-wide instance is set up and taken down together with
 * the internal logger.
 */
#include "logging/hierarchy.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/strings.h"

namespace logging {

TLogHierarchy* DefaultHierarchy = nullptr;

TLogHierarchy::TLogHierarchy(const rtl::RefPtr<TLogRoot>& Root) : FRoot(Root), FThreshold(logging::All) {
  if (FRoot) FRoot->FHierarchy = this;
}

void TLogHierarchy::Destroy() {
  // Appenders are closed while the loggers holding them still exist, and the root goes after the
  // loggers, whose FParent may lead to it.
  Shutdown();
  Clear();
  FRoot = nullptr;
  rtl::TObject::Destroy();
}

TLogLogger* TLogHierarchy::FindLogger(const String& Name) const {
  auto It = FLoggerIndex.find(rtl::AnsiLowerCase(Name));
  return It != FLoggerIndex.end() ? It->second : nullptr;
}

TLogLogger* TLogHierarchy::GetLogger(const String& Name, ILogLoggerFactory* Factory) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  if (TLogLogger* Existing = FindLogger(Name)) return Existing;
  rtl::RefPtr<TLogLogger> Logger;
  if (Factory != nullptr) Logger = Factory->MakeNewLoggerInstance(Name);
  // A factory may yield null, so the default factory and then a plain TLogLogger stand in; Logger
  // is set by the time its fields are written.
  if (!Logger && DefaultLoggerFactory != nullptr) Logger = DefaultLoggerFactory->MakeNewLoggerInstance(Name);
  if (!Logger) Logger = rtl::RefPtr<TLogLogger>(rtl::Create<TLogLogger>(Name));
  Logger->FHierarchy = this;
  FLoggers.push_back(Logger);
  FLoggerIndex.emplace(rtl::AnsiLowerCase(Name), Logger.get());
  // Ancestors are looked up the same way, so the missing ones are made on the way; the
  // lock is re-entrant and held throughout.
  const size_t Dot = Name.rfind(u'.');
  // For "net.http.client" the last dot is at 8, so the parent is "net.http", whose own parent is
  // "net", which has no dot and hangs from the root. Each logger is listed before its parent is
  // sought, so a new child precedes its new ancestors in FLoggers.
  Logger->FParent = Dot == String::npos ? static_cast<TLogLogger*>(FRoot.get()) : GetLogger(Name.substr(0, Dot));
  return Logger.get();
}

TLogLogger* TLogHierarchy::Exists(const String& Name) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  return FindLogger(Name);
}

void TLogHierarchy::GetCurrentLoggers(rtl::TStrings* List) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  for (const rtl::RefPtr<TLogLogger>& Logger : FLoggers) List->Add(Logger->Name());
}

void TLogHierarchy::AddHierarchyEventListener(const rtl::RefPtr<ILogHierarchyEventListener>& Listener) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  if (Listener && std::find(FListeners.begin(), FListeners.end(), Listener) == FListeners.end())
    FListeners.push_back(Listener);
}

void TLogHierarchy::RemoveHierarchyEventListener(const rtl::RefPtr<ILogHierarchyEventListener>& Listener) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  auto It = std::find(FListeners.begin(), FListeners.end(), Listener);
  if (It != FListeners.end()) FListeners.erase(It);
}

void TLogHierarchy::FireAppenderEvent(bool Adding, TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender) {
  // A copy, so a listener may add or remove listeners while it is told.
  std::vector<rtl::RefPtr<ILogHierarchyEventListener>> Listeners;
  {
    sys::TLockGuard Guard(FCriticalHierarchy);
    Listeners = FListeners;
  }
  // The lock is released by now, and the copy's references keep a listener alive if it is removed
  // meanwhile; it is still told of this event.
  for (const auto& Listener : Listeners) {
    if (Adding)
      Listener->AddAppenderEvent(Logger, Appender);
    else
      Listener->RemoveAppenderEvent(Logger, Appender);
  }
}

void TLogHierarchy::AddRenderer(const rtl::TClass* RenderedClass, const rtl::RefPtr<ILogRenderer>& Renderer) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  for (auto& Entry : FRenderers)
    if (Entry.first == RenderedClass) {
      Entry.second = Renderer;
      return;
    }
  FRenderers.emplace_back(RenderedClass, Renderer);
}

// A null renderer registered for a class ends the search there with null instead of passing on to
// an ancestor.
rtl::RefPtr<ILogRenderer> TLogHierarchy::GetRenderer(const rtl::TClass* RenderedClass) {
  sys::TLockGuard Guard(FCriticalHierarchy);
  // TObject itself is never consulted: a renderer for it would claim every object.
  for (const rtl::TClass* Class = RenderedClass; Class != nullptr && Class != rtl::TObject::StaticClass();
       Class = Class->ClassParent())
    for (const auto& Entry : FRenderers)
      if (Entry.first == Class) return Entry.second;
  return nullptr;
}

void TLogHierarchy::SetThreshold(TLogLevel* Value) {
  // IsDisabled dereferences FThreshold without a check, so null must not get in.
  if (Value != nullptr) FThreshold = Value;
}

void TLogHierarchy::SetThreshold(const String& Name) {
  TLogLevel* Level = TLogLevel::GetLevel(rtl::AnsiLowerCase(Name), nullptr);
  if (Level == nullptr) {
    if (LogLog != nullptr) LogLog->Warn(u"Could not convert \"%s\" to level", {Name});
    return;
  }
  FThreshold = Level;
}

void TLogHierarchy::ResetConfiguration() {
  sys::TLockGuard Guard(FCriticalHierarchy);
  FRoot->FLevel = logging::Debug;
  FThreshold = logging::All;
  Shutdown();
  for (const rtl::RefPtr<TLogLogger>& Logger : FLoggers) {
    Logger->FLevel = nullptr;
    Logger->FAdditive = true;
  }
  FRenderers.clear();
}

void TLogHierarchy::Shutdown() {
  sys::TLockGuard Guard(FCriticalHierarchy);
  auto CloseAll = [](TLogLogger* Logger) {
    for (const rtl::RefPtr<ILogAppender>& Appender : Logger->Appenders()) Appender->Close();
    Logger->RemoveAllAppenders();
  };
  if (FRoot) CloseAll(FRoot.get());
  for (const rtl::RefPtr<TLogLogger>& Logger : FLoggers) CloseAll(Logger.get());
}

void TLogHierarchy::Clear() {
  // Declared before the guard and so destroyed after it: the loggers' references are dropped once
  // this guard has let go of the lock.
  std::vector<rtl::RefPtr<TLogLogger>> Loggers;
  sys::TLockGuard Guard(FCriticalHierarchy);
  FLoggerIndex.clear();
  Loggers.swap(FLoggers);
}

void TLogHierarchy::EmitNoAppenderWarning(TLogLogger* Logger) {
  if (FEmittedNoAppenderWarning) return;
  // Set before anything is reported, so the one warning is spent even without an internal logger;
  // ResetConfiguration does not bring it back.
  FEmittedNoAppenderWarning = true;
  if (LogLog == nullptr) return;
  LogLog->Warn(u"No appenders could be found for logger \"%s\"", {Logger != nullptr ? Logger->Name() : String()});
  LogLog->Warn(u"Please initialise the logging system properly");
}

void InitializeLoggers() {
  auto* Factory = rtl::Create<TLogDefaultLoggerFactory>();
  // The global is a plain pointer, so this explicit reference keeps the factory alive until
  // FinalizeLoggers releases it.
  Factory->_AddRef();
  DefaultLoggerFactory = Factory;
  DefaultHierarchy = rtl::Create<TLogHierarchy>(rtl::RefPtr<TLogRoot>(rtl::Create<TLogRoot>(logging::Error)));
  LogLog = rtl::Create<TLogLog>();
  LogLog->_AddRef();
  LogLog->SetHierarchy(DefaultHierarchy);
}

void FinalizeLoggers() {
  // The exchange nulls the global before the release, so code run by the release already finds no
  // default factory.
  if (DefaultLoggerFactory != nullptr) std::exchange(DefaultLoggerFactory, nullptr)->_Release();
  // The hierarchy goes first: closing its appenders may still report through the
  // internal logger, which goes last.
  rtl::FreeAndNil(DefaultHierarchy);
  if (LogLog != nullptr) {
    LogLog->SetHierarchy(nullptr);
    std::exchange(LogLog, nullptr)->_Release();
  }
}

}  // namespace logging
