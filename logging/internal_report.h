#pragma once
// How the configuration steps report through the framework's internal logger. Logging may
// be configured before the internal logger exists and after it is gone: then nothing is said.

#include <exception>

#include "logging/configurator.h"
#include "logging/logger.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace logging::internal {

inline void LogDebug(const rtl::String& Text) {
  if (LogLog != nullptr) LogLog->Debug(Text);
}

inline void LogError(const rtl::String& Text) {
  if (LogLog != nullptr) LogLog->Error(Text);
}

inline rtl::String Quoted(const rtl::String& Text) { return u"\"" + Text + u"\""; }

inline rtl::String MessageOf(const std::exception& E) {
  if (const auto* RtlError = dynamic_cast<const rtl::Exception*>(&E)) return RtlError->Message();
  return rtl::Utf8ToString(E.what());
}

// The record behind AppenderFailures: the configurator notes each appender it leaves out,
// and a reset of the configuration forgets them.
void NoteAppenderFailure(TAppenderFailure Failure);
void ClearAppenderFailures();

}  // namespace logging::internal
