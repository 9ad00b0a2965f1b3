#pragma once
// The base of appenders: the entry checks every event passes (threshold, closed flag,
// layout, filters), the layout's text handed to the output, header and footer, and the
// error handler that hears about the appender's own problems.
//
// Every public operation holds the appender's re-entrant lock, so one appender serves one
// thread at a time. A failure while an event is formatted or written (a bad pattern, a
// full disk) is handed to the error handler and the event is dropped: a logging call never
// raises because its output is broken, and never replaces the error the caller was about
// to report.

#include <exception>

#include "logging/boolean_option.h"
#include "logging/interfaces.h"
#include "logging/option_handler.h"
#include "platform/rtl/refptr.h"
#include "platform/sys/sync.h"

namespace logging {

class TLogLevel;

class TLogCustomAppender : public TLogOptionHandler, public virtual ILogAppender {
  RTL_CLASS(TLogCustomAppender, TLogOptionHandler)
 public:
  // Made by class name: no name and no layout until the configuration gives them.
  TLogCustomAppender() = default;
  // Made by code: without a layout the appender gets a new simple layout.
  explicit TLogCustomAppender(const String& AName, const rtl::RefPtr<ILogLayout>& ALayout = nullptr);

  // No duplicates; order of addition is the order of questioning.
  void AddFilter(const rtl::RefPtr<ILogFilter>& Filter) override;
  // The only entry from the loggers: threshold, CheckEntry, CheckFilters, FormatAndWrite.
  void Append(const TLogEvent& Event) override;
  // Writes the footer once and refuses every later event.
  void Close() override;
  rtl::RefPtr<ILogErrorHandler> ErrorHandler() const override { return FErrorHandler; }
  const TLogFilterList& Filters() const override { return FFilters; }
  rtl::RefPtr<ILogLayout> Layout() const override { return FLayout; }
  String Name() const override { return FName; }
  void RemoveAllFilters() override;
  void RemoveFilter(const rtl::RefPtr<ILogFilter>& Filter) override;
  bool RequiresLayout() const override { return true; }
  void SetErrorHandler(const rtl::RefPtr<ILogErrorHandler>& Value) override;
  void SetLayout(const rtl::RefPtr<ILogLayout>& Value) override;
  void SetName(const String& Value) override;

  bool Closed() const { return FClosed; }
  TLogLevel* Threshold() const { return FThreshold; }

  // Threshold "all" and a new only-once error handler, for appenders made either way.
  void Init() override;
  // "threshold": a non-empty value names the new threshold exactly; an unknown name
  // gives "all".
  void SetOption(const String& Name, const String& Value) override;

 protected:
  void Construct() override;
  // Closes first, so the footer goes out while the output still exists.
  void Destroy() override;

  // May the appender write now? A closed appender and a missing layout are reported and
  // refused.
  virtual bool CheckEntry();
  // The filters in list order: deny drops, accept writes at once, neutral asks the next;
  // when none decides the event is written.
  virtual bool CheckFilters(const TLogEvent& Event);
  virtual void FormatAndWrite(const TLogEvent& Event);
  virtual void WriteText(const String& Text) = 0;
  virtual void WriteFooter();
  virtual void WriteHeader();

  // Hands a failure of the output to the error handler (or the internal logger when the
  // handler has been taken away).
  void ReportError(const String& Message);
  void ReportFailure(const std::exception& E);

  bool FClosed = false;
  rtl::RefPtr<ILogErrorHandler> FErrorHandler;
  TLogFilterList FFilters;
  rtl::RefPtr<ILogLayout> FLayout;
  String FName;
  TLogLevel* FThreshold = nullptr;
  sys::TCriticalSection FCriticalAppender;

 private:
  // Set by the code constructor: Construct then gives the name and the (default) layout.
  bool FMadeByCode = false;
  // While Destroy runs no reference may be taken to the appender, so its failures go
  // straight to the internal logger instead of a handler that might take one.
  bool FDestroying = false;
};

}  // namespace logging
