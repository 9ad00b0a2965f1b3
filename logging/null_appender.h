#pragma once
// Accepts events like any appender and writes them nowhere.

#include "logging/appender.h"

namespace logging {

class TLogNullAppender : public TLogCustomAppender {
  RTL_CLASS(TLogNullAppender, TLogCustomAppender)
 public:
  using TLogCustomAppender::TLogCustomAppender;

 protected:
  void WriteText(const String& Text) override;
};

}  // namespace logging
