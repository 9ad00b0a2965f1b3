/*
 * Decides on events by searching their message for a configured text; SetOption fills in the text
 * and the case flag that Decide reads.
 */
#include "logging/filter_string.h"

#include "logging/boolean_option.h"
#include "logging/event.h"
#include "platform/rtl/strings.h"

namespace logging {

void TLogStringFilter::SetOption(const String& Name, const String& Value) {
  TLogCustomFilter::SetOption(Name, Value);
  if (Name == u"match")
    FMatch = Value;
  else if (Name == u"ignoreCase")
    FIgnoreCase = ParseBooleanOption(Value, FIgnoreCase);
}

TLogFilterDecision TLogStringFilter::Decide(const TLogEvent& Event) {
  // Without this check find would report an empty text at position 0, a match in every message.
  if (FMatch.empty()) return fdNeutral;
  const bool Found = FIgnoreCase ? rtl::AnsiLowerCase(Event.Message()).find(rtl::AnsiLowerCase(FMatch)) != String::npos
                                 : Event.Message().find(FMatch) != String::npos;
  return DecisionFor(Found);
}

}  // namespace logging
