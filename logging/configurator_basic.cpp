/*
 * Attaches one appender to the default hierarchy's root, building a debugger-output one when none
 * is given, or resets that hierarchy together with the list of appender failures.
 */
#include "logging/configurator.h"
#include "logging/internal_report.h"
#include "logging/layout_pattern.h"
#include "logging/ods_appender.h"

namespace logging {

// The list is made owning, so the TAppender holders, and the references they keep, go with it.
TLogBasicConfigurator::TLogBasicConfigurator()
    : FLoggerFactory(rtl::Create<TLogDefaultLoggerFactory>()), FRegistry(rtl::MakeOwned<rtl::TStringList>(true)) {}

void TLogBasicConfigurator::Configure(const rtl::RefPtr<ILogAppender>& Appender) {
  rtl::RefPtr<ILogAppender> Attached = Appender;
  if (!Attached) {
    rtl::RefPtr<ILogLayout> Layout(rtl::Create<TLogPatternLayout>(u"%r [%t] %p %c %x - %m%n"));
    Attached = rtl::RefPtr<ILogAppender>(rtl::Create<TLogODSAppender>(u"ODS", Layout));
  }
  DefaultHierarchy->Root()->AddAppender(Attached);
}

void TLogBasicConfigurator::ResetConfiguration() {
  DefaultHierarchy->ResetConfiguration();
  internal::ClearAppenderFailures();
}

}  // namespace logging
