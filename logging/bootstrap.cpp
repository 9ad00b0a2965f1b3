/*
 * Brings logging up at program start: first the registries, then a reset, then a property list
 * filled from the configuration file or the built-in text and passed to the property configurator.
 * The registries must come first, because the configurator finds its classes by name through them.
 */
#include "logging/bootstrap.h"

#include <exception>
#include <string>

#include "logging/configurator.h"
#include "logging/internal_report.h"
#include "logging/logger.h"
#include "logging/registry.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/process.h"

namespace logging {

namespace {

using internal::LogDebug;
using internal::LogError;
using internal::MessageOf;
using internal::Quoted;

void ReportUnreadable(const rtl::String& FileName, const std::exception& E) {
  LogError(u"Couldn't read configuration file " + Quoted(FileName) + u" - " + MessageOf(E));
  LogError(u"Ignoring configuration file " + Quoted(FileName));
}

}  // namespace

rtl::String DefaultLogConfigPath() {
  const rtl::String Path = sys::ExecutableDir() + u"logging.cfg";
  if (!rtl::FileExists(Path)) {
    // Written whole or not at all, so a second process starting at the same moment never
    // reads half a file.
    const rtl::String Failure = sys::SaveFileAtomically(Path, std::string(DefaultLogConfigText));
    if (!Failure.empty()) LogError(u"Couldn't write default configuration file " + Quoted(Path) + u" - " + Failure);
  }
  return Path;
}

void ConfigureLoggingFromFile() {
  // This also clears the recorded appender failures, so those of an earlier configuration do not
  // mix with the ones noted below.
  TLogBasicConfigurator::ResetConfiguration();
  const rtl::String Path = DefaultLogConfigPath();
  rtl::Owned<rtl::TStringList> Props = rtl::MakeOwned<rtl::TStringList>();
  try {
    // Tested again because DefaultLogConfigPath returns the path even when writing the file
    // failed.
    if (rtl::FileExists(Path))
      LoadLogProperties(Path, Props.get());
    else
      LoadLogProperties(rtl::TBytes(DefaultLogConfigText.begin(), DefaultLogConfigText.end()), Props.get());
    // The list form lets exceptions out, so a failure while configuring is reported by the handler
    // below, like a failed read.
    TLogPropertyConfigurator::Configure(Props.get());
  } catch (const std::exception& E) {
    ReportUnreadable(Path, E);
  }
}

void InitializeLogBootstrap() {
  InitializeLogRegistries();
  ConfigureLoggingFromFile();
}

void FinalizeLogBootstrap() { FinalizeLogRegistries(); }

}  // namespace logging
