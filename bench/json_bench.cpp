// Parse and write throughput of our JSON library beside RapidJSON and nlohmann-json, on
// two real documents and a number-heavy array built here from a fixed seed, and the
// memory a parsed 100 MB document takes with each.
//
// Each pair is fair: every library reads the same bytes and builds its full document,
// destroyed inside the timed loop; the peers run at their normal settings, and RapidJSON
// once more with full-precision numbers, as ours reads them. Our side is measured as the
// application pays it: parsing starts from UTF-8 bytes and includes the decode to UTF-16,
// writing ends in UTF-8 bytes. One more parse row shows the decode apart: a parse that
// starts from UTF-16 text. Our writer has two forms, and both are set against each peer:
// the escaped one (only printable ASCII as it is, "/" as "\/", everything else as \uXXXX)
// and the minimal one (quote, backslash and control characters escaped, the rest raw),
// which writes what the peers write. The bytes each side writes are in the out_bytes
// counter and in a table after the rates. Every rate counts the input document's size, so
// rates of one row compare like times. A last table gives the first parse of each real
// document in a fresh process, ours beside RapidJSON's (--first-parse=N runs it alone).

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "json/json_unit.h"
#include "json/timezone.h"
#include "json/value.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"

namespace {

struct TInput {
  std::string Name;
  std::string Text;
};

// Parse rows: ours from UTF-8, ours from UTF-16, RapidJSON at its defaults and with full
// precision, nlohmann-json. Write rows: ours escaped, ours minimally escaped, RapidJSON,
// nlohmann-json.
enum TLibrary { libOurs, libOursUtf16, libRapid, libRapidFull, libNlohmann };
enum TWriter { wrOurs, wrOursMinimal, wrRapid, wrNlohmann };
const char* const ParseNames[] = {"ours", "ours_utf16", "rapidjson", "rapidjson_full", "nlohmann"};
const char* const WriteNames[] = {"ours_escaped", "ours_minimal", "rapidjson", "nlohmann"};

// The data folder is bench/data of the repository; BENCH_DATA names another one.
std::filesystem::path DataFolder() {
  if (const char* env = std::getenv("BENCH_DATA"); env && *env) return env;
  return std::filesystem::path(VD_SOURCE_DIR) / "bench" / "data";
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

json::IJsonObject OursParse(const std::string& text) { return json::JsonFromUtf8(text); }
std::string OursWrite(const json::IJsonObject& v, bool escape = true) { return v->AsUtf8(false, escape); }

template <unsigned Flags = rapidjson::kParseDefaultFlags>
bool RapidParse(rapidjson::Document& d, const std::string& text) {
  d.Parse<Flags>(text.data(), text.size());
  return !d.HasParseError();
}

void RapidWrite(const rapidjson::Document& d, rapidjson::StringBuffer& sb) {
  sb.Clear();
  rapidjson::Writer<rapidjson::StringBuffer> writer(sb);
  d.Accept(writer);
}

void BM_Parse(benchmark::State& state, const TInput* input, TLibrary lib) {
  const std::string& text = input->Text;
  const rtl::String wide = lib == libOursUtf16 ? rtl::Utf8ToString(text) : rtl::String();
  for (auto _ : state) {
    switch (lib) {
      case libOurs: {
        json::IJsonObject v = OursParse(text);
        benchmark::DoNotOptimize(v.get());
        break;
      }
      case libOursUtf16: {
        json::IJsonObject v = json::JsonFromText(wide);
        benchmark::DoNotOptimize(v.get());
        break;
      }
      case libRapid: {
        rapidjson::Document d;
        benchmark::DoNotOptimize(RapidParse(d, text));
        break;
      }
      case libRapidFull: {
        rapidjson::Document d;
        benchmark::DoNotOptimize(RapidParse<rapidjson::kParseFullPrecisionFlag>(d, text));
        break;
      }
      case libNlohmann: {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The bytes one writer writes for the input, written once outside any timing.
std::size_t WrittenBytes(const TInput& input, TWriter lib) {
  if (lib == wrOurs || lib == wrOursMinimal) return OursWrite(OursParse(input.Text), lib == wrOurs).size();
  if (lib == wrRapid) {
    rapidjson::Document d;
    RapidParse(d, input.Text);
    rapidjson::StringBuffer sb;
    RapidWrite(d, sb);
    return sb.GetSize();
  }
  return nlohmann::json::parse(input.Text).dump().size();
}

void BM_Write(benchmark::State& state, const TInput* input, TWriter lib) {
  const std::string& text = input->Text;
  std::size_t outSize = 0;
  if (lib == wrOurs || lib == wrOursMinimal) {
    const json::IJsonObject v = OursParse(text);
    for (auto _ : state) {
      std::string out = OursWrite(v, lib == wrOurs);
      outSize = out.size();
      benchmark::DoNotOptimize(out.data());
    }
  } else if (lib == wrRapid) {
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

// The resident set of this process, now and at its peak, in bytes.
std::size_t ResidentBytes(const char* Field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  std::size_t kb = 0;
  const std::size_t n = std::strlen(Field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, Field, n) == 0) kb = std::strtoull(line + n, nullptr, 10);
  std::fclose(f);
  return kb * 1024;
}

// The peak memory of one parse of text into a full document, over the memory before it,
// per input byte. It runs in a fresh process of its own (this program again, with
// --memory-child), so that no library finds memory another one left resident behind.
// Ours includes the decode to UTF-16, as the application pays it.
double MemoryPerByte(const std::string& text, TLibrary lib) {
  const std::size_t before = ResidentBytes("VmRSS:");
  bool ok = false;
  if (lib == libOurs) {
    ok = static_cast<bool>(OursParse(text));
  } else if (lib == libRapid) {
    rapidjson::Document d;
    ok = RapidParse(d, text);
  } else if (lib == libRapidFull) {
    rapidjson::Document d;
    ok = RapidParse<rapidjson::kParseFullPrecisionFlag>(d, text);
  } else {
    ok = !nlohmann::json::parse(text).is_discarded();
  }
  return ok ? static_cast<double>(ResidentBytes("VmHWM:") - before) / static_cast<double>(text.size()) : 0;
}

double MemoryInChild(TLibrary lib) {
  const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --memory-child=" + std::to_string(lib);
  std::FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return 0;
  double perByte = 0;
  if (std::fscanf(child, "%lf", &perByte) != 1) perByte = 0;
  ::pclose(child);
  return perByte;
}

// citm_catalog repeated in one array up to 100 MB.
std::string LargeDocument(const std::string& part) {
  std::string out = "[";
  while (out.size() < 100000000) {
    if (out.size() > 1) out += ",";
    out += part;
  }
  out += "]";
  return out;
}

// The first parse a program makes, in a fresh process: what a user waits for when the
// timetable opens a document once. The warm rows above hide what only the first parse
// pays: the first touch of a fresh heap, tables set up on first use, symbols bound on
// their first call. Each figure comes from a process of its own (this program again, with
// --first-parse-child), started after the units are up and the text is read, as the
// application has them at that point; ours and the peers' processes take turns, so a
// busy machine weighs on every side alike. The children inherit this program's pinning.
struct TFirstParse {
  double WallMs = 0;
  double CpuMs = 0;   // the thread's CPU time
  double Faults = 0;  // minor page faults during the parse
};

double Milliseconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

long MinorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// In the child: one parse of text, timed; the document dies after the clocks stop.
TFirstParse TimeFirstParse(const std::string& text, TLibrary lib) {
  TFirstParse r;
  const long faults = MinorFaults();
  const double cpu = Milliseconds(CLOCK_THREAD_CPUTIME_ID);
  const double wall = Milliseconds(CLOCK_MONOTONIC);
  bool ok = false;
  json::IJsonObject ours;
  rapidjson::Document rapid;
  if (lib == libOurs) {
    ours = OursParse(text);
    ok = static_cast<bool>(ours);
  } else if (lib == libRapid) {
    ok = RapidParse(rapid, text);
  } else {
    ok = RapidParse<rapidjson::kParseFullPrecisionFlag>(rapid, text);
  }
  r.WallMs = Milliseconds(CLOCK_MONOTONIC) - wall;
  r.CpuMs = Milliseconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
  r.Faults = static_cast<double>(MinorFaults() - faults);
  if (!ok) r = TFirstParse{};
  return r;
}

TFirstParse FirstParseInChild(const std::string& document, TLibrary lib) {
  const std::string command =
      "/proc/" + std::to_string(::getpid()) + "/exe --first-parse-child=" + std::to_string(lib) + "," + document;
  TFirstParse r;
  std::FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return r;
  if (std::fscanf(child, "%lf %lf %lf", &r.WallMs, &r.CpuMs, &r.Faults) != 3) r = TFirstParse{};
  ::pclose(child);
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// rounds processes of every library for each document, interleaved, the order turned
// every round; the medians in a table and the thread CPU times as pairs of the summary.
void FirstParseTable(int rounds) {
  const TLibrary libs[] = {libOurs, libRapid, libRapidFull};
  bench::TSummaryReporter::Heading("JSON, first parse in a fresh process, median ms of thread CPU",
                                   "ratio = peer / ours, above 1 ours is faster");
  std::map<std::string, std::map<int, std::vector<TFirstParse>>> runs;
  for (const char* document : {"twitter", "citm_catalog"}) {
    std::map<int, std::vector<TFirstParse>>& byLib = runs[document];
    for (int round = 0; round < rounds; ++round)
      for (int k = 0; k < 3; ++k) {
        const TLibrary lib = libs[(k + round) % 3];
        const TFirstParse r = FirstParseInChild(document, lib);
        if (r.CpuMs > 0) byLib[lib].push_back(r);
      }
    const auto median = [&byLib](TLibrary lib, double TFirstParse::*field) {
      std::vector<double> v;
      for (const TFirstParse& r : byLib[lib]) v.push_back(r.*field);
      return Median(v);
    };
    const std::string what = std::string("JSON first parse ") + document;
    bench::TSummaryReporter::PrintRow(what + " vs RapidJSON", median(libOurs, &TFirstParse::CpuMs),
                                      median(libRapid, &TFirstParse::CpuMs), true);
    bench::TSummaryReporter::PrintRow(what + " vs RapidJSON full", median(libOurs, &TFirstParse::CpuMs),
                                      median(libRapidFull, &TFirstParse::CpuMs), true);
  }
  std::printf("\n%-14s %-16s %9s %9s %9s %9s %9s %9s  (medians of %d processes)\n", "document", "library", "wall ms",
              "min", "max", "cpu ms", "faults", "processes", rounds);
  for (const auto& [document, byLib] : runs)
    for (const auto& [lib, all] : byLib) {
      if (all.empty()) continue;
      std::vector<double> wall, cpu, faults;
      for (const TFirstParse& r : all) {
        wall.push_back(r.WallMs);
        cpu.push_back(r.CpuMs);
        faults.push_back(r.Faults);
      }
      std::printf("%-14s %-16s %9.2f %9.2f %9.2f %9.2f %9.0f %9zu\n", document.c_str(), ParseNames[lib], Median(wall),
                  *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()), Median(cpu),
                  Median(faults), all.size());
    }
}

// One date text of the timetable turned into local time of the machine's zone, as the
// timetable does for every period of every day. No peer: the figure to watch is the time
// per conversion, which reads no file once the zone's rules are loaded.
void BM_IsoTextToDateTime(benchmark::State& state) {
  const rtl::String texts[] = {u"2024-03-05T08:30:00+03:00", u"2024-07-19T17:45:00.250Z", u"2024-11-02T09:00:00"};
  std::size_t k = 0;
  for (auto _ : state) {
    rtl::TDateTime v = 0;
    benchmark::DoNotOptimize(json::IsoTextToDateTime(texts[k++ % 3], v));
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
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

}  // namespace

int main(int argc, char** argv) {
  // One memory measurement in a process of its own: the figure goes to standard output.
  if (argc == 2 && std::strncmp(argv[1], "--memory-child=", 15) == 0) {
    std::string citm;
    if (!LoadFile(DataFolder() / "citm_catalog.json", citm)) return 1;
    rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
    const std::string large = LargeDocument(citm);
    citm.clear();
    citm.shrink_to_fit();
    std::printf("%.3f\n", MemoryPerByte(large, static_cast<TLibrary>(std::atoi(argv[1] + 15))));
    rtl::Units::Finalize();
    return 0;
  }
  // One first parse in a process of its own: wall ms, thread CPU ms and faults to standard
  // output.
  if (argc == 2 && std::strncmp(argv[1], "--first-parse-child=", 20) == 0) {
    const char* spec = argv[1] + 20;
    const char* comma = std::strchr(spec, ',');
    std::string text;
    if (comma == nullptr || !LoadFile(DataFolder() / (std::string(comma + 1) + ".json"), text)) return 1;
    rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
    const TFirstParse r = TimeFirstParse(text, static_cast<TLibrary>(std::atoi(spec)));
    std::printf("%.4f %.4f %.0f\n", r.WallMs, r.CpuMs, r.Faults);
    rtl::Units::Finalize();
    return 0;
  }
  // Only the first-parse table, from this many processes of each library and document.
  if (argc == 2 && std::strncmp(argv[1], "--first-parse=", 14) == 0) {
    rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
    FirstParseTable(std::max(1, std::atoi(argv[1] + 14)));
    rtl::Units::Finalize();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::filesystem::path folder = DataFolder();
  std::vector<TInput> inputs;
  for (const char* name : {"twitter", "citm_catalog"}) {
    TInput in{name, {}};
    const std::filesystem::path path = folder / (std::string(name) + ".json");
    if (!LoadFile(path, in.Text)) {
      std::fprintf(stderr,
                   "json_bench: cannot read %s\n"
                   "The benchmark data is in bench/data of the repository; BENCH_DATA may name\n"
                   "another folder holding twitter.json and citm_catalog.json.\n",
                   path.string().c_str());
      return 1;
    }
    inputs.push_back(std::move(in));
  }
  inputs.push_back({"numbers", NumberArray()});

  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
  int rc = 1;
  if (Verify(inputs)) {
    for (const TInput& in : inputs)
      for (int lib = libOurs; lib <= libNlohmann; ++lib)
        benchmark::RegisterBenchmark(("parse/" + in.Name + "/" + ParseNames[lib]).c_str(), BM_Parse, &in,
                                     static_cast<TLibrary>(lib))
            ->Unit(benchmark::kMillisecond);
    for (const TInput& in : inputs)
      for (int lib = wrOurs; lib <= wrNlohmann; ++lib)
        benchmark::RegisterBenchmark(("write/" + in.Name + "/" + WriteNames[lib]).c_str(), BM_Write, &in,
                                     static_cast<TWriter>(lib))
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("timezone/iso_text_to_local", BM_IsoTextToDateTime);
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bench::TSummaryReporter::Heading("JSON, MB/s of input");
    for (const TInput& in : inputs) {
      const std::string p = "parse/" + in.Name + "/";
      reporter.Row("JSON parse " + in.Name + " vs RapidJSON", p + "ours", p + "rapidjson", 1e6);
      reporter.Row("JSON parse " + in.Name + " vs RapidJSON full precision", p + "ours", p + "rapidjson_full", 1e6);
      reporter.Row("JSON parse " + in.Name + " vs nlohmann", p + "ours", p + "nlohmann", 1e6);
      reporter.Row("JSON parse " + in.Name + " from UTF-16 vs RapidJSON full", p + "ours_utf16", p + "rapidjson_full",
                   1e6);
    }
    for (const TInput& in : inputs) {
      const std::string w = "write/" + in.Name + "/";
      for (const char* form : {"escaped", "minimal"}) {
        const std::string ours = w + "ours_" + form;
        reporter.Row("JSON write " + in.Name + " " + form + " vs RapidJSON", ours, w + "rapidjson", 1e6);
        reporter.Row("JSON write " + in.Name + " " + form + " vs nlohmann", ours, w + "nlohmann", 1e6);
      }
    }
    std::printf("\n%-24s %14s %14s %14s %14s   (bytes written)\n", "document", WriteNames[wrOurs],
                WriteNames[wrOursMinimal], WriteNames[wrRapid], WriteNames[wrNlohmann]);
    for (const TInput& in : inputs)
      std::printf("%-24s %14zu %14zu %14zu %14zu\n", in.Name.c_str(), WrittenBytes(in, wrOurs),
                  WrittenBytes(in, wrOursMinimal), WrittenBytes(in, wrRapid), WrittenBytes(in, wrNlohmann));
    if (std::getenv("BENCH_NO_MEMORY") == nullptr) {
      bench::TSummaryReporter::Heading("JSON, peak memory per input byte of a 100 MB citm_catalog array");
      const double ours = MemoryInChild(libOurs);
      bench::TSummaryReporter::PrintRow("JSON memory per byte vs RapidJSON", ours, MemoryInChild(libRapid), true);
      bench::TSummaryReporter::PrintRow("JSON memory per byte vs RapidJSON full", ours, MemoryInChild(libRapidFull),
                                        true);
      bench::TSummaryReporter::PrintRow("JSON memory per byte vs nlohmann", ours, MemoryInChild(libNlohmann), true);
    }
    if (std::getenv("BENCH_NO_FIRST_PARSE") == nullptr) FirstParseTable(31);
    rc = 0;
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return rc;
}
