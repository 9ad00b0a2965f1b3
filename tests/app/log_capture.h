#pragma once
// Keeps, for one test, the messages one logger is given at or above a level.

#include <vector>

#include "logging/appender.h"
#include "logging/event.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"

namespace apptest {

class TCapturingAppender : public logging::TLogCustomAppender {
  RTL_CLASS(TCapturingAppender, logging::TLogCustomAppender)
 public:
  using logging::TLogCustomAppender::TLogCustomAppender;
  std::vector<rtl::String> Messages;

 protected:
  void FormatAndWrite(const logging::TLogEvent& Event) override { Messages.push_back(Event.Message()); }
  void WriteText(const rtl::String&) override {}
};

class LogCapture {
 public:
  // Level: the logger's own level while capturing; afterwards it inherits its parent's
  // again, as a logger made by name does.
  LogCapture(const rtl::String& LoggerName, logging::TLogLevel* Level)
      : FLogger(logging::TLogLogger::GetLogger(LoggerName)), FAppender(rtl::Create<TCapturingAppender>(u"capture")) {
    FLogger->SetLevel(Level);
    FLogger->AddAppender(FAppender);
  }
  ~LogCapture() {
    FLogger->RemoveAppender(FAppender);
    FLogger->SetLevel(nullptr);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<rtl::String>& Messages() const { return FAppender->Messages; }
  // The messages that contain Part.
  std::vector<rtl::String> Containing(const rtl::String& Part) const {
    std::vector<rtl::String> found;
    for (const rtl::String& m : FAppender->Messages)
      if (m.find(Part) != rtl::String::npos) found.push_back(m);
    return found;
  }

 private:
  logging::TLogLogger* FLogger;
  rtl::RefPtr<TCapturingAppender> FAppender;
};

}  // namespace apptest
