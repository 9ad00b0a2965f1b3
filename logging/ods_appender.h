#pragma once
// Writes each text to the debugger output channel, one call per text (the process-wide
// debug output sink). The internal logger writes through one of these.

#include "logging/appender.h"

namespace logging {

class TLogODSAppender : public TLogCustomAppender {
  RTL_CLASS(TLogODSAppender, TLogCustomAppender)
 public:
  using TLogCustomAppender::TLogCustomAppender;

 protected:
  void WriteText(const String& Text) override;
};

}  // namespace logging
