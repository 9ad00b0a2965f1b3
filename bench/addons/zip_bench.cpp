// The zip archive writer beside zlib's own raw deflate of the same bytes at the same
// (default) level: 4 MB of a timetable export in CSV as one entry, and the same bytes as
// 1 024 entries of 4 KB, where each entry's start and headers show. The writer's side
// reads the data from a memory stream, adds the CRC-32 and headers and writes the archive
// into memory; zlib's side deflates from a buffer into a buffer. Both report MB/s of input.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/zip_file.h"

namespace {

constexpr std::size_t kDataBytes = 4 << 20;
constexpr std::size_t kSmallEntry = 4096;

// Rows as a clinic's schedule export writes them: ids, names, rooms, times, a note.
const std::string& CsvData() {
  static const std::string data = [] {
    const char* doctors[] = {"Weber", "Schmidt", "Ivanova", "Petrov", "Novak", "Fischer", "Kowalski", "Meyer"};
    const char* notes[] = {"", "follow-up", "new patient", "lab results due", "call back before noon", ""};
    std::string text = "Id;Doctor;Room;Date;Start;End;Patients;Note\r\n";
    char line[160];
    for (unsigned i = 0; text.size() < kDataBytes; ++i) {
      std::snprintf(line, sizeof line, "%u;Dr. %s;%u;2026-%02u-%02u;%02u:%02u;%02u:%02u;%u;%s\r\n", 100000 + i,
                    doctors[(i * 7) % 8], 101 + (i * 13) % 40, 1 + i % 12, 1 + (i * 3) % 28, 8 + i % 9, (i * 5) % 60,
                    9 + i % 9, (i * 11) % 60, (i * 17) % 23, notes[(i * 5) % 6]);
      text += line;
    }
    text.resize(kDataBytes);
    return text;
  }();
  return data;
}

// Args: bytes per entry.
void BM_ZipOurs(benchmark::State& State) {
  const std::string& data = CsvData();
  const auto entryBytes = static_cast<std::size_t>(State.range(0));
  std::vector<rtl::Owned<rtl::TMemoryStream>> entries;
  for (std::size_t at = 0; at < data.size(); at += entryBytes) {
    entries.push_back(rtl::MakeOwned<rtl::TMemoryStream>());
    const std::size_t count = std::min(entryBytes, data.size() - at);
    entries.back()->WriteBuffer(data.data() + at, static_cast<rtl::Integer>(count));
  }
  rtl::TMemoryStream archive;
  archive.SetCapacity(static_cast<rtl::Integer>(data.size()));
  std::size_t archiveBytes = 0;
  for (auto _ : State) {
    archive.SetSize(0);
    rtl::TZipFile zip;
    zip.Open(&archive);
    for (std::size_t i = 0; i < entries.size(); ++i)
      zip.Add(entries[i].get(), u"part" + rtl::String(1, static_cast<char16_t>(u'a' + i % 26)));
    zip.Close();
    archiveBytes = static_cast<std::size_t>(archive.Size());
    benchmark::DoNotOptimize(archive.Memory());
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * data.size()));
  State.counters["ratio"] = static_cast<double>(archiveBytes) / static_cast<double>(data.size());
}

void BM_ZipZlib(benchmark::State& State) {
  const std::string& data = CsvData();
  const auto entryBytes = static_cast<std::size_t>(State.range(0));
  std::vector<Bytef> out(deflateBound(nullptr, static_cast<uLong>(entryBytes)) + 64);
  std::size_t outBytes = 0;
  for (auto _ : State) {
    outBytes = 0;
    for (std::size_t at = 0; at < data.size(); at += entryBytes) {
      z_stream z{};
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
      z.avail_in = static_cast<uInt>(std::min(entryBytes, data.size() - at));
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      if (deflate(&z, Z_FINISH) != Z_STREAM_END) State.SkipWithError("zlib's deflate did not finish");
      outBytes += z.total_out;
      deflateEnd(&z);
      benchmark::DoNotOptimize(out.data());
    }
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * data.size()));
  State.counters["ratio"] = static_cast<double>(outBytes) / static_cast<double>(data.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit});
  for (const std::size_t entry : {kDataBytes, kSmallEntry}) {
    const std::string suffix = "/" + std::to_string(entry);
    benchmark::RegisterBenchmark(("zip/ours" + suffix).c_str(), BM_ZipOurs)
        ->Arg(static_cast<std::int64_t>(entry))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("zip/zlib" + suffix).c_str(), BM_ZipZlib)
        ->Arg(static_cast<std::int64_t>(entry))
        ->Unit(benchmark::kMillisecond);
  }
  bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::TSummaryReporter::Heading("zip writer: MB/s of input");
  reporter.Row("zip 4 MB CSV as one entry vs zlib deflate", "zip/ours/" + std::to_string(kDataBytes),
               "zip/zlib/" + std::to_string(kDataBytes), 1e6);
  reporter.Row("zip 4 MB CSV as 1 024 entries vs zlib deflate", "zip/ours/" + std::to_string(kSmallEntry),
               "zip/zlib/" + std::to_string(kSmallEntry), 1e6);
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
