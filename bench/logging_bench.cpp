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
//
// The write(2) of each line is most of a line's cost on either side, and how long it takes
// drifts over seconds with the disk and the neighbours. So the three (ours, spdlog, ours
// under the inter-process lock) write in turns: blocks of 1,000 lines each, one block from
// every side in a turn, the order changing from turn to turn, each side's CPU time summed
// over its own blocks. Drift and a busy moment so fall on all three alike. A run has several
// rounds of such turns (one benchmark each); a row's rates are the medians over the rounds,
// its ratio theirs, and the lowest and highest ratio of a single round show the spread.
// LOGGING_BENCH_ROUNDS and LOGGING_BENCH_LINES change the number of rounds (9) and each
// side's lines in a round (100,000).

#include <benchmark/benchmark.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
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

constexpr int kBlockLines = 1000;

double ThreadCpuSeconds() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

enum TSide { sdOurs, sdSpdlog, sdOursInterProcess, sdCount };
constexpr const char* kSideCounter[sdCount] = {"ours", "spdlog", "ours_interprocess"};

// One round: each iteration is a turn of one block from every side. The sides' rates
// (lines per second of their own CPU time) are the round's counters.
void BM_Turns(benchmark::State& state) {
  auto Ours = OurAppender("ours.log", logging::ExclusiveLock);
  auto OursInterProcess = OurAppender("ours_ipl.log", logging::InterProcessLock);
  logging::TLogLogger* Logger = OurLogger(Ours);
  auto Spdlog = SpdLogger("spdlog.log");
  const rtl::String Message = kMessage;
  const std::string SpdMessage = rtl::StringToUtf8(kMessage);
  double Seconds[sdCount] = {};
  int Turn = 0;
  for (auto _ : state) {
    // Six turns go through every order of the three (three starts, both directions), so
    // no side always writes first, last or right after another.
    const int Rotation = Turn % sdCount;
    const bool Backward = Turn / sdCount % 2 != 0;
    ++Turn;
    for (int I = 0; I < sdCount; ++I) {
      const auto Side = static_cast<TSide>(Backward ? (Rotation - I + sdCount) % sdCount : (Rotation + I) % sdCount);
      // The logger's one appender is switched between blocks, outside the timed part.
      if (Side != sdSpdlog) {
        Logger->RemoveAllAppenders();
        Logger->AddAppender(rtl::RefPtr<logging::ILogAppender>(Side == sdOurs ? Ours : OursInterProcess));
      }
      const double Start = ThreadCpuSeconds();
      if (Side == sdSpdlog)
        for (int Line = 0; Line < kBlockLines; ++Line) Spdlog->info(SpdMessage);
      else
        for (int Line = 0; Line < kBlockLines; ++Line) Logger->Info(Message);
      Seconds[Side] += ThreadCpuSeconds() - Start;
    }
  }
  Logger->RemoveAllAppenders();
  const double Lines = static_cast<double>(state.iterations()) * kBlockLines;
  for (int Side = 0; Side < sdCount; ++Side)
    state.counters[kSideCounter[Side]] = Seconds[Side] > 0 ? Lines / Seconds[Side] : 0;
  state.SetItemsProcessed(static_cast<int64_t>(Lines) * sdCount);
}

// The console table and the closing rows, with each round's counters kept by name.
class TTurnsReporter : public bench::TSummaryReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
      for (const char* Counter : kSideCounter) {
        auto It = run.counters.find(Counter);
        if (It != run.counters.end()) FRounds[Counter].push_back(It->second.value);
      }
    }
    TSummaryReporter::ReportRuns(reports);
  }

  // The row of the two sides' median rates, then the lowest, median and highest ratio of a
  // single round, which show how far one round's answer may stray.
  void RoundsRow(const std::string& What, const char* Ours, const char* Peer) {
    const std::vector<double>& OurRates = FRounds[Ours];
    const std::vector<double>& PeerRates = FRounds[Peer];
    std::vector<double> Ratios;
    for (size_t I = 0; I < OurRates.size() && I < PeerRates.size(); ++I)
      if (OurRates[I] > 0 && PeerRates[I] > 0) Ratios.push_back(OurRates[I] / PeerRates[I]);
    PrintRow(What, Median(OurRates), Median(PeerRates));
    if (Ratios.empty()) return;
    std::printf("%-56s rounds' ratios: min %.3f, median %.3f, max %.3f\n", "",
                *std::min_element(Ratios.begin(), Ratios.end()), Median(Ratios),
                *std::max_element(Ratios.begin(), Ratios.end()));
  }

 private:
  static double Median(std::vector<double> Values) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 != 0 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
  }

  std::map<std::string, std::vector<double>> FRounds;
};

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

// A positive whole number from the environment, or Default.
int LoggingBenchSetting(const char* Name, int Default) {
  const char* Text = std::getenv(Name);
  const int Value = Text != nullptr ? std::atoi(Text) : 0;
  return Value > 0 ? Value : Default;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit, logging::LoggingUnit});

  PrintSampleLines();
  const int Rounds = LoggingBenchSetting("LOGGING_BENCH_ROUNDS", 9);
  const int Lines = LoggingBenchSetting("LOGGING_BENCH_LINES", 100000);
  // Whole cycles of the six orders of the sides.
  const int Turns = std::max(6, (Lines / kBlockLines + 5) / 6 * 6);
  for (int Round = 1; Round <= Rounds; ++Round)
    benchmark::RegisterBenchmark(("file/turns/round:" + std::to_string(Round)).c_str(), BM_Turns)->Iterations(Turns);

  TTurnsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d rounds of %d lines from each side, in turns of %d; rates are medians over the rounds\n", Rounds,
              Turns * kBlockLines, kBlockLines);
  bench::TSummaryReporter::Heading("logging, entries per second");
  reporter.RoundsRow("log lines, written through vs spdlog flushing", "ours", "spdlog");
  reporter.RoundsRow("log lines, InterProcessLock vs spdlog flushing", "ours_interprocess", "spdlog");

  benchmark::Shutdown();
  spdlog::shutdown();
  rtl::Units::Finalize();
  return 0;
}
