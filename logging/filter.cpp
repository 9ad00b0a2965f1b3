/*
 * Sets the accept flag that DecisionFor turns into a match's answer, and gives the deny-all
 * decision, which bypasses that flag.
 */
#include "logging/filter.h"

#include "logging/boolean_option.h"

namespace logging {

void TLogCustomFilter::SetOption(const String& Name, const String& Value) {
  TLogOptionHandler::SetOption(Name, Value);
  if (Name == u"acceptOnMatch") FAcceptOnMatch = ParseBooleanOption(Value, true);
}

TLogFilterDecision TLogDenyAllFilter::Decide(const TLogEvent&) { return fdDeny; }

}  // namespace logging
