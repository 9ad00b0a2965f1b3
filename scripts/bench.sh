#!/usr/bin/env bash
# The benchmarks: dependencies, an optimised build without the tests, the JSON run and
# then the network run (nginx on loopback against libcurl, gzip inflate against zlib), then
# the logging run (our file appender against spdlog's file sink), then the data-access run
# (a million-row in-memory dataset: open, scroll, page steps early and late, Locate).
# Extra arguments go to every benchmark (e.g. --benchmark_filter=parse).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build/bench}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVD_BENCH=ON -DVD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target json_bench net_bench logging_bench db_bench
"$build/bench/json_bench" --benchmark_min_time=0.5 "$@"
"$build/bench/net_bench" --benchmark_min_time=0.5 "$@"
"$build/bench/logging_bench" --benchmark_min_time=0.5 "$@"
"$build/bench/db_bench" --benchmark_min_time=0.5 "$@"
