#pragma once
// Configurators. The basic one attaches one appender to the root, or resets the whole
// configuration; the property one builds loggers, appenders, layouts, error handlers and
// filters from a list of "logging." properties (a property file, one name=value a line),
// making each object by class name through the registries and handing it its options.
//
// Keys and values are used exactly as they stand, blanks included. The prefixes
// "logging.logger.", "logging.renderer.", "logging.appender." and "logging.additive."
// are matched with their case; the single keys ("logging.rootLogger",
// "logging.threshold", "logging.configDebug", "logging.loggerFactory") are not, and
// neither are the names that follow a prefix (loggers and appenders are named without
// regard to case everywhere).

#include <vector>

#include "logging/hierarchy.h"
#include "logging/interfaces.h"
#include "logging/logger.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace logging {

// What the configurator keeps of each appender made in one run: a reference to it.
class TAppender : public rtl::TObject {
  RTL_CLASS(TAppender, rtl::TObject)
 public:
  rtl::RefPtr<ILogAppender> Appender;
};

class TLogBasicConfigurator : public rtl::TObject {
  RTL_CLASS(TLogBasicConfigurator, rtl::TObject)
 public:
  // Starts with a new default logger factory and an empty appender registry.
  TLogBasicConfigurator();

  // Adds Appender to the default hierarchy's root; without one, a debugger-output
  // appender "ODS" with the pattern "%r [%t] %p %c %x - %m%n".
  static void Configure(const rtl::RefPtr<ILogAppender>& Appender = nullptr);
  // The default hierarchy's ResetConfiguration: root at debug, threshold "all", every
  // appender closed and removed.
  static void ResetConfiguration();

 protected:
  rtl::RefPtr<ILogLoggerFactory> FLoggerFactory;
  // The appenders made during one run, each name carrying its TAppender (owned), so that
  // loggers naming the same appender share one instance. Names compare without regard
  // to case.
  rtl::Owned<rtl::TStringList> FRegistry;
};

class TLogPropertyConfigurator : public TLogBasicConfigurator {
  RTL_CLASS(TLogPropertyConfigurator, TLogBasicConfigurator)
 public:
  // Configure the default hierarchy from a property file, or from a property list.
  static void Configure(const String& FileName);
  static void Configure(rtl::TStrings* Props);

  // Loads the file and configures from it. Nothing escapes: a file that cannot be read
  // or a configuration that fails is reported through the internal logger, as
  // "Couldn't read configuration file ..." and "Ignoring configuration file ...".
  void DoConfigure(const String& FileName, TLogHierarchy* Hierarchy);
  // Global switches, root logger, named loggers and renderers, in that order. An
  // appender that fails while its options are applied (say its file cannot be created)
  // is reported through the internal logger and left out; the rest goes on.
  void DoConfigure(rtl::TStrings* Props, TLogHierarchy* Hierarchy);

 protected:
  void ConfigureFactoryAndThreshold(rtl::TStrings* Props, TLogHierarchy* Hierarchy);
  void ConfigureRootLogger(rtl::TStrings* Props, TLogHierarchy* Hierarchy);
  void ParseLoggersAndRenderers(rtl::TStrings* Props, TLogHierarchy* Hierarchy);
  // Level token, then appender names, separated by ",".
  void ParseLogger(rtl::TStrings* Props, TLogLogger* Logger, const String& Value);
  void ParseAdditivity(rtl::TStrings* Props, TLogLogger* Logger);
  // The appender of that name: made earlier in this run, or made now with its error
  // handler, layout, filters and options; null when it cannot be made.
  rtl::RefPtr<ILogAppender> ParseAppender(rtl::TStrings* Props, const String& AppenderName);
  // Every property whose key begins with Prefix gives Handler an option named by the key
  // from the second character after the prefix on.
  void SetOptions(rtl::TStrings* Props, const String& Prefix, ILogOptionHandler* Handler);
  void AddRendererByName(TLogHierarchy* Hierarchy, const String& RenderedName, const String& RendererName);

 private:
  // The appender made earlier in this run under that name, or null.
  rtl::RefPtr<ILogAppender> ParsedAppender(const String& AppenderName) const;
  // Makes the appender and applies its settings; raises whatever applying them raises.
  rtl::RefPtr<ILogAppender> BuildAppender(rtl::TStrings* Props, const String& AppenderName, const String& Key);
};

// An appender a configuration could not make, and why (its message, e.g. a log file
// whose folder cannot be written).
struct TAppenderFailure {
  String Name;
  String Reason;
};
// The appenders the configurations since the last ResetConfiguration could not make, in
// order: a program whose log file cannot be written learns it here, to tell its user and
// log elsewhere.
std::vector<TAppenderFailure> AppenderFailures();

// Reading property files: one "name=value" a line, split at the first "="; a UTF-8 or
// UTF-16 byte-order signature chooses the encoding, otherwise the text is UTF-8.
void LoadLogProperties(const String& FileName, rtl::TStrings* Props);
void LoadLogProperties(const rtl::TBytes& Bytes, rtl::TStrings* Props);

// Key matching: the head of a key up to its second "." ("logging.appender.") is matched
// with its case; the rest (logger and appender names, option names) and keys with no
// second "." ("logging.rootLogger") are matched without regard to case.
bool LogKeyStartsWith(const String& Key, const String& Prefix);
bool SameLogKey(const String& Key, const String& Wanted);
// The value of the first property whose name is Key under that rule; '' when none.
String LogPropertyValue(rtl::TStrings* Props, const String& Key);

}  // namespace logging
