/*
 * Finds loggers through the default hierarchy, works out effective levels and guards the appender
 * list. A logger's own level wins, else the nearest ancestor's, and IsLoggable combines that with
 * the hierarchy's threshold. The appender methods hold FCriticalLogger while they touch the list,
 * and hierarchy events are fired after it is let go. The static lookups need DefaultHierarchy to
 * exist already.
 */
#include "logging/logger.h"

#include <algorithm>

#include "logging/hierarchy.h"

namespace logging {

TLogLogger* TLogLogger::GetLogger(const String& Name, ILogLoggerFactory* Factory) {
  return DefaultHierarchy->GetLogger(Name, Factory);
}

TLogLogger* TLogLogger::GetLogger(const rtl::TClass* AClass, ILogLoggerFactory* Factory) {
  return GetLogger(AClass->ClassName(), Factory);
}

TLogLogger* TLogLogger::GetRootLogger() { return DefaultHierarchy->Root(); }

TLogLevel* TLogLogger::GetLevel() const {
  for (const TLogLogger* Logger = this; Logger != nullptr; Logger = Logger->FParent)
    if (Logger->FLevel != nullptr) return Logger->FLevel;
  // Only a logger outside any hierarchy can get here: the root always has a level.
  return logging::Debug;
}

// Compared by value: with an effective level of 20000, warn (30000) passes and debug (10000) does
// not.
bool TLogLogger::IsEnabledFor(const TLogLevel* Level) const { return Level->Level() >= GetLevel()->Level(); }

bool TLogLogger::IsLoggable(const TLogLevel* Level) const {
  // A logger without a hierarchy has no threshold to pass. Otherwise the threshold is tested
  // first, which spares the walk up the parents for disabled levels.
  return (FHierarchy == nullptr || !FHierarchy->IsDisabled(Level->Level())) && IsEnabledFor(Level);
}

void TLogLogger::AddAppender(const rtl::RefPtr<ILogAppender>& Appender) {
  if (!Appender) return;
  {
    sys::TLockGuard Guard(FCriticalLogger);
    if (std::find(FAppenders.begin(), FAppenders.end(), Appender) != FAppenders.end()) return;
    FAppenders.push_back(Appender);
  }
  // Outside the guarded block, so this call does not hold the logger's lock while listeners run.
  if (FHierarchy != nullptr) FHierarchy->FireAppenderEvent(true, this, Appender);
}

void TLogLogger::RemoveAppender(const rtl::RefPtr<ILogAppender>& Appender) {
  if (!Appender) return;
  {
    sys::TLockGuard Guard(FCriticalLogger);
    auto It = std::find(FAppenders.begin(), FAppenders.end(), Appender);
    if (It != FAppenders.end()) FAppenders.erase(It);
  }
  if (FHierarchy != nullptr) FHierarchy->FireAppenderEvent(false, this, Appender);
}

void TLogLogger::RemoveAppender(const String& Name) {
  rtl::RefPtr<ILogAppender> Removed;
  sys::TLockGuard Guard(FCriticalLogger);
  auto It = std::find_if(FAppenders.begin(), FAppenders.end(),
                         [&Name](const rtl::RefPtr<ILogAppender>& A) { return A->Name() == Name; });
  if (It == FAppenders.end()) return;
  // Released after the lock: a last reference may close the appender.
  Removed = std::move(*It);
  FAppenders.erase(It);
}

void TLogLogger::RemoveAllAppenders() {
  // Declared before Guard, hence destroyed after it: the references drop once the lock is
  // released.
  TLogAppenderList Removed;
  sys::TLockGuard Guard(FCriticalLogger);
  Removed.swap(FAppenders);
}

rtl::RefPtr<ILogAppender> TLogLogger::GetAppender(const String& Name) {
  sys::TLockGuard Guard(FCriticalLogger);
  // The returned reference keeps the appender alive even if it is removed right after the unlock.
  for (const rtl::RefPtr<ILogAppender>& Appender : FAppenders)
    if (Appender->Name() == Name) return Appender;
  return nullptr;
}

bool TLogLogger::IsAppender(const rtl::RefPtr<ILogAppender>& Appender) {
  sys::TLockGuard Guard(FCriticalLogger);
  return std::find(FAppenders.begin(), FAppenders.end(), Appender) != FAppenders.end();
}

TLogAppenderList TLogLogger::Appenders() {
  sys::TLockGuard Guard(FCriticalLogger);
  return FAppenders;
}

}  // namespace logging
