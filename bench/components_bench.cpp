// Button faces: DrawButtonControlVd painting 10 000 faces of four styles at three sizes,
// with the bitmap cache off (painted in place) and on (copied from the cache), beside a
// plain StretchBlt of a ready bitmap of the same size, which bounds what a cached face
// can cost. The closing table gives faces per second and both ratios to StretchBlt.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/summary.h"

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

std::string SizeName(int Index) { return std::to_string(kSizes[Index].cx) + "x" + std::to_string(kSizes[Index].cy); }

void DrawFaces(benchmark::State& state, int Index, bool Cached) {
  const gfx::TSize size = kSizes[Index];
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

void BM_StretchBlt(benchmark::State& state, int Index) {
  const gfx::TSize size = kSizes[Index];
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, vd::ToolCtrlsVdUnit});
  for (int i = 0; i < 3; ++i) {
    const std::string size = SizeName(i);
    benchmark::RegisterBenchmark(("faces/painted/" + size).c_str(), DrawFaces, i, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faces/cached/" + size).c_str(), DrawFaces, i, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faces/stretchblt/" + size).c_str(), BM_StretchBlt, i)->Unit(benchmark::kMillisecond);
  }
  bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::TSummaryReporter::Heading("faces per second");
  for (int i = 0; i < 3; ++i) {
    const std::string size = SizeName(i);
    reporter.Row("button face painted " + size + " vs StretchBlt", "faces/painted/" + size, "faces/stretchblt/" + size);
    reporter.Row("button face cached " + size + " vs StretchBlt", "faces/cached/" + size, "faces/stretchblt/" + size);
  }
  rtl::Units::Finalize();
  benchmark::Shutdown();
  return 0;
}
