#pragma once
// The main of a benchmark program over the grids: the platform's and the grids' units
// started around a headless window system, the summary table written by the program, and
// its large tables freed while the window system still stands. Text is drawn with the
// pango engine (real glyphs, as a user sees them), not the headless system's fixed one;
// a benchmark that measures what is not text switches to the fixed engine in its case.

#include <benchmark/benchmark.h>

#include <functional>

#include "bench/summary.h"
#include "grids/start/grid_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/win_unit.h"

// The window system of the run, for a benchmark that handles its queue or drops what it
// recorded between operations; nil outside RunGridBenchmarks.
inline win::headless::THeadless* gGridBenchHeadless = nullptr;

inline int RunGridBenchmarks(int argc, char** argv, const std::function<void(bench::TSummaryReporter&)>& Summary,
                             const std::function<void()>& FreeTables) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeGridUnits();
  {
    win::headless::THeadless headless;
    gGridBenchHeadless = &headless;
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    FreeTables();
    gGridBenchHeadless = nullptr;
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
