#pragma once
// Small parts for the appender, filter and error handler tests: an appender that keeps
// what it is given, a layout and a filter that count their use, and event helpers.

#include <vector>

#include "logging/appender.h"
#include "logging/event.h"
#include "logging/filter.h"
#include "logging/layout.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/refptr.h"
#include "platform/sys/debug_output.h"

namespace logging::testing {

template <class T, class... Args>
rtl::RefPtr<T> New(Args&&... args) {
  return rtl::RefPtr<T>(rtl::Create<T>(std::forward<Args>(args)...));
}

// Keeps every text it is asked to write.
class TRecordingAppender : public TLogCustomAppender {
  RTL_CLASS(TRecordingAppender, TLogCustomAppender)
 public:
  using TLogCustomAppender::TLogCustomAppender;
  std::vector<String> Texts;

 protected:
  void WriteText(const String& Text) override { Texts.push_back(Text); }
};

// The message and CR LF; a header and footer when given; raises EConvertError when Fail.
class TTestLayout : public TLogCustomLayout {
  RTL_CLASS(TTestLayout, TLogCustomLayout)
 public:
  String HeaderText;
  String FooterText;
  bool Fail = false;
  int Formats = 0;

  String Format(const TLogEvent& Event) override {
    ++Formats;
    if (Fail) throw rtl::EConvertError(u"Format '%-q' invalid or incompatible with argument");
    return Event.Message() + u"\r\n";
  }
  String Header() const override { return HeaderText; }
  String Footer() const override { return FooterText; }
};

// Always gives one decision and counts how often it was asked.
class TFixedFilter : public TLogCustomFilter {
  RTL_CLASS(TFixedFilter, TLogCustomFilter)
 public:
  explicit TFixedFilter(TLogFilterDecision ADecision = fdNeutral) : FDecision(ADecision) {}
  int Asked = 0;
  TLogFilterDecision Decide(const TLogEvent&) override {
    ++Asked;
    return FDecision;
  }

 private:
  TLogFilterDecision FDecision;
};

inline TLogEvent Event(TLogLevel* Level, const String& Message) { return TLogEvent(Level, nullptr, Message); }

// Turns the internal logger's debug output on for one scope.
class TInternalDebugging {
 public:
  TInternalDebugging() : FSaved(LogLog->InternalDebugging()) { LogLog->SetInternalDebugging(true); }
  ~TInternalDebugging() { LogLog->SetInternalDebugging(FSaved); }

 private:
  bool FSaved;
};

}  // namespace logging::testing
