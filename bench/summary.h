#pragma once
// The closing table of a benchmark program: it prints as the console does, keeps the rate
// of each benchmark, and at the end prints one row per pair (ours, the peer, the ratio).
// When BENCH_SUMMARY names a file the rows are appended to it too, so scripts/bench.sh
// can print the rows of every program in one table after the last run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only for a terminal, so a captured run stays plain text.
  TSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      // A benchmark's rate is items per second, or bytes per second when it counts bytes.
      for (const char* counter : {"items_per_second", "bytes_per_second"}) {
        auto it = run.counters.find(counter);
        if (it != run.counters.end()) FRates[run.run_name.function_name] = it->second.value;
      }
      if (run.iterations > 0)
        FCpuSeconds[run.run_name.function_name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // The rate of a benchmark by name; 0 when it did not run.
  double Rate(const std::string& Name) const {
    auto it = FRates.find(Name);
    return it == FRates.end() ? 0 : it->second;
  }

  // The CPU time the benchmark's thread spent per iteration, in seconds; 0 when it did not
  // run. On a busy core the wall clock favours a peer that hands work to threads of its
  // own; the thread's CPU time does not.
  double CpuSeconds(const std::string& Name) const {
    auto it = FCpuSeconds.find(Name);
    return it == FCpuSeconds.end() ? 0 : it->second;
  }

  static void Heading(const char* Unit, const char* Ratio = "ratio = ours / peer, above 1 ours is faster") {
    std::printf("\n%-44s %12s %12s %8s   (%s; %s)\n", "pair", "ours", "peer", "ratio", Unit, Ratio);
  }

  // One row from two benchmarks' rates, divided by Scale for printing; nothing when
  // neither ran.
  void Row(const std::string& What, const std::string& Ours, const std::string& Peer, double Scale = 1) const {
    PrintRow(What, Rate(Ours) / Scale, Rate(Peer) / Scale);
  }

  // How many times slower one operation runs in a large case than in a small one (the small
  // case's rate over the large one's), ours beside the peer's: lower is better, so the ratio
  // above 1 means ours grows less. Nothing when a case did not run.
  void GrowthRow(const std::string& What, const std::string& OursSmall, const std::string& OursLarge,
                 const std::string& PeerSmall, const std::string& PeerLarge) const {
    PrintRow(What, Growth(OursSmall, OursLarge), Growth(PeerSmall, PeerLarge), true);
  }

  // One row of two figures measured elsewhere; the ratio is peer / ours when lower is
  // better, so that above 1 still means ours is better.
  static void PrintRow(const std::string& What, double Ours, double Peer, bool LowerIsBetter = false) {
    if (Ours <= 0 && Peer <= 0) return;
    char line[160];
    const double ratio = Ours > 0 && Peer > 0 ? (LowerIsBetter ? Peer / Ours : Ours / Peer) : 0;
    if (ratio > 0)
      std::snprintf(line, sizeof line, "%-56s %12.2f %12.2f %8.3f", What.c_str(), Ours, Peer, ratio);
    else
      std::snprintf(line, sizeof line, "%-56s %12.2f %12.2f %8s", What.c_str(), Ours, Peer, "-");
    std::printf("%s\n", line);
    if (const char* file = std::getenv("BENCH_SUMMARY"); file != nullptr && *file != 0) {
      if (std::FILE* f = std::fopen(file, "a")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
      }
    }
  }

 private:
  [[nodiscard]] double Growth(const std::string& Small, const std::string& Large) const {
    return Rate(Small) > 0 && Rate(Large) > 0 ? Rate(Small) / Rate(Large) : 0;
  }

  std::map<std::string, double> FRates;
  std::map<std::string, double> FCpuSeconds;
};

}  // namespace bench
