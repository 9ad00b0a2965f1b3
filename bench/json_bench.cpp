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
// rates of one row compare like times.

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
#include <cstring>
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
    rc = 0;
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return rc;
}
