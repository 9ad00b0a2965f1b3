// Block transfers onto a window's image through the clip a window gets when other windows
// lie over it (a rectangle with eight holes): BitBlt's plain copy and AlphaBlend's constant
// blend beside cairo painting the same image through the same clip, at 200 x 150 (a control)
// and 800 x 600 (a form). The rates are pixels per second; the cost of a transfer grows with
// its pixels only, so both sizes give about the same rate.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <string>

#include "bench/summary.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"

namespace {

constexpr gfx::TSize kSizes[] = {{200, 150}, {800, 600}};

std::string SizeName(int Index) { return std::to_string(kSizes[Index].cx) + "x" + std::to_string(kSizes[Index].cy); }

// The visible part of a window: all of it but eight holes spread over it.
gfx::TRegion WindowClip(gfx::TSize Size) {
  gfx::TRegion clip(gfx::TRect{0, 0, Size.cx, Size.cy});
  for (int i = 0; i < 8; ++i) {
    const int x = (i % 4) * Size.cx / 4 + Size.cx / 16, y = (i / 4) * Size.cy / 2 + Size.cy / 8;
    clip =
        gfx::TRegion::Combine(clip, gfx::TRegion(gfx::TRect{x, y, x + Size.cx / 10, y + Size.cy / 6}), gfx::RGN_DIFF);
  }
  return clip;
}

// A source image with something in every pixel, and a target window image with its clip.
struct TBlitScene {
  explicit TBlitScene(gfx::TSize Size)
      : Size(Size),
        Source(Size.cx, Size.cy),
        Target(Size.cx, Size.cy),
        DC(&Target),
        SourceDC(&Source),
        Clip(WindowClip(Size)) {
    for (int y = 0; y < Size.cy; ++y)
      for (int x = 0; x < Size.cx; ++x) Source.SetPixel(x, y, static_cast<gfx::COLORREF>((x * 7) ^ (y * 13) ^ 0x204080));
    DC.SelectClipRgn(&Clip);
  }
  gfx::TSize Size;
  gfx::TSurface Source;
  gfx::TSurface Target;
  gfx::TDeviceContext DC;
  gfx::TDeviceContext SourceDC;
  gfx::TRegion Clip;
};

void Count(benchmark::State& state, gfx::TSize Size) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Size.cx) * Size.cy);
}

void BM_BitBlt(benchmark::State& state, int Index) {
  TBlitScene scene(kSizes[Index]);
  for (auto _ : state) {
    scene.DC.BitBlt(0, 0, scene.Size.cx, scene.Size.cy, &scene.SourceDC, 0, 0, gfx::SRCCOPY);
    benchmark::DoNotOptimize(scene.Target.ScanLine(0)[0]);
  }
  Count(state, scene.Size);
}

void BM_AlphaBlend(benchmark::State& state, int Index) {
  TBlitScene scene(kSizes[Index]);
  for (auto _ : state) {
    scene.DC.AlphaBlend(0, 0, scene.Size.cx, scene.Size.cy, &scene.SourceDC, 0, 0, scene.Size.cx, scene.Size.cy,
                        gfx::BLENDFUNCTION{gfx::AC_SRC_OVER, 0, 128, 0});
    benchmark::DoNotOptimize(scene.Target.ScanLine(0)[0]);
  }
  Count(state, scene.Size);
}

// cairo painting the source through the clip's rectangles, as a copy or at half strength.
void BM_Cairo(benchmark::State& state, int Index, bool Blend) {
  TBlitScene scene(kSizes[Index]);
  cairo_t* cr = cairo_create(scene.Target.CairoSurface());
  for (const gfx::TRect& r : scene.Clip.Rects()) cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr);
  // A copy replaces the pixels as BitBlt does; a blend lays the source over them.
  cairo_set_operator(cr, Blend ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, scene.Source.CairoSurface(), 0, 0);
  for (auto _ : state) {
    if (Blend)
      cairo_paint_with_alpha(cr, 0.5);
    else
      cairo_paint(cr);
    cairo_surface_flush(scene.Target.CairoSurface());
    benchmark::DoNotOptimize(scene.Target.ScanLine(0)[0]);
  }
  cairo_destroy(cr);
  Count(state, scene.Size);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit});
  for (int i = 0; i < 2; ++i) {
    const std::string size = SizeName(i);
    benchmark::RegisterBenchmark(("copy/ours/" + size).c_str(), BM_BitBlt, i)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("copy/cairo/" + size).c_str(), BM_Cairo, i, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("blend/ours/" + size).c_str(), BM_AlphaBlend, i)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("blend/cairo/" + size).c_str(), BM_Cairo, i, true)->Unit(benchmark::kMicrosecond);
  }
  bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  rtl::Units::Finalize();
  bench::TSummaryReporter::Heading("millions of pixels per second");
  for (int i = 0; i < 2; ++i) {
    const std::string size = SizeName(i);
    reporter.Row("BitBlt copy through a clip " + size + " vs cairo", "copy/ours/" + size, "copy/cairo/" + size, 1e6);
    reporter.Row("AlphaBlend through a clip " + size + " vs cairo", "blend/ours/" + size, "blend/cairo/" + size, 1e6);
  }
  return 0;
}
