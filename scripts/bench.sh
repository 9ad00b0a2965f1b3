#!/usr/bin/env bash
# The benchmarks: dependencies, an optimised build without the tests, and the JSON run.
# Extra arguments go to the benchmark (e.g. --benchmark_filter=parse).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build/bench}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVD_BENCH=ON -DVD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target json_bench
"$build/bench/json_bench" --benchmark_min_time=0.5 "$@"
