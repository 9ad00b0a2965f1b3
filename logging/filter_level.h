#pragma once
// Filters on the event's level: one level exactly, or a closed range of levels. A filter
// whose level (or either limit) is not set matches nothing.

#include "logging/filter.h"

namespace logging {

class TLogLevel;

class TLogLevelMatchFilter : public TLogCustomFilter {
  RTL_CLASS(TLogLevelMatchFilter, TLogCustomFilter)
 public:
  TLogLevelMatchFilter() = default;
  TLogLevelMatchFilter(TLogLevel* AMatchLevel, bool AAcceptOnMatch)
      : TLogCustomFilter(AAcceptOnMatch), FMatchLevel(AMatchLevel) {}

  TLogLevel* MatchLevel() const { return FMatchLevel; }
  void SetMatchLevel(TLogLevel* Value) { FMatchLevel = Value; }

  // "match": a level name, exact and with its case; an unknown name means debug.
  void SetOption(const String& Name, const String& Value) override;
  TLogFilterDecision Decide(const TLogEvent& Event) override;

 private:
  TLogLevel* FMatchLevel = nullptr;
};

class TLogLevelRangeFilter : public TLogCustomFilter {
  RTL_CLASS(TLogLevelRangeFilter, TLogCustomFilter)
 public:
  TLogLevelRangeFilter() = default;
  TLogLevelRangeFilter(TLogLevel* AMaxLevel, TLogLevel* AMinLevel, bool AAcceptOnMatch)
      : TLogCustomFilter(AAcceptOnMatch), FMaxLevel(AMaxLevel), FMinLevel(AMinLevel) {}

  TLogLevel* MaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(TLogLevel* Value) { FMaxLevel = Value; }
  TLogLevel* MinLevel() const { return FMinLevel; }
  void SetMinLevel(TLogLevel* Value) { FMinLevel = Value; }

  // "maximum", "minimum": level names as for the match filter.
  void SetOption(const String& Name, const String& Value) override;
  TLogFilterDecision Decide(const TLogEvent& Event) override;

 private:
  TLogLevel* FMaxLevel = nullptr;
  TLogLevel* FMinLevel = nullptr;
};

}  // namespace logging
