#pragma once
// The main of a benchmark program over the grids: the platform's and the grids' units
// started around a headless window system, the summary table written by the program, and
// its large tables freed while the window system still stands.

#include <benchmark/benchmark.h>

#include <functional>

#include "bench/summary.h"
#include "grids/axis/grid_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/win_unit.h"

inline int RunGridBenchmarks(int argc, char** argv, const std::function<void(bench::TSummaryReporter&)>& Summary,
                             const std::function<void()>& FreeTables) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeGridUnits();
  {
    win::headless::THeadless headless;
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    FreeTables();
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
