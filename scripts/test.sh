#!/usr/bin/env bash
# The whole test suite, as CI runs it: dependencies, a sanitizer build with warnings as
# errors, and every test executable through ctest; then a clang build of the libFuzzer
# targets, whose ctest replays each seed corpus and fuzzes each target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON -DVD_WERROR=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build" && ctest --output-on-failure -j "$jobs")

# Tests are off there: the fuzz build needs neither GoogleTest nor the test main.
fuzz_build=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_FUZZ=ON \
  -DVD_TESTS=OFF -DVD_WERROR=ON
cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
(cd "$fuzz_build" && ctest --output-on-failure -j "$jobs")
