#pragma once
// Filters let an appender accept or refuse events beyond its threshold. A match gives
// fdAccept when AcceptOnMatch is on and fdDeny when it is off; no match gives fdNeutral,
// which leaves the event to the next filter.

#include "logging/interfaces.h"
#include "logging/option_handler.h"

namespace logging {

class TLogCustomFilter : public TLogOptionHandler, public virtual ILogFilter {
  RTL_CLASS(TLogCustomFilter, TLogOptionHandler)
 public:
  // Made by class name: AcceptOnMatch off until the options say otherwise.
  TLogCustomFilter() = default;
  explicit TLogCustomFilter(bool AAcceptOnMatch) : FAcceptOnMatch(AAcceptOnMatch) {}

  bool AcceptOnMatch() const { return FAcceptOnMatch; }
  void SetAcceptOnMatch(bool Value) { FAcceptOnMatch = Value; }

  // "acceptOnMatch": a Boolean word; anything else, an empty value included, means true.
  void SetOption(const String& Name, const String& Value) override;
  TLogFilterDecision Decide(const TLogEvent& Event) override = 0;

 protected:
  // The decision for a match (Matched) or for no match.
  TLogFilterDecision DecisionFor(bool Matched) const {
    return !Matched ? fdNeutral : FAcceptOnMatch ? fdAccept : fdDeny;
  }

  bool FAcceptOnMatch = false;
};

// Refuses every event, whatever its accept flag says: put last, it turns a chain of
// accepting filters into a list of the only events wanted.
class TLogDenyAllFilter : public TLogCustomFilter {
  RTL_CLASS(TLogDenyAllFilter, TLogCustomFilter)
 public:
  using TLogCustomFilter::TLogCustomFilter;
  TLogFilterDecision Decide(const TLogEvent& Event) override;
};

}  // namespace logging
