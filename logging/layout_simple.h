#pragma once
// The layout an appender gets when it is built without one: level, " - ", message, CR LF.

#include "logging/layout.h"

namespace logging {

class TLogSimpleLayout : public TLogCustomLayout {
  RTL_CLASS(TLogSimpleLayout, TLogCustomLayout)
 public:
  String Format(const TLogEvent& Event) override;
};

}  // namespace logging
