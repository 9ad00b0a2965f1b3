#pragma once
// Levels: a value and a name. The process keeps one owning list of every level, in
// descending order of value; the seven standard ones are made when the framework starts
// and are reached through the pointers below. Levels are compared by value.

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace logging {

using rtl::Integer;
using rtl::String;

constexpr Integer AllValue = -2147483647 - 1;
constexpr Integer DebugValue = 10000;
constexpr Integer InfoValue = 20000;
constexpr Integer WarnValue = 30000;
constexpr Integer ErrorValue = 40000;
constexpr Integer FatalValue = 50000;
constexpr Integer OffValue = 2147483647;

class TLogLevel : public rtl::TObject {
  RTL_CLASS(TLogLevel, rtl::TObject)
 public:
  // Made with rtl::Create<TLogLevel>(Name, Value): Construct enters the level into the
  // process-wide list, which owns it from then on. A level with the value of a listed one
  // takes that one's place; the one replaced stays alive until the framework finalizes,
  // so loggers, appenders and filters that still point at it never see freed memory.
  TLogLevel(const String& Name, Integer Level) : FLevel(Level), FName(Name) {}

  Integer Level() const { return FLevel; }
  const String& Name() const { return FName; }
  bool IsGreaterOrEqual(const TLogLevel* Other) const { return FLevel >= Other->FLevel; }

  // The listed level with exactly this value, else DefaultLevel (debug when none given).
  static TLogLevel* GetLevel(Integer LevelValue);
  static TLogLevel* GetLevel(Integer LevelValue, TLogLevel* DefaultLevel);
  // The listed level whose name equals Name exactly, case included, else DefaultLevel
  // (debug when none given). Callers that read names from configuration lower-case them.
  static TLogLevel* GetLevel(const String& Name);
  static TLogLevel* GetLevel(const String& Name, TLogLevel* DefaultLevel);

 protected:
  void Construct() override;

 private:
  Integer FLevel;
  String FName;
};

// The standard levels, set while the framework initializes and cleared at finalization.
extern TLogLevel* All;
extern TLogLevel* Debug;
extern TLogLevel* Info;
extern TLogLevel* Warn;
extern TLogLevel* Error;
extern TLogLevel* Fatal;
extern TLogLevel* Off;

// Creates the level list and the seven standard levels; frees them all. Run by the
// framework's initialization and finalization.
void InitializeLevels();
void FinalizeLevels();

}  // namespace logging
