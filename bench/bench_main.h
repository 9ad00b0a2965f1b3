#pragma once
// The main of a benchmark program over the platform: the runtime unit started around the
// run, and the program's large tables freed before it ends, so no static destructor works.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/rtl/units.h"

inline int RunBenchmarksWithRtl(int argc, char** argv, const std::function<void()>& FreeTables) {
  rtl::Units::Initialize({rtl::RtlUnit});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FreeTables();
  rtl::Units::Finalize();
  return 0;
}
