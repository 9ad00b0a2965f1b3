// Our HTTP client and gzip reader beside libcurl and zlib, in one run.
//
// HTTP: keep-alive GETs of a 1 KB and a 1 MB body from nginx on loopback (started here
// with the test fixture's configuration, bodies served as application/octet-stream so
// nothing is compressed). Ours is one THTTPSend speaking HTTP/1.1, libcurl one easy
// handle kept for every request; both keep the body in memory and check status and size.
// Rates are requests per second of wall-clock time, since most of a request is spent
// waiting on the server.
//
// gzip: a 10 MiB text built from a fixed seed, compressed once into a file; each round
// opens the file and inflates it whole into a buffer kept between rounds, ours with
// GzipDecompressStream from a TFileStream into a TMemoryStream, zlib with gzread into a
// plain array. Rates are MB/s (10^6 bytes) of inflated output per second of the process's
// CPU time (reading the file included), which a busy machine disturbs less than the
// wall clock; the inflate does not wait on anything else.
//
// Pinned to a core (taskset, BENCH_CPU), the benchmark keeps it to itself: nginx runs on
// every other core, so the client's time is not the server's too.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sched.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "net/gzip_stream.h"
#include "net/http_send.h"
#include "net/net_unit.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"
#include "tests/peers/net/peer_nginx.h"
#include "tests/support/temp_dir.h"

namespace {

struct TBody {
  std::string Name;  // "1KB", "1MB"
  std::string Path;  // below the document root
  std::size_t Size;
};

const TBody kBodies[] = {{"1KB", "/body-1k.bin", 1024}, {"1MB", "/body-1m.bin", 1024 * 1024}};
constexpr std::size_t kTextSize = 10u << 20;

std::string RandomBytes(std::size_t Size, std::uint32_t Seed) {
  std::mt19937 gen(Seed);
  std::string out(Size, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

// Timetable-like lines: names, rooms and times drawn from small vocabularies, so the text
// compresses about as well as real text does (roughly 4:1 at the default level).
std::string CompressibleText(std::size_t Size, std::uint32_t Seed) {
  static const char* const kWords[] = {"Ivanova",   "Petrov",  "Sidorova",  "Kuznetsov",  "Smirnova",       "Popov",
                                       "therapist", "surgeon", "dentist",   "cardiology", "room",           "floor",
                                       "Monday",    "Tuesday", "Wednesday", "Thursday",   "Friday",         "Saturday",
                                       "reception", "closed",  "on call",   "vacation",   "by appointment", "clinic"};
  constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
  std::mt19937 gen(Seed);
  std::string out;
  out.reserve(Size + 128);
  char number[32];
  while (out.size() < Size) {
    const unsigned words = 3 + static_cast<unsigned>(gen() % 6);
    for (unsigned i = 0; i < words; ++i) {
      out += kWords[gen() % kWordCount];
      out += ' ';
    }
    auto pick = [&gen](unsigned Count) { return static_cast<unsigned>(gen() % Count); };
    const int n = std::snprintf(number, sizeof number, "%02u:%02u-%02u:%02u %u\n", 7 + pick(12), pick(4) * 15,
                                12 + pick(9), pick(4) * 15, 100 + pick(400));
    out.append(number, static_cast<std::size_t>(n));
  }
  out.resize(Size);
  return out;
}

// The processors this process may not run on, as taskset lists them ("2,5,7"); empty when
// it may run on all of them, or on none other.
std::string OtherCpus() {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof mine, &mine) != 0) return {};
  std::string others;
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  for (long cpu = 0; cpu < count && cpu < CPU_SETSIZE; ++cpu)
    if (!CPU_ISSET(static_cast<int>(cpu), &mine)) others += (others.empty() ? "" : ",") + std::to_string(cpu);
  return others;
}

struct TFixture {
  TempDir Dir;
  peers::NginxServer Nginx;
  std::string GzipPath;
  std::size_t InflatedSize = 0;
  std::string Failure;
};

TFixture* gFixture = nullptr;

bool SetUp(TFixture& F) {
  if (!F.Nginx.Start(OtherCpus())) {
    F.Failure = "nginx could not be started: " + F.Nginx.Failure();
    return false;
  }
  for (const TBody& body : kBodies) F.Nginx.WriteFile(body.Path.substr(1), RandomBytes(body.Size, 5));

  const std::string text = CompressibleText(kTextSize, 42);
  F.InflatedSize = text.size();
  F.GzipPath = F.Dir.Native("timetable.txt.gz");
  rtl::Owned<rtl::TBytesStream> in(rtl::Create<rtl::TBytesStream>(rtl::TBytes(text.begin(), text.end())));
  rtl::Owned<rtl::TFileStream> out(
      rtl::Create<rtl::TFileStream>(rtl::Utf8ToString(F.GzipPath), static_cast<rtl::Word>(rtl::fmCreate)));
  net::GzipCompressStream(in.get(), out.get());
  return true;
}

// --- HTTP ------------------------------------------------------------------------------

void BM_HttpOurs(benchmark::State& state, const TBody* Body) {
  rtl::Owned<net::THTTPSend> http(rtl::Create<net::THTTPSend>());
  http->SetProtocol(u"1.1");
  http->SetTimeout(10000);
  const rtl::String url = rtl::Utf8ToString(gFixture->Nginx.Url(Body->Path));
  for (auto _ : state) {
    // Headers carry the request's own lines in and the answer's out: start each empty.
    http->Clear();
    if (!http->HTTPMethod(u"GET", url) || http->ResultCode() != 200 ||
        http->Document()->Size() != static_cast<rtl::Int64>(Body->Size)) {
      state.SkipWithError("our GET failed or brought a wrong body");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

std::size_t CurlSink(char* Data, std::size_t Size, std::size_t Count, void* User) {
  static_cast<std::string*>(User)->append(Data, Size * Count);
  return Size * Count;
}

void BM_HttpCurl(benchmark::State& state, const TBody* Body) {
  CURL* curl = curl_easy_init();
  std::string received;
  received.reserve(Body->Size);
  const std::string url = gFixture->Nginx.Url(Body->Path);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlSink);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  for (auto _ : state) {
    received.clear();
    long code = 0;
    if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK ||
        code != 200 || received.size() != Body->Size) {
      state.SkipWithError("libcurl's GET failed or brought a wrong body");
      break;
    }
  }
  curl_easy_cleanup(curl);
  state.SetItemsProcessed(state.iterations());
}

// --- gzip ------------------------------------------------------------------------------

void BM_InflateOurs(benchmark::State& state) {
  rtl::Owned<rtl::TMemoryStream> out(rtl::Create<rtl::TMemoryStream>());
  out->SetCapacity(static_cast<rtl::Integer>(gFixture->InflatedSize));
  const rtl::String path = rtl::Utf8ToString(gFixture->GzipPath);
  for (auto _ : state) {
    out->SetPosition(0);
    rtl::Owned<rtl::TFileStream> in(rtl::Create<rtl::TFileStream>(path, rtl::fmOpenRead));
    net::GzipDecompressStream(in.get(), out.get());
    if (out->Position() != static_cast<rtl::Int64>(gFixture->InflatedSize)) {
      state.SkipWithError("our inflate gave a wrong size");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gFixture->InflatedSize));
}

void BM_InflateZlib(benchmark::State& state) {
  std::vector<char> out(gFixture->InflatedSize + 1);
  for (auto _ : state) {
    gzFile file = gzopen(gFixture->GzipPath.c_str(), "rb");
    const int n = file ? gzread(file, out.data(), static_cast<unsigned>(out.size())) : -1;
    if (file) gzclose(file);
    if (n != static_cast<int>(gFixture->InflatedSize)) {
      state.SkipWithError("zlib's gzread gave a wrong size");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gFixture->InflatedSize));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, net::NetUnit});
  curl_global_init(CURL_GLOBAL_DEFAULT);

  int status = 0;
  {
    auto fixture = std::make_unique<TFixture>();
    if (!SetUp(*fixture)) {
      std::fprintf(stderr, "net_bench: %s\n", fixture->Failure.c_str());
      status = 1;
    } else {
      gFixture = fixture.get();
      for (const TBody& body : kBodies) {
        // Ours and libcurl take turns per body size, so both meet the server in the same state.
        benchmark::RegisterBenchmark(("http/" + body.Name + "/ours").c_str(), BM_HttpOurs, &body)->UseRealTime();
        benchmark::RegisterBenchmark(("http/" + body.Name + "/curl").c_str(), BM_HttpCurl, &body)->UseRealTime();
      }
      benchmark::RegisterBenchmark("inflate/ours", BM_InflateOurs)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("inflate/zlib", BM_InflateZlib)->Unit(benchmark::kMillisecond);

      bench::TSummaryReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      bench::TSummaryReporter::Heading("network: requests per second, inflate MB/s");
      for (const TBody& body : kBodies)
        reporter.Row("GET " + body.Name + " keep-alive vs libcurl", "http/" + body.Name + "/ours",
                     "http/" + body.Name + "/curl");
      reporter.Row("inflate vs zlib", "inflate/ours", "inflate/zlib", 1e6);
      gFixture = nullptr;
    }
  }
  benchmark::Shutdown();
  curl_global_cleanup();
  rtl::Units::Finalize();
  return status;
}
