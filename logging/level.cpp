/*
 * Keeps the process-wide level list and answers lookups by value or name from it. Creating a level
 * runs Construct, which files it in descending order of value, so no two listed levels share a
 * value. Lookups scan that list and fall back to a default; InitializeLevels must run before the
 * standard pointers, the debug default included, are usable.
 */
#include "logging/level.h"

#include <vector>

namespace logging {

TLogLevel* All = nullptr;
TLogLevel* Debug = nullptr;
TLogLevel* Info = nullptr;
TLogLevel* Warn = nullptr;
TLogLevel* Error = nullptr;
TLogLevel* Fatal = nullptr;
TLogLevel* Off = nullptr;

namespace {

struct TLevelStore {
  // Descending order of value.
  std::vector<TLogLevel*> Levels;
  // Levels a newer one of the same value replaced; kept until finalization because
  // pointers to them may still be held.
  std::vector<TLogLevel*> Retired;
};

TLevelStore* Store = nullptr;

TLevelStore& LevelStore() {
  if (Store == nullptr) Store = new TLevelStore;
  return *Store;
}

}  // namespace

void TLogLevel::Construct() {
  std::vector<TLogLevel*>& Levels = LevelStore().Levels;
  for (auto It = Levels.begin(); It != Levels.end(); ++It) {
    if (*It == this) return;
    // Equal values swap in place: a new level of 20000 takes the slot of info, which moves to
    // Retired, and the order holds. The global pointer Info still names the old one.
    if ((*It)->FLevel == FLevel) {
      Store->Retired.push_back(*It);
      *It = this;
      return;
    }
    // The first smaller value marks the slot: 35000 goes in front of 30000 and behind 40000.
    if ((*It)->FLevel < FLevel) {
      Levels.insert(It, this);
      return;
    }
  }
  Levels.push_back(this);
}

TLogLevel* TLogLevel::GetLevel(Integer LevelValue) { return GetLevel(LevelValue, logging::Debug); }

TLogLevel* TLogLevel::GetLevel(Integer LevelValue, TLogLevel* DefaultLevel) {
  if (Store != nullptr)
    for (TLogLevel* Level : Store->Levels)
      if (Level->FLevel == LevelValue) return Level;
  return DefaultLevel;
}

TLogLevel* TLogLevel::GetLevel(const String& Name) { return GetLevel(Name, logging::Debug); }

TLogLevel* TLogLevel::GetLevel(const String& Name, TLogLevel* DefaultLevel) {
  // Names need not be unique; the match with the highest value wins, as the list descends.
  if (Store != nullptr)
    for (TLogLevel* Level : Store->Levels)
      if (Level->FName == Name) return Level;
  return DefaultLevel;
}

void InitializeLevels() {
  LevelStore();
  All = rtl::Create<TLogLevel>(u"all", AllValue);
  Debug = rtl::Create<TLogLevel>(u"debug", DebugValue);
  Info = rtl::Create<TLogLevel>(u"info", InfoValue);
  Warn = rtl::Create<TLogLevel>(u"warn", WarnValue);
  Error = rtl::Create<TLogLevel>(u"error", ErrorValue);
  Fatal = rtl::Create<TLogLevel>(u"fatal", FatalValue);
  Off = rtl::Create<TLogLevel>(u"off", OffValue);
}

void FinalizeLevels() {
  All = Debug = Info = Warn = Error = Fatal = Off = nullptr;
  if (Store == nullptr) return;
  for (TLogLevel* Level : Store->Levels) rtl::Free(Level);
  for (TLogLevel* Level : Store->Retired) rtl::Free(Level);
  delete Store;
  Store = nullptr;
}

}  // namespace logging
