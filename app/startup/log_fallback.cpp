/*
 * Gives the program a second place to log when the configured log files could not be made. It
 * works from the failures the logging library has recorded, so logging must already be configured
 * when it runs; TDisplayStartup::Start calls it before the forms are created. It attaches a
 * rolling file to the root logger and reports the outcome on stderr and to the caller, and in the
 * new log when there is one.
 */
#include "app/startup/log_fallback.h"

#include <cstdio>
#include <exception>

#include "logging/configurator.h"
#include "logging/file_appender.h"
#include "logging/layout_pattern.h"
#include "logging/logger.h"
#include "logging/rolling_file_appender.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"

namespace app {

namespace {

constexpr const char16_t* kFallbackName = u"stateFolderLog";

// The default configuration's log, in another folder.
rtl::RefPtr<logging::ILogAppender> MakeFallbackAppender(const rtl::String& FileName) {
  rtl::RefPtr<logging::TLogPatternLayout> layout(
      rtl::Create<logging::TLogPatternLayout>(u"%d %p [%c] (%h:%w:%a:%t) - %m%n"));
  layout->SetOption(u"dateFormat", u"yyyy-mm-dd hh:nn:ss.zzz");
  return rtl::RefPtr<logging::ILogAppender>(rtl::Create<logging::TLogRollingFileAppender>(
      kFallbackName, FileName, layout, true, logging::InterProcessLock, 10000 * 1024, 3));
}

}  // namespace

rtl::String StateLogFolder() {
  rtl::String base = sys::GetEnvironmentVariable(u"XDG_STATE_HOME");
  // The variable counts only as an absolute path.
  if (base.empty() || base[0] != u'/') base = sys::GetEnvironmentVariable(u"HOME") + u"/.local/state";
  return base + u"/clinic-display";
}

rtl::String FallBackFromUnwritableLogs() {
  const std::vector<logging::TAppenderFailure> failures = logging::AppenderFailures();
  logging::TLogLogger* root = logging::TLogLogger::GetRootLogger();
  // The appender is looked up by its name, so a call after a successful fallback adds no second
  // one and answers an empty note.
  if (failures.empty() || root->GetAppender(kFallbackName)) return {};
  rtl::String failed;
  // The separator goes only between reasons: "a" and "b" give "a; b".
  for (const logging::TAppenderFailure& failure : failures) failed += (failed.empty() ? u"" : u"; ") + failure.Reason;

  const rtl::String fileName = StateLogFolder() + u"/app_logging.log";
  rtl::String note;
  // The note that the log has moved is made only once the appender is attached. A std::exception
  // raised here replaces it with the other note instead of stopping start-up.
  try {
    root->AddAppender(MakeFallbackAppender(fileName));
    note = u"The log cannot be written where logging.cfg puts it (" + failed + u"); it is written to \"" + fileName +
           u"\" instead";
    root->Warn(note);
  } catch (const std::exception& e) {
    const rtl::Exception* error = dynamic_cast<const rtl::Exception*>(&e);
    note = u"The log cannot be written where logging.cfg puts it (" + failed + u"), nor to \"" + fileName + u"\" (" +
           (error != nullptr ? error->Message() : rtl::Utf8ToString(e.what())) + u"): errors are not logged";
  }
  std::fprintf(stderr, "clinic_display: %s\n", rtl::StringToUtf8(note).c_str());
  return note;
}

}  // namespace app
