// Our pattern layout and file appender beside spdlog's synchronous basic file sink, in one
// run, on the same line.
//
// The pattern is the one the start-up configuration writes, "%d %p [%c] (%h:%w:%a:%t) -
// %m%n" with the date format "yyyy-mm-dd hh:nn:ss.zzz". spdlog has no conversions for the
// host, user and application names, so its pattern carries them as text, read once from
// the platform as our layout reads them once at start-up:
//   "%Y-%m-%d %H:%M:%S.%e %l [%n] (<host>:<user>:<app>:%t) - %v" with CR LF line ends.
// Both write the same fixed message at info through a logger named "bench", so each line
// is the same text apart from the time. Our appender writes every entry through to the
// file; spdlog's logger is told to flush after every message, which makes one write(2)
// per entry on both sides. Ours runs under "ExclusiveLock" (no named mutex) and under
// "InterProcessLock" (the named mutex taken around each write), spdlog's sink is the
// thread-safe one. Files live in a temporary folder, emptied when each run starts.
// Rates are entries per second of the thread's CPU time, which counts the kernel's share
// of each write and which a busy machine disturbs less than the wall clock.

#include <benchmark/benchmark.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "logging/file_appender.h"
#include "logging/hierarchy.h"
#include "logging/layout_pattern.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/logging_unit.h"
#include "platform/rtl/files.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char16_t* kPattern = u"%d %p [%c] (%h:%w:%a:%t) - %m%n";
constexpr const char16_t* kDateFormat = u"yyyy-mm-dd hh:nn:ss.zzz";
constexpr const char16_t* kMessage = u"GET /api/v2/timetable?doctor=17&day=2024-03-05 answered 200 in 12 ms";

TempDir* gDir = nullptr;

rtl::RefPtr<logging::TLogFileAppender> OurAppender(const std::string& File, const rtl::String& Model) {
  rtl::RefPtr<logging::TLogPatternLayout> Layout(rtl::Create<logging::TLogPatternLayout>(kPattern));
  Layout->SetOption(u"dateFormat", kDateFormat);
  return rtl::RefPtr<logging::TLogFileAppender>(rtl::Create<logging::TLogFileAppender>(
      u"bench", gDir->File(File), rtl::RefPtr<logging::ILogLayout>(Layout), false, Model));
}

// The logger "bench" of the default hierarchy, at info, not additive (the root's own
// appender from the start-up configuration stays out of it), with only Appender.
logging::TLogLogger* OurLogger(const rtl::RefPtr<logging::TLogFileAppender>& Appender) {
  logging::TLogLogger* Logger = logging::TLogLogger::GetLogger(u"bench");
  Logger->RemoveAllAppenders();
  Logger->SetAdditive(false);
  Logger->SetLevel(logging::Info);
  Logger->AddAppender(rtl::RefPtr<logging::ILogAppender>(Appender));
  return Logger;
}

std::shared_ptr<spdlog::logger> SpdLogger(const std::string& File) {
  auto Sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(gDir->Native(File), true);
  const std::string Texts =
      rtl::StringToUtf8(sys::GetComputerName() + u":" + sys::GetUserName() + u":" + sys::ApplicationName());
  Sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(
      "%Y-%m-%d %H:%M:%S.%e %l [%n] (" + Texts + ":%t) - %v", spdlog::pattern_time_type::local, "\r\n"));
  auto Logger = std::make_shared<spdlog::logger>("bench", Sink);
  Logger->set_level(spdlog::level::info);
  Logger->flush_on(spdlog::level::trace);
  return Logger;
}

void RunOurs(benchmark::State& state, const rtl::String& Model, const std::string& File) {
  auto Appender = OurAppender(File, Model);
  logging::TLogLogger* Logger = OurLogger(Appender);
  const rtl::String Message = kMessage;
  for (auto _ : state) Logger->Info(Message);
  Logger->RemoveAllAppenders();
  state.SetItemsProcessed(state.iterations());
}

void BM_Ours(benchmark::State& state) { RunOurs(state, logging::ExclusiveLock, "ours.log"); }
void BM_OursInterProcess(benchmark::State& state) { RunOurs(state, logging::InterProcessLock, "ours_ipl.log"); }

void BM_Spdlog(benchmark::State& state) {
  auto Logger = SpdLogger("spdlog.log");
  const std::string Message = rtl::StringToUtf8(kMessage);
  for (auto _ : state) Logger->info(Message);
  state.SetItemsProcessed(state.iterations());
}

// One line from each, so the run shows that both write the same text.
void PrintSampleLines() {
  {
    auto Appender = OurAppender("sample_ours.log", logging::ExclusiveLock);
    OurLogger(Appender)->Info(kMessage);
    logging::TLogLogger::GetLogger(u"bench")->RemoveAllAppenders();
  }
  SpdLogger("sample_spdlog.log")->info(rtl::StringToUtf8(kMessage));
  for (const char* File : {"sample_ours.log", "sample_spdlog.log"}) {
    std::string Line = gDir->Read(File);
    while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.pop_back();
    std::printf("%-18s %s\n", File, Line.c_str());
  }
  std::printf("\n");
}

// The framework's start-up writes "logging.cfg" beside the executable and opens its log
// in the current folder: both go to the run's temporary folder.
void EnterRunFolder() {
  gDir = new TempDir();
  sys::SetExecutablePathForTest(gDir->File("logging_bench"));
  rtl::SetCurrentDir(gDir->Path());
}

void LeaveRunFolder() {
  rtl::SetCurrentDir(u"/");
  delete gDir;
  gDir = nullptr;
}

constexpr rtl::TUnit RunFolderUnit{"bench-run-folder", &EnterRunFolder, &LeaveRunFolder};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit, logging::LoggingUnit});

  PrintSampleLines();
  // Ours and spdlog take turns, so both meet the disk in the same state.
  benchmark::RegisterBenchmark("file/ours", BM_Ours);
  benchmark::RegisterBenchmark("file/spdlog", BM_Spdlog);
  benchmark::RegisterBenchmark("file/ours_interprocess", BM_OursInterProcess);

  bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::TSummaryReporter::Heading("logging, entries per second");
  reporter.Row("log lines, written through vs spdlog flushing", "file/ours", "file/spdlog");
  reporter.Row("log lines, InterProcessLock vs spdlog flushing", "file/ours_interprocess", "file/spdlog");

  benchmark::Shutdown();
  spdlog::shutdown();
  rtl::Units::Finalize();
  return 0;
}
