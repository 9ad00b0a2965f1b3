#pragma once
// Start-up configuration: the framework configures itself from "logging.cfg" beside the
// executable, writing the default configuration there first when the file is missing.
// By default every logger writes entries of level warn and above to the rolling file
// "app_logging.log" in the current folder, shared between processes.
//
// The program starts whatever happens to these files: installed programs live in
// read-only folders and autostart often runs from "/". A configuration that cannot be
// written is reported through the internal logger and the default applies all the same;
// an appender whose file cannot be created is reported and left out.

#include <string_view>

#include "platform/rtl/types.h"

namespace logging {

// The default configuration: eleven lines, each ending CR LF, pure ASCII.
inline constexpr std::string_view DefaultLogConfigText =
    "logging.appender.logfile=TLogRollingFileAppender\r\n"
    "logging.appender.logfile.maxFileSize=10000KB\r\n"
    "logging.appender.logfile.maxBackupIndex=3\r\n"
    "logging.appender.logfile.append=true\r\n"
    "logging.appender.logfile.lockingModel=InterProcessLock\r\n"
    "logging.appender.logfile.fileName=app_logging.log\r\n"
    "logging.appender.logfile.layout=TLogPatternLayout\r\n"
    "logging.appender.logfile.layout.dateFormat=yyyy-mm-dd hh:nn:ss.zzz\r\n"
    "logging.appender.logfile.layout.pattern=%d %p [%c] (%h:%w:%a:%t) - %m%n\r\n"
    "\r\n"
    "logging.rootLogger=warn,logfile\r\n";

// The executable's folder followed by "logging.cfg". When no file is there, the default
// configuration is written there first (UTF-8 without a signature); a failure to write it
// is reported through the internal logger.
rtl::String DefaultLogConfigPath();

// Resets the configuration and configures the default hierarchy from "logging.cfg", or
// from the default text when that file is missing and could not be written. An existing
// file is used as it stands, an empty one included (the root then stays at debug with no
// appender).
void ConfigureLoggingFromFile();

// The start-up steps of this file: the class registries, then the configuration; and the
// registries' end. Run by the framework's initialization and finalization.
void InitializeLogBootstrap();
void FinalizeLogBootstrap();

}  // namespace logging
