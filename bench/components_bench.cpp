// Button faces: DrawButtonControlVd painting 10 000 faces of four styles at three sizes,
// with the bitmap cache off (painted in place) and on (copied from the cache), beside a
// plain StretchBlt of a ready bitmap of the same size, which bounds what a cached face
// can cost. The closing table gives nanoseconds per face and both ratios to StretchBlt.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "components/tools/button_painting.h"
#include "components/tools/buttons_bitmap_cache.h"
#include "components/tools/tool_unit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"

namespace {

constexpr int kFaces = 10000;
constexpr vd::TDrawButtonControlStyleVd kStyles[] = {vd::bcsDropDownVd, vd::bcsEllipsisVd, vd::bcsUpDownVd,
                                                     vd::bcsPlusVd};
constexpr gfx::TSize kSizes[] = {{17, 21}, {24, 24}, {40, 32}};

// A canvas over a surface wide enough for a row of faces.
struct TBenchCanvas {
  TBenchCanvas() : DC(&Surface) { Canvas->SetHandle(&DC); }
  ~TBenchCanvas() { Canvas->SetHandle(nullptr); }
  gfx::TSurface Surface{400, 64};
  gfx::TDeviceContext DC;
  rtl::Owned<gfx::TCanvas> Canvas{rtl::Create<gfx::TCanvas>()};
};

void DrawFaces(benchmark::State& state, bool Cached) {
  const gfx::TSize size = kSizes[state.range(0)];
  TBenchCanvas target;
  vd::UseButtonsBitmapCache = Cached;
  for (auto _ : state) {
    for (int i = 0; i < kFaces; ++i) {
      const int x = (i % 8) * (size.cx + 2);
      vd::DrawButtonControlVd(target.Canvas.get(), gfx::TRect{x, 0, x + size.cx, size.cy}, gfx::clWindow,
                              kStyles[i % 4], 0, false, false, true, ui::cbUnchecked);
    }
  }
  vd::UseButtonsBitmapCache = false;
  state.SetItemsProcessed(state.iterations() * kFaces);
}

void BM_Painted(benchmark::State& state) { DrawFaces(state, false); }
void BM_Cached(benchmark::State& state) { DrawFaces(state, true); }

void BM_StretchBlt(benchmark::State& state) {
  const gfx::TSize size = kSizes[state.range(0)];
  TBenchCanvas target;
  auto face = rtl::MakeOwned<gfx::TBitmap>(size.cx, size.cy);
  gfx::HDC source = face->Canvas()->Handle();
  for (auto _ : state) {
    for (int i = 0; i < kFaces; ++i) {
      const int x = (i % 8) * (size.cx + 2);
      gfx::StretchBlt(&target.DC, x, 0, size.cx, size.cy, source, 0, 0, size.cx, size.cy, gfx::SRCCOPY);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFaces);
}

// Prints as the console does and keeps each run's rate for the closing table.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  TSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      auto it = run.counters.find("items_per_second");
      if (it != run.counters.end()) FRates[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void PrintSummary() const {
    std::printf("\nnanoseconds per face; ratios = DrawButtonControlVd / StretchBlt of a ready face\n");
    std::printf("%-8s %10s %10s %10s %10s %10s\n", "size", "painted", "cached", "blt", "painted/", "cached/");
    for (int i = 0; i < 3; ++i) {
      const std::string arg = "/" + std::to_string(i);
      const double painted = Ns("faces/painted" + arg);
      const double cached = Ns("faces/cached" + arg);
      const double blt = Ns("faces/stretchblt" + arg);
      const std::string name = std::to_string(kSizes[i].cx) + "x" + std::to_string(kSizes[i].cy);
      std::printf("%-8s %10.0f %10.0f %10.0f %10.2f %10.2f\n", name.c_str(), painted, cached, blt,
                  blt > 0 ? painted / blt : 0, blt > 0 ? cached / blt : 0);
    }
  }

 private:
  double Ns(const std::string& Name) const {
    auto it = FRates.find(Name);
    return it != FRates.end() && it->second > 0 ? 1e9 / it->second : 0;
  }

  std::map<std::string, double> FRates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, vd::ToolCtrlsVdUnit});
  for (int i = 0; i < 3; ++i) {
    benchmark::RegisterBenchmark("faces/painted", BM_Painted)->Arg(i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("faces/cached", BM_Cached)->Arg(i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("faces/stretchblt", BM_StretchBlt)->Arg(i)->Unit(benchmark::kMillisecond);
  }
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  rtl::Units::Finalize();
  benchmark::Shutdown();
  return 0;
}
