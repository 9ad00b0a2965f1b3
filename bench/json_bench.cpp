// Parse and write throughput of our JSON library beside RapidJSON and nlohmann-json, on
// two real documents and a number-heavy array built here from a fixed seed.
//
// Our side is measured as the application pays it: parsing starts from UTF-8 bytes and
// includes the decode to UTF-16; writing ends in UTF-8 bytes, as the peers' output does.
// Every rate counts the input document's size, so rates of one row compare like times.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "json/json_unit.h"
#include "json/value.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"

namespace {

struct TInput {
  std::string Name;
  std::string Text;
};

const char* const Libraries[] = {"ours", "rapidjson", "nlohmann"};

// The data folder sits beside the repository; BENCH_DATA names another one.
std::filesystem::path DataFolder() {
  if (const char* env = std::getenv("BENCH_DATA"); env && *env) return env;
  return std::filesystem::path(VD_SOURCE_DIR) / ".." / "shared" / "bench-data";
}

bool LoadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = buf.str();
  return !text.empty();
}

void AppendNumber(std::string& out, auto value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

// The engine's raw output is fixed by the standard, unlike the distributions', so the
// array is the same on every platform.
std::string NumberArray() {
  std::mt19937_64 rng(20240601);
  constexpr int Count = 200000;
  std::string out = "[";
  for (int i = 0; i < Count; ++i) {
    if (i) out += (i % 10 == 0) ? ",\n" : ",";
    const std::uint64_t r = rng();
    switch (r % 4) {
      case 0:  // small integers
        AppendNumber(out, static_cast<std::int64_t>(rng() % 2000001) - 1000000);
        break;
      case 1:  // the whole 64-bit signed range
        AppendNumber(out, static_cast<std::int64_t>(rng()));
        break;
      case 2: {  // decimals with up to nine digits after the point
        const double mantissa = static_cast<double>(rng() % 1000000000);
        const double v = mantissa / std::pow(10.0, static_cast<double>(rng() % 10));
        AppendNumber(out, (r >> 8) & 1 ? -v : v);
        break;
      }
      default: {  // full-precision values across the exponent range
        const double fraction = static_cast<double>(rng() >> 11) * 0x1.0p-53;
        const int exponent = static_cast<int>(rng() % 601) - 300;
        const double v = std::ldexp(0.5 + fraction / 2, static_cast<int>(exponent * 3.3219));
        AppendNumber(out, (r >> 8) & 1 ? -v : v);
        break;
      }
    }
  }
  out += "]";
  return out;
}

json::IJsonObject OursParse(const std::string& text) { return json::JsonFromText(rtl::Utf8ToString(text)); }
std::string OursWrite(const json::IJsonObject& v) { return rtl::StringToUtf8(v->AsJSon(false, true)); }

bool RapidParse(rapidjson::Document& d, const std::string& text) {
  d.Parse(text.data(), text.size());
  return !d.HasParseError();
}

void RapidWrite(const rapidjson::Document& d, rapidjson::StringBuffer& sb) {
  sb.Clear();
  rapidjson::Writer<rapidjson::StringBuffer> writer(sb);
  d.Accept(writer);
}

void BM_Parse(benchmark::State& state, const TInput* input, int lib) {
  const std::string& text = input->Text;
  for (auto _ : state) {
    switch (lib) {
      case 0: {
        json::IJsonObject v = OursParse(text);
        benchmark::DoNotOptimize(v.get());
        break;
      }
      case 1: {
        rapidjson::Document d;
        benchmark::DoNotOptimize(RapidParse(d, text));
        break;
      }
      default: {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Write(benchmark::State& state, const TInput* input, int lib) {
  const std::string& text = input->Text;
  std::size_t outSize = 0;
  if (lib == 0) {
    const json::IJsonObject v = OursParse(text);
    for (auto _ : state) {
      std::string out = OursWrite(v);
      outSize = out.size();
      benchmark::DoNotOptimize(out.data());
    }
  } else if (lib == 1) {
    rapidjson::Document d;
    RapidParse(d, text);
    rapidjson::StringBuffer sb;
    for (auto _ : state) {
      RapidWrite(d, sb);
      outSize = sb.GetSize();
      benchmark::DoNotOptimize(sb.GetString());
    }
  } else {
    const nlohmann::json j = nlohmann::json::parse(text);
    for (auto _ : state) {
      std::string out = j.dump();
      outSize = out.size();
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["out_bytes"] = static_cast<double>(outSize);
}

// Every library must read every input, and what each one writes must read back, or the
// rates would compare different work.
bool Verify(const std::vector<TInput>& inputs) {
  bool ok = true;
  auto fail = [&ok](const std::string& what) {
    std::fprintf(stderr, "json_bench: %s\n", what.c_str());
    ok = false;
  };
  for (const TInput& in : inputs) {
    const json::IJsonObject ours = OursParse(in.Text);
    rapidjson::Document d;
    if (!ours) fail("our parser rejects " + in.Name);
    if (!RapidParse(d, in.Text)) fail("RapidJSON rejects " + in.Name);
    try {
      if (nlohmann::json::parse(in.Text).is_discarded()) fail("nlohmann-json rejects " + in.Name);
    } catch (const std::exception& e) {
      fail("nlohmann-json rejects " + in.Name + ": " + e.what());
    }
    if (!ours || d.HasParseError()) continue;
    rapidjson::Document back;
    if (!RapidParse(back, OursWrite(ours))) fail("our output for " + in.Name + " does not read back");
    rapidjson::StringBuffer sb;
    RapidWrite(d, sb);
    if (!OursParse(std::string(sb.GetString(), sb.GetSize())))
      fail("our parser rejects RapidJSON's output for " + in.Name);
  }
  return ok;
}

// Prints as the console does and keeps each benchmark's rate for the closing table.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only for a terminal, so a captured run stays plain text.
  TSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) FRates[run.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void PrintSummary(const std::vector<TInput>& inputs) const {
    std::printf("\nThroughput in MB/s (10^6 input bytes per second); ratio = ours / best peer\n");
    std::printf("%-6s %-14s %10s %10s %10s %8s\n", "op", "input", "ours", "rapidjson", "nlohmann", "ratio");
    for (const char* op : {"parse", "write"}) {
      for (const TInput& in : inputs) {
        double rate[3] = {0, 0, 0};
        bool any = false;
        for (int lib = 0; lib < 3; ++lib) {
          auto it = FRates.find(std::string(op) + "/" + in.Name + "/" + Libraries[lib]);
          if (it != FRates.end()) rate[lib] = it->second / 1e6, any = true;
        }
        if (!any) continue;
        const double best = std::max(rate[1], rate[2]);
        std::printf("%-6s %-14s %10.1f %10.1f %10.1f", op, in.Name.c_str(), rate[0], rate[1], rate[2]);
        if (rate[0] > 0 && best > 0)
          std::printf(" %8.3f\n", rate[0] / best);
        else
          std::printf(" %8s\n", "-");
      }
    }
  }

 private:
  std::map<std::string, double> FRates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::filesystem::path folder = DataFolder() / "json";
  std::vector<TInput> inputs;
  for (const char* name : {"twitter", "citm_catalog"}) {
    TInput in{name, {}};
    const std::filesystem::path path = folder / (std::string(name) + ".json");
    if (!LoadFile(path, in.Text)) {
      std::fprintf(stderr,
                   "json_bench: cannot read %s\n"
                   "The benchmark data belongs in shared/bench-data/json beside the repository;\n"
                   "set BENCH_DATA to a folder holding json/twitter.json and json/citm_catalog.json.\n",
                   path.string().c_str());
      return 1;
    }
    inputs.push_back(std::move(in));
  }
  inputs.push_back({"numbers", NumberArray()});

  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
  int rc = 1;
  if (Verify(inputs)) {
    for (const char* op : {"parse", "write"}) {
      for (const TInput& in : inputs) {
        for (int lib = 0; lib < 3; ++lib) {
          const std::string name = std::string(op) + "/" + in.Name + "/" + Libraries[lib];
          if (op[0] == 'p')
            benchmark::RegisterBenchmark(name.c_str(), BM_Parse, &in, lib)->Unit(benchmark::kMillisecond);
          else
            benchmark::RegisterBenchmark(name.c_str(), BM_Write, &in, lib)->Unit(benchmark::kMillisecond);
        }
      }
    }
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(inputs);
    rc = 0;
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return rc;
}
