#pragma once
// Filters on a text inside the event's message, with or without regard to case. An empty
// text occurs in no message.

#include "logging/filter.h"

namespace logging {

class TLogStringFilter : public TLogCustomFilter {
  RTL_CLASS(TLogStringFilter, TLogCustomFilter)
 public:
  TLogStringFilter() = default;
  TLogStringFilter(const String& AMatch, bool AAcceptOnMatch, bool AIgnoreCase = false)
      : TLogCustomFilter(AAcceptOnMatch), FIgnoreCase(AIgnoreCase), FMatch(AMatch) {}

  bool IgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool Value) { FIgnoreCase = Value; }
  const String& Match() const { return FMatch; }
  void SetMatch(const String& Value) { FMatch = Value; }

  // "match": the text, an empty one included; "ignoreCase": a Boolean word, anything else
  // keeps the current setting.
  void SetOption(const String& Name, const String& Value) override;
  TLogFilterDecision Decide(const TLogEvent& Event) override;

 private:
  bool FIgnoreCase = false;
  String FMatch;
};

}  // namespace logging
