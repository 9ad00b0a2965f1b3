// Feeds arbitrary bytes to the pattern layout as its pattern (UTF-8; after a NUL byte the
// rest is its date format) and formats one fixed event with it, alone and through an
// appender. Besides memory and undefined-behaviour faults it stops on broken promises:
// - a pattern Format rejects was reported through the internal logger when it was set,
//   and the rejection is the platform's EConvertError, nothing else;
// - a specifier written on the fast path reads exactly as the platform's Format writes it;
// - a pattern without "%" formats as itself, and formatting twice gives the same text;
// - an appender with that layout never raises, whatever the pattern.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "logging/appender.h"
#include "logging/event.h"
#include "logging/layout_pattern.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/logging_unit.h"
#include "logging/ndc.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/temp_dir.h"

namespace {

using logging::TLogEvent;
using logging::TLogPatternLayout;
using logging::TLogPatternPart;
using rtl::String;

// Texts the internal logger sent since the counter was last read.
std::size_t g_reports = 0;

[[noreturn]] void Fail(const char* What, const String& Pattern, const String& Detail = u"") {
  std::fprintf(stderr, "log_pattern_fuzz: %s\n<<%s>>\n<<%s>>\n", What, rtl::StringToUtf8(Pattern).c_str(),
               rtl::StringToUtf8(Detail).c_str());
  std::abort();
}

// Drops every text it is given; the appender under test writes nothing anywhere.
class TDiscardAppender : public logging::TLogCustomAppender {
  RTL_CLASS(TDiscardAppender, logging::TLogCustomAppender)
 public:
  using TLogCustomAppender::TLogCustomAppender;

 protected:
  void WriteText(const String&) override {}
};

// The process-wide parts the event refers to: a logger with a nested context on this
// thread, an error, and a clock that stands still so that dates repeat.
struct TFixture {
  rtl::VirtualClock Clock;
  logging::TLogLogger* Logger = nullptr;
  rtl::EConvertError Err{u"disk <full> & \"quoted\""};
};
TFixture* g_fixture = nullptr;

// The start-up configuration writes "logging.cfg" beside the executable and opens its log
// in the current folder: both are pointed at a folder of the run's own, removed as soon
// as the start-up is over (nothing here logs through that configuration), so that not
// even a crash leaves it behind. The current folder is the caller's again, so the
// fuzzer's own relative paths (corpus, artifacts) mean what they meant.
TempDir* g_runFolder = nullptr;
String g_callerDir;

void EnterRunFolder() {
  g_runFolder = new TempDir();
  g_callerDir = rtl::GetCurrentDir();
  sys::SetExecutablePathForTest(g_runFolder->File("log_pattern_fuzz"));
  rtl::SetCurrentDir(g_runFolder->Path());
}

void LeaveRunFolder() {
  rtl::SetCurrentDir(g_callerDir);
  delete g_runFolder;
  g_runFolder = nullptr;
}

// What the platform's Format makes of a fast-path specifier for the event; false for the
// conversions that take no argument.
bool FormatOf(const TLogPatternPart& Part, const TLogEvent& Event, String& Out) {
  switch (Part.Kind) {
    case u'c':
      Out = rtl::Format(Part.Text, {Event.LoggerName()});
      return true;
    case u'e':
      Out = rtl::Format(Part.Text, {Event.ErrorMessage()});
      return true;
    case u'm':
      Out = rtl::Format(Part.Text, {Event.Message()});
      return true;
    case u'p':
      Out = rtl::Format(Part.Text, {Event.Level()->Name()});
      return true;
    case u'x':
      Out = rtl::Format(Part.Text, {Event.NDC()});
      return true;
    case u'C':
    case u'F':
    case u'l':
    case u'L':
    case u'M':
      Out = rtl::Format(Part.Text, {String(u"Unknown")});
      return true;
    case u'r':
      Out = rtl::Format(Part.Text, {static_cast<rtl::Int64>(Event.ElapsedTime())});
      return true;
    case u't':
      Out = rtl::Format(Part.Text, {static_cast<rtl::Int64>(Event.ThreadId())});
      return true;
    default:
      return false;
  }
}

void CheckFastPath(const TLogPatternLayout& Layout, const TLogEvent& Event, const String& Pattern) {
  for (const TLogPatternPart& Part : Layout.PatternParts()) {
    if (!Part.Plain) continue;
    String Slow;
    if (!FormatOf(Part, Event, Slow)) continue;
    // The specifier alone, as it was written: its format text with the conversion
    // character in place of the one handed to Format.
    String Single = Part.Text;
    Single.back() = Part.Kind;
    const String Fast = rtl::RefPtr<TLogPatternLayout>(rtl::Create<TLogPatternLayout>(Single))->Format(Event);
    if (Fast != Slow)
      Fail("the fast path differs from Format", Pattern, Single + u" -> [" + Fast + u"] [" + Slow + u"]");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The internal logger's texts are counted, not printed.
  sys::SetDebugOutputSink([](const String&) { ++g_reports; });
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit});
  EnterRunFolder();
  rtl::Units::Initialize({logging::LoggingUnit});
  LeaveRunFolder();
  std::atexit([] { rtl::Units::Finalize(); });
  g_fixture = new TFixture();
  g_fixture->Clock.SetNow(rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 45));
  rtl::SetClock(&g_fixture->Clock);
  g_fixture->Logger = logging::TLogLogger::GetLogger(u"fuzz.pattern");
  logging::TLogNDC::Push(u"outer");
  logging::TLogNDC::Push(u"inner <ctx>");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const String Pattern = rtl::Utf8ToString(bytes.substr(0, nul));
  const bool HasDateFormat = nul != std::string_view::npos;
  const String DateFormat = HasDateFormat ? rtl::Utf8ToString(bytes.substr(nul + 1)) : String();

  const TLogEvent Event(logging::Warn, g_fixture->Logger, u"Врач 😀 <b>&amp; 100%", &g_fixture->Err,
                        logging::LogStartTime() + 1234.0 / rtl::MSecsPerDay);

  rtl::RefPtr<TLogPatternLayout> Layout(rtl::Create<TLogPatternLayout>());
  if (HasDateFormat) Layout->SetOption(u"dateFormat", DateFormat);
  g_reports = 0;
  Layout->SetOption(u"pattern", Pattern);
  const bool Reported = g_reports > 0;

  String First;
  bool Rejected = false;
  try {
    First = Layout->Format(Event);
  } catch (const rtl::EConvertError& E) {
    // A date format is taken as it stands; only the pattern's specifiers are checked.
    if (!Reported && !(HasDateFormat && Pattern.find(u'd') != String::npos))
      Fail("Format rejects a pattern that was set without a report", Pattern, E.Message());
    Rejected = true;
  } catch (const std::exception& E) {
    Fail("Format raises something other than a conversion error", Pattern, rtl::Utf8ToString(E.what()));
  }

  if (!Rejected) {
    if (Layout->Format(Event) != First) Fail("two formats of one event differ", Pattern);
    if (!Pattern.empty() && Pattern.find(u'%') == String::npos && First != Pattern)
      Fail("a pattern without specifiers does not format as itself", Pattern, First);
    CheckFastPath(*Layout, Event, Pattern);
  }

  // Whatever the layout does, the appender swallows it and reports to its error handler.
  rtl::RefPtr<TDiscardAppender> Appender(
      rtl::Create<TDiscardAppender>(u"fuzz", rtl::RefPtr<logging::ILogLayout>(Layout)));
  try {
    Appender->Append(Event);
    Appender->Append(Event);
  } catch (...) {
    Fail("an appender raised from Append", Pattern);
  }
  return 0;
}
