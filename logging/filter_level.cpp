/*
 * Decides on an event by comparing level numbers, not level objects, and leaves the answer for a
 * match to DecisionFor.
 */
#include "logging/filter_level.h"

#include "logging/event.h"
#include "logging/level.h"

namespace logging {

void TLogLevelMatchFilter::SetOption(const String& Name, const String& Value) {
  TLogCustomFilter::SetOption(Name, Value);
  if (Name == u"match") FMatchLevel = TLogLevel::GetLevel(Value);
}

TLogFilterDecision TLogLevelMatchFilter::Decide(const TLogEvent& Event) {
  // The null test comes first, so an unset level counts as no match and is not dereferenced.
  return DecisionFor(FMatchLevel != nullptr && Event.Level()->Level() == FMatchLevel->Level());
}

void TLogLevelRangeFilter::SetOption(const String& Name, const String& Value) {
  TLogCustomFilter::SetOption(Name, Value);
  if (Name == u"maximum")
    FMaxLevel = TLogLevel::GetLevel(Value);
  else if (Name == u"minimum")
    FMinLevel = TLogLevel::GetLevel(Value);
}

TLogFilterDecision TLogLevelRangeFilter::Decide(const TLogEvent& Event) {
  if (FMaxLevel == nullptr || FMinLevel == nullptr) return fdNeutral;
  const Integer Value = Event.Level()->Level();
  // Both ends belong to the range: with limits 10 and 30, values 10 and 30 match and 31 is
  // neutral.
  return DecisionFor(FMinLevel->Level() <= Value && Value <= FMaxLevel->Level());
}

}  // namespace logging
